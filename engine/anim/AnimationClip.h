#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine {

struct ReadContext;
class Transform;

enum class AnimatedProperty { Position, Rotation, Scale, Color, Alpha, GroupAlpha, Active, Float };
ENGINE_ENUM_NAMES(AnimatedProperty, {"position", AnimatedProperty::Position},
                  {"rotation", AnimatedProperty::Rotation}, {"scale", AnimatedProperty::Scale},
                  {"color", AnimatedProperty::Color}, {"alpha", AnimatedProperty::Alpha},
                  {"groupAlpha", AnimatedProperty::GroupAlpha}, {"active", AnimatedProperty::Active},
                  {"float", AnimatedProperty::Float})

enum class Interpolation { Linear, Step };
ENGINE_ENUM_NAMES(Interpolation, {"linear", Interpolation::Linear}, {"step", Interpolation::Step})

struct Keyframe {
    float time = 0;
    Vec4 value{0, 0, 0, 0};
};

// The keys of one property of one node. `path` names the node relative to the animator's object
// ("" is the object itself, "Body/Arm" a grandchild). Values per property:
//   position [x, y] (z kept) or [x, y, z]; rotation: the angle about z in degrees;
//   scale: a number (x and y; z kept), [x, y] or [x, y, z];
//   color: "#RRGGBB(AA)" or [r, g, b(, a)]; alpha: a number in 0..1;
//   groupAlpha: the alpha of the node's canvas group, 0..1;
//   active: the node's own active flag, 1 on and 0 off (always stepped, whatever the curve says);
//   float: the material float `name` of the node's renderers ("_Amount", ...), a number.
// Every key of a curve has the same number of components.
struct AnimationCurve {
    std::string path;
    AnimatedProperty property = AnimatedProperty::Position;
    std::string name;  // the material float of a "float" curve
    Interpolation interpolation = Interpolation::Linear;
    int components = 0;  // numbers per key as written (position 2 keeps the node's z)
    std::vector<Keyframe> keys;

    // The value at clip time t (clamped to the first and last key).
    Vec4 Sample(float t) const;
};

// A call of a named method on the animator's object at a given clip time (see Animator).
struct AnimationEvent {
    float time = 0;
    std::string function;
    CallArg parameter;  // optional argument passed to the method

    template <class V>
    void Reflect(V& v) {
        v("time", time);
        v("function", function);
        v("parameter", parameter);
    }
};

// Keyframed motion of an object's nodes and the events it fires, shared by every animator that
// plays it. File:
//   {"type": "AnimationClip", "length": 1.0, "loop": true,
//    "curves": [{"path": "Arm", "property": "rotation", "interpolation": "linear",
//                "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 45}]}],
//    "events": [{"time": 0.4, "function": "ThrowEvent"}]}
// Without "length" (or with 0) the clip lasts until its last key or event.
class AnimationClip : public DataAsset {
  public:
    float length = 0;
    bool loop = false;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;  // kept in time order after loading

    template <class V>
    void Reflect(V& v) {
        v("length", length);
        v("loop", loop);
        v("curves", curves);
        v("events", events);
    }

    void OnLoaded() override;

    // Writes the pose at clip time t onto the node (t already wrapped or clamped by the caller).
    static void ApplyCurve(const AnimationCurve& curve, float t, Transform& node);
};

void ReadValue(const nlohmann::json& j, AnimationCurve& out, ReadContext& ctx);

}  // namespace engine
