#include "src/game/framework/PointerCamera.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(PointerCamera, "PointerCamera");

void PointerCamera::OnEnable() {
    camera_ = GetComponent<engine::Camera>();
    if (!camera_) {
        engine::Log::Error("PointerCamera on '" + gameObject().Path() + "': no camera on the object");
        return;
    }
    // Only looked up, never added: a system added while the frame walks the system list (this hook
    // may run inside a pointer or contact handler) would invalidate that walk.
    if (auto* input = world().GetSystem<engine::InputSystem>()) input->SetEventCamera(this);
}

void PointerCamera::OnDisable() {
    auto* input = world().GetSystem<engine::InputSystem>();
    if (input && &input->eventCamera() == this) input->SetEventCamera(nullptr);
}

engine::Vec2 PointerCamera::ScreenToWorldPoint(const engine::Vec2& screen) const {
    // The camera is on this object, so it goes only with it; a removed camera leaves the centre.
    if (const engine::Camera* c = camera_.Get()) return engine::Vec2(c->ScreenToWorldPoint(screen));
    return engine::Vec2(transform().position());
}

std::uint32_t PointerCamera::EventMask() const {
    const engine::Camera* c = camera_.Get();
    return c ? c->eventMask : 0u;
}

}  // namespace BoltfallGame
