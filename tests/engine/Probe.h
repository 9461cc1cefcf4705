#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/FieldIO.h"
#include "engine/core/World.h"

namespace enginetest {

// Records every hook it receives as "<name>:<hook>@<frame>" so tests can compare sequences.
class Probe : public engine::Component {
  public:
    static std::vector<std::string>& Log();
    // The label new probes take, so that their creation hooks are recorded under it.
    static std::string& NextLabel();
    std::string label = NextLabel();
    int value = 0;
    float speed = 1.f;
    engine::Ref<engine::GameObject> other;
    engine::Ref<Probe> peer;
    std::vector<int> numbers;
    engine::Vec3 offset{0, 0, 0};
    engine::Color tint;
    engine::LayerSet mask;

    // Optional behaviour injected by a test: runs inside the named hook.
    std::function<void(Probe&)> onUpdate, onLateUpdate, onFixedUpdate, onStart, onCreate;

    template <class V>
    void Reflect(V& v) {
        v("label", label);
        v("value", value);
        v("speed", speed);
        v("other", other);
        v("peer", peer);
        v("numbers", numbers);
        v("offset", offset);
        v("tint", tint);
        v("mask", mask);
    }

    void Record(const char* hook);
    void OnCreate() override;
    void OnEnable() override { Record("enable"); }
    void OnStart() override;
    void OnFixedUpdate() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDisable() override { Record("disable"); }
    void OnDestroy() override { Record("destroy"); }
    void OnApplicationPause(bool p) override { Record(p ? "pause" : "resume"); }
    void OnApplicationFocus(bool f) override { Record(f ? "focus" : "blur"); }
    void OnApplicationQuit() override { Record("quit"); }
};

// Hooks of one probe in order, without the frame numbers.
std::vector<std::string> HooksOf(const std::string& label);
// Entries of the log containing `fragment`.
std::vector<std::string> Matching(const std::string& fragment);
std::string Joined(const std::vector<std::string>& v);

// A world reading test files from tests/data/engine.
engine::World::Options TestWorldOptions();

}  // namespace enginetest
