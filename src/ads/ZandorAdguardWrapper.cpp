/*
 * Starts the ad guard plugin and carries its answer back to the caller's callback, by way of a
 * receiver component on a persistent named object that is created on first use.
 */
#include "src/ads/ZandorAdguardWrapper.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "sdk/ads/AudioAdService.h"

namespace Zandor {

void ZandorAdguardCallbackWrapper::onInitFinished(const std::string&) {
    if (mCallback) mCallback->onInitFinished();
}

void ZandorAdguardWrapper::Initialize(const std::string& zandorUid, const std::string& zandorToken,
                                      IZandorAdguardInitCallback* callback) {
    auto* world = engine::World::Current();
    if (!world) throw std::logic_error("ad guard: no world");
    engine::GameObject* object = world->FindObject(OBJECT_NAME);
    if (!object) {
        object = world->CreateObject(OBJECT_NAME);
        world->MakePersistent(object);
    }
    auto* receiver = object->AddComponent<ZandorAdguardCallbackWrapper>();
    receiver->InitCallback(callback);
    auto& plugin = sdk::AdguardPlugin::Get();
    // The answer arrives between frames as a message to the named object.
    plugin.deliver = [](const std::string& method, const std::string& text) {
        // World and object are looked up when the answer arrives, since either may be gone by
        // then; in that case the answer is dropped.
        auto* w = engine::World::Current();
        auto* o = w ? w->FindObject(OBJECT_NAME) : nullptr;
        if (!o || method != "onInitFinished") return;
        // Each Initialize adds a receiver, so one answer reaches the callbacks of earlier calls
        // too.
        for (auto* r : o->GetComponents<ZandorAdguardCallbackWrapper>())
            r->onInitFinished(text);
    };
    plugin.initialize(zandorUid, zandorToken, callback != nullptr);
}

}  // namespace Zandor
