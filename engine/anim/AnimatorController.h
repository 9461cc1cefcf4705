#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Reflect.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
ENGINE_ENUM_NAMES(AnimatorParameterType, {"float", AnimatorParameterType::Float},
                  {"int", AnimatorParameterType::Int}, {"bool", AnimatorParameterType::Bool},
                  {"trigger", AnimatorParameterType::Trigger})

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultValue = 0;  // bools and triggers: non-zero is set

    template <class V>
    void Reflect(V& v) {
        v("name", name);
        v("type", type);
        v("default", defaultValue);
    }
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
ENGINE_ENUM_NAMES(ConditionMode, {"if", ConditionMode::If}, {"ifNot", ConditionMode::IfNot},
                  {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less},
                  {"equals", ConditionMode::Equals}, {"notEqual", ConditionMode::NotEqual})

// "if" holds for a set bool or trigger, "ifNot" for a cleared bool; the comparisons test a float
// or int against the threshold.
struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
    int parameterIndex = -1;  // resolved on load; -1: the condition never holds

    template <class V>
    void Reflect(V& v) {
        v("parameter", parameter);
        v("mode", mode);
        v("threshold", threshold);
    }
};

// A change of state. It fires when every condition holds and, with an exit time, once the
// state's normalised time has reached exitTime (1 = the end of the first pass of its clip).
// Firing consumes the triggers its conditions name.
struct AnimatorTransition {
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    // Any-state transitions only: whether one may restart the state it leads to.
    bool canTransitionToSelf = false;
    int target = -1;  // resolved on load; -1: never fires

    template <class V>
    void Reflect(V& v) {
        v("to", to);
        v("conditions", conditions);
        v("hasExitTime", hasExitTime);
        v("exitTime", exitTime);
        v("canTransitionToSelf", canTransitionToSelf);
    }
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // may be absent: the state holds for a nominal second
    float speed = 1;
    std::vector<AnimatorTransition> transitions;

    // Seconds of one pass, as normalised time counts them.
    float Duration() const { return clip && clip->length > 0 ? clip->length : 1.f; }

    template <class V>
    void Reflect(V& v) {
        v("name", name);
        v("clip", clip);
        v("speed", speed);
        v("transitions", transitions);
    }
};

// One state machine. Later layers play on top of earlier ones: where two write the same
// property of a node, the later one wins.
struct AnimatorLayer {
    std::string name;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;  // checked before the current state's own
    int defaultIndex = -1;

    int FindState(std::string_view stateName) const;

    template <class V>
    void Reflect(V& v) {
        v("name", name);
        v("defaultState", defaultState);
        v("states", states);
        v("anyState", anyState);
    }
};

// Parameters and state machines shared by every animator that uses it. File:
//   {"type": "AnimatorController",
//    "parameters": [{"name": "walk", "type": "trigger"}, {"name": "speed", "type": "float", "default": 1}],
//    "defaultState": "Idle",
//    "states": [{"name": "Idle", "clip": "Animations/Idle", "speed": 1,
//                "transitions": [{"to": "Walk", "conditions": [{"parameter": "walk"}]}]}],
//    "anyState": [...],
//    "layers": [{"name": "Face", "defaultState": ..., "states": [...], "anyState": [...]}]}
// The top-level states form the base layer; "layers" adds further ones (or holds every layer
// when there are no top-level states).
class AnimatorController : public DataAsset {
  public:
    std::vector<AnimatorParameter> parameters;
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;
    std::vector<AnimatorLayer> layers;  // after loading: every layer, the base layer first

    template <class V>
    void Reflect(V& v) {
        v("parameters", parameters);
        v("defaultState", defaultState);
        v("states", states);
        v("anyState", anyState);
        v("layers", layers);
    }

    int FindParameter(std::string_view name) const;
    // Gathers the layers and resolves names to indices; faults in the data are logged and leave
    // the faulty part inert. Call it again after changing a controller made in code.
    void OnLoaded() override;
};

}  // namespace engine
