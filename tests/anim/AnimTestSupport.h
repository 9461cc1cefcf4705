#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Tintable.h"
#include "engine/core/World.h"

namespace animtest {

// Builds a data asset from JSON text as the loader would, and files it under `path` so that
// other assets can refer to it.
std::shared_ptr<engine::DataAsset> Define(engine::World& world, const std::string& path,
                                          const std::string& json);
template <class T>
std::shared_ptr<T> DefineAs(engine::World& world, const std::string& path, const std::string& json) {
    return std::dynamic_pointer_cast<T>(Define(world, path, json));
}

// Receives animation events: each call appends "<method>(<argument>)" to Calls().
class EventLog : public engine::Component {
  public:
    static std::vector<std::string>& Calls();
    void Mark(std::string what);
    void Foot();
    void Disable();  // switches the animator off from inside an event
    void Vanish();   // destroys the animator's object at once
};

// Another type that also answers Mark, and one that answers nothing.
class OtherReceiver : public engine::Component {
  public:
    void Mark(std::string what);
};

class TintProbe : public engine::Component, public engine::Tintable {
  public:
    engine::Color color = engine::Color::White();
    engine::Color GetTint() const override { return color; }
    void SetTint(const engine::Color& c) override { color = c; }
};

// A headless world with the animator system in place and a root "Hero" with a child "Arm".
struct Stage {
    engine::World world{engine::World::Options{"", 1, false}};
    engine::GameObject* hero = nullptr;
    engine::GameObject* arm = nullptr;
    engine::Animator* animator = nullptr;
    Stage();
    // Makes the controller from JSON text (clips must be defined first) and plays it.
    void Use(const std::string& controllerJson);
    std::string State(int layer = 0) const { return animator->GetCurrentStateInfo(layer).name; }
    float Time(int layer = 0) const { return animator->GetCurrentStateInfo(layer).normalizedTime; }
};

}  // namespace animtest
