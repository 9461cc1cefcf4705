#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

class Transform;

// What an animator layer is playing.
struct AnimatorStateInfo {
    std::string name;  // empty when nothing plays
    float normalizedTime =
        0;             // passes of the clip so far: 0.5 halfway through the first, 1.25 into the second
    float length = 0;  // seconds of one pass at speed 1
    float speed = 1;   // the state's own speed
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

// Plays an animator controller on its object: keeps the parameter values, runs each layer's state
// machine and poses the object's nodes from the current states' clips.
//
// Rules kept here:
//  - A trigger stays set until a transition that tests it fires, or it is reset.
//  - Any-state transitions are tried before the current state's own; the first that holds fires.
//  - Playback rate = speed x the state's speed, in scaled time (advanced by AnimatorSystem
//    after the routines of the frame). An animator speed of 0 freezes it (no time, transitions
//    or events); a state speed of 0 only stops that state's clock.
//  - Events fire in time order, also those a long frame passes over (several loops included,
//    and across a change of state within the frame). Each calls the named method on every
//    component of this object that declares it; with no receiver an error is logged and play
//    goes on.
//  - Enabling (again) restarts every layer in its default state at time 0; parameter values
//    are kept.
class Animator : public Component {
  public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1;

    template <class V>
    void Reflect(V& v) {
        v("controller", controller);
        v("speed", speed);
    }

    // Replaces the controller: parameters take their defaults, layers their default states.
    void SetController(std::shared_ptr<AnimatorController> c);

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    bool GetBool(const std::string& name) const;  // bools and triggers
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    bool HasParameter(std::string_view name) const;

    // Jumps to a state of a layer at a normalised time; its events from that time on fire as it
    // plays. Logs an error for an unknown state.
    void Play(const std::string& state, int layer = 0, float normalizedTime = 0);
    AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
    int layerCount() const { return static_cast<int>(layers_.size()); }

    // Advances by `seconds` of scaled time: transitions, clip time, events, then the pose.
    // AnimatorSystem calls it once per frame; Advance(0) just evaluates and poses.
    void Advance(float seconds);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct LayerState {
        int state = -1;
        double time = 0;          // clip seconds since the state was entered
        bool atStart = true;      // events exactly at `time` still due (just entered)
        std::uint64_t entry = 0;  // increases on every change of state
    };
    struct Binding {
        Ref<Transform> node;
        bool warned = false;
    };

    // Follows a controller assigned to the field directly (data files, code).
    void Sync();
    void ResetLayers();
    void ResetParameters();
    void Enter(int layerIndex, int state, double time);
    // Index of a parameter of one of the given types, or -1 (a warning, once per name).
    int Param(std::string_view name, bool wantsFlag, const char* op) const;
    float ValueAt(int index) const;
    bool Holds(const AnimatorTransition& t, const LayerState& ls, const AnimatorState& state) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool TryTransition(int layerIndex);
    // Advances a layer's clock by clip seconds, firing the events passed; false when an event
    // changed the state or switched this animator off.
    bool AdvanceClock(int layerIndex, double clipSeconds);
    bool StillCurrent(const Ref<Animator>& self, int layerIndex, std::uint64_t entry) const;
    void AdvanceLayer(int layerIndex, float seconds);
    void Pose();
    Transform* Resolve(const AnimationClip& clip, std::size_t curve);

    // Parameter values by index: floats, ints (exact up to 2^24) and flags (non-zero: set) alike.
    std::vector<float> values_;
    std::vector<LayerState> layers_;
    std::map<const AnimationClip*, std::vector<Binding>> bindings_;
    mutable std::set<std::string, std::less<>> warned_;
    std::shared_ptr<const AnimatorController> bound_;  // the controller values_ and layers_ belong to
};

}  // namespace engine
