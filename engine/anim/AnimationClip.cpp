/*
 * Turns the curves of a clip file into checked keyframes and writes their values onto scene nodes.
 * Reading settles what later steps rely on: keys in time order, one component count per curve, and
 * a property that is known before its keys are read. OnLoaded then orders the events and fills in
 * a missing length. During play, ApplyCurve samples a curve at a clip time and sets the result on
 * the node's transform, its components or its active flag. Clips hold no playback state, so
 * several animators can share one.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/core/AnimatedFloats.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Tintable.h"
#include "engine/core/Transform.h"

namespace engine {

ENGINE_REGISTER_ASSET(AnimationClip, "AnimationClip");

namespace {

// How many numbers a key of the property may carry.
void ComponentRange(AnimatedProperty p, int& lo, int& hi) {
    // Both bounds are inclusive. A new property needs its range here and a case in ApplyCurve,
    // which trusts the count it finds in the curve.
    switch (p) {
        case AnimatedProperty::Position:
            lo = 2, hi = 3;
            break;
        case AnimatedProperty::Rotation:
            lo = 1, hi = 1;
            break;
        case AnimatedProperty::Scale:
            lo = 1, hi = 3;
            break;
        case AnimatedProperty::Color:
            lo = 3, hi = 4;
            break;
        case AnimatedProperty::Alpha:
        case AnimatedProperty::GroupAlpha:
        case AnimatedProperty::Active:
        case AnimatedProperty::Float:
            lo = 1, hi = 1;
            break;
    }
}

// Returns the value padded to four numbers and reports in count how many were written: 45 becomes
// {45, 0, 0, 1} with count 1. The count is what later tells a two-number position from one that
// sets z.
Vec4 ReadKeyValue(const nlohmann::json& j, const AnimationCurve& curve, int& count, ReadContext& ctx) {
    // A colour string is complete by itself, so it skips the range check. For other properties a
    // string ends in the failure below.
    if (curve.property == AnimatedProperty::Color && j.is_string()) {
        Color c;
        ReadValue(j, c, ctx);
        count = 4;
        return {c.r, c.g, c.b, c.a};
    }
    Vec4 v{0, 0, 0, 1};
    if (j.is_number()) {
        ReadValue(j, v.x, ctx);
        count = 1;
    } else if (j.is_array() && j.size() <= 4) {
        // The size test above keeps the index within the four numbers of v. An empty array passes
        // here with count 0 and fails the range check, as each property needs at least one number.
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) ctx.Fail("key values are numbers");
            ReadValue(j[i], v[static_cast<int>(i)], ctx);
        }
        count = static_cast<int>(j.size());
    } else {
        ctx.Fail("expected a number, an array of up to 4 numbers or a colour");
    }
    int lo = 0, hi = 0;
    ComponentRange(curve.property, lo, hi);
    if (count < lo || count > hi)
        ctx.Fail("a key of this property has " + std::to_string(lo) +
                 (lo == hi ? "" : " to " + std::to_string(hi)) + " numbers");
    return v;
}

}  // namespace

// The order of reading matters: property decides the shape of the keys, whether name is required
// and whether interpolation is overridden.
void ReadValue(const nlohmann::json& j, AnimationCurve& out, ReadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected a curve object");
    // A field added to the curve format has to be listed here as well as read below.
    CheckUnknownFields(j, ctx, {"path", "property", "interpolation", "keys", "name"}, {});
    // Starts from defaults, so a reused object keeps no old keys, and components is 0 until the
    // first key sets it.
    out = AnimationCurve{};
    // Reads an optional field: if absent, the member keeps its default. The name stays on
    // ctx.fields during the read, so that a failure inside can tell where it happened; pushes and
    // pops must stay paired.
    auto field = [&](const char* name, auto& member) {
        if (auto it = j.find(name); it != j.end()) {
            ctx.fields.emplace_back(name);
            ReadValue(*it, member, ctx);
            ctx.fields.pop_back();
        }
    };
    field("path", out.path);
    // Required, because the default is Position and a forgotten property would otherwise move the
    // node.
    if (!j.contains("property")) ctx.Fail("a curve needs a \"property\"");
    field("property", out.property);
    field("interpolation", out.interpolation);
    field("name", out.name);
    if (out.property == AnimatedProperty::Float && out.name.empty())
        ctx.Fail("a \"float\" curve names its material float in \"name\"");
    // An active flag has no in-between: it switches at each key.
    if (out.property == AnimatedProperty::Active) out.interpolation = Interpolation::Step;
    auto keys = j.find("keys");
    // The loop uses keys without another test, so this relies on Fail not returning.
    if (keys == j.end() || !keys->is_array() || keys->empty()) ctx.Fail("a curve needs at least one key");
    ctx.fields.emplace_back("keys");
    for (std::size_t i = 0; i < keys->size(); ++i) {
        const auto& k = (*keys)[i];
        ctx.fields.push_back("[" + std::to_string(i) + "]");
        if (!k.is_object() || !k.contains("time") || !k.contains("value"))
            ctx.Fail("a key is {\"time\": t, \"value\": v}");
        CheckUnknownFields(k, ctx, {"time", "value"}, {});
        Keyframe key;
        ReadValue(k["time"], key.time, ctx);
        int count = 0;
        key.value = ReadKeyValue(k["value"], out, count, ctx);
        // [r, g, b] is opaque (alpha 1 from the start value), so colour keys always hold four numbers.
        if (out.property == AnimatedProperty::Color) count = 4;
        // The first key fixes the count. [1, 2] followed by [1, 2, 3] fails, since ApplyCurve
        // makes one decision about z for the whole curve.
        if (out.components != 0 && count != out.components)
            ctx.Fail("every key of a curve has the same number of components");
        out.components = count;
        // Equal times are allowed and make a jump: from that time on, the later of the two keys
        // counts.
        if (!out.keys.empty() && key.time < out.keys.back().time) ctx.Fail("keys are not in time order");
        out.keys.push_back(key);
        ctx.fields.pop_back();
    }
    ctx.fields.pop_back();
}

// Blends linearly between the two keys around t: with 0 at 0 s and 45 at 0.5 s, t = 0.2 gives f =
// 0.4 and the value 18. Angles are blended as plain numbers, so 350 to 10 turns back through 180.
Vec4 AnimationCurve::Sample(float t) const {
    if (keys.empty()) return {};
    // These two exits also guarantee that the search below finds a key with another one before it.
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // First key after t; keys are sorted, so the segment is [next - 1, next].
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float time, const Keyframe& k) { return time < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    // A step curve holds the earlier key until the next one is reached. The time test keeps the
    // division from a zero span.
    if (interpolation == Interpolation::Step || b.time <= a.time) return a.value;
    const float f = (t - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * f;
}

void AnimationClip::OnLoaded() {
    // Stable, so events at the same time keep their order from the file, which is also the order
    // in which they fire.
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    float last = 0;
    for (const auto& c : curves)
        if (!c.keys.empty()) last = std::max(last, c.keys.back().time);
    for (const auto& e : events)
        last = std::max(last, e.time);
    // With the last key at 0.5 s and an event at 0.8 s, a missing length becomes 0.8. A positive
    // length stays, even if keys or events lie beyond it.
    if (length <= 0) length = last;
    for (const auto& e : events)
        if (e.time < 0 || e.time > length)
            Log::Error("Animation clip '" + assetPath() + "': event '" + e.function + "' at " +
                       std::to_string(e.time) + " s lies outside the clip and never fires");
}

void AnimationClip::ApplyCurve(const AnimationCurve& curve, float t, Transform& node) {
    const Vec4 v = curve.Sample(t);
    switch (curve.property) {
        case AnimatedProperty::Position: {
            // Starts from the current position, so that a curve of two numbers leaves z alone.
            Vec3 p = node.localPosition();
            p.x = v.x, p.y = v.y;
            if (curve.components == 3) p.z = v.z;
            node.SetLocalPosition(p);
            break;
        }
        case AnimatedProperty::Rotation:
            // A rotation curve owns the node's whole local rotation: a turn about z.
            node.SetLocalRotation(QuatFromAngleZ(v.x));
            break;
        case AnimatedProperty::Scale: {
            Vec3 s = node.localScale();
            // One number scales x and y alike and leaves z as it is.
            if (curve.components == 1)
                s.x = s.y = v.x;
            else {
                s.x = v.x, s.y = v.y;
                if (curve.components == 3) s.z = v.z;
            }
            node.SetLocalScale(s);
            break;
        }
        case AnimatedProperty::Color:
        case AnimatedProperty::Alpha:
            // Tints all live Tintable components of the node, but not its children. A colour curve
            // also writes alpha, so if a node has both a colour and an alpha curve, the one
            // applied later decides the alpha.
            for (const auto& c : node.gameObject().components()) {
                if (!c->IsAlive()) continue;
                auto* tint = dynamic_cast<Tintable*>(c.get());
                if (!tint) continue;
                if (curve.property == AnimatedProperty::Color) {
                    tint->SetTint(Color(v.x, v.y, v.z, v.w));
                } else {
                    Color col = tint->GetTint();
                    col.a = v.x;
                    tint->SetTint(col);
                }
            }
            break;
        case AnimatedProperty::GroupAlpha:
        case AnimatedProperty::Float: {
            // Group alpha travels the same way as a material float, under a fixed name. Components
            // get each name offered and have to pick out their own.
            const std::string_view name = curve.property == AnimatedProperty::GroupAlpha
                                              ? std::string_view("groupAlpha")
                                              : std::string_view(curve.name);
            for (const auto& c : node.gameObject().components())
                if (c->IsAlive())
                    if (auto* target = dynamic_cast<AnimatedFloats*>(c.get()))
                        target->SetAnimatedFloat(name, v.x);
            break;
        }
        case AnimatedProperty::Active: {
            const bool on = v.x >= 0.5f;
            // The pose is written again on each advance, so SetActive is called just when the flag
            // really changes.
            if (node.gameObject().activeSelf() != on) node.gameObject().SetActive(on);
            break;
        }
    }
}

}  // namespace engine
