/*
 * Plays an AnimatorController on an object: each layer runs a state machine whose states advance
 * clips, fire their events and pose the object's nodes. Advance drives it, first moving each layer
 * through transitions and time, then writing the pose once. The parameter values are shared by all
 * layers and decide which transitions fire. Sync has to run before values_ or layers_ are used
 * with a controller, since both are sized for the one in bound_. Event handlers run in the middle
 * of an advance and may change or destroy the animator, so the code checks after each of them
 * whether it may go on.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Animator, "Animator");
ENGINE_REGISTER_METHOD(Animator, SetTrigger);
ENGINE_REGISTER_METHOD(Animator, ResetTrigger);

namespace {
// A cycle of transitions whose conditions all hold would otherwise never let time pass.
constexpr int kMaxTransitionsPerFrame = 8;
// Events of one long frame on a very short looping clip: beyond this the rest are dropped.
constexpr std::size_t kMaxEventsPerStep = 4096;
// Rounding can leave a clock just short of an exit point. Holds counts a point this close as
// reached and AdvanceLayer no longer counts it as ahead; both must use the same margin, or a step
// could stop at a point where nothing fires.
constexpr double kTimeEpsilon = 1e-6;

// Bools and triggers are both stored as 0 or 1 and pass the same type check, so SetBool also works
// on a trigger and SetTrigger on a bool.
bool IsFlag(AnimatorParameterType t) {
    return t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger;
}
}  // namespace

// ---- set-up ----------------------------------------------------------------------------------

void Animator::OnCreate() {
    // The system must exist before the first frame that should advance this animator.
    world().GetOrAddSystem<AnimatorSystem>();
}

// Sync does nothing while the controller is the same, so the layers are reset explicitly: enabling
// again restarts the default states but keeps the parameter values.
void Animator::OnEnable() {
    Sync();
    ResetLayers();
    world().GetOrAddSystem<AnimatorSystem>().Add(*this);
}

void Animator::OnDisable() {
    // Looks the system up without creating it, so that disabling during teardown does not add a
    // new one.
    if (auto* s = world().GetSystem<AnimatorSystem>()) s->Remove(*this);
}

void Animator::SetController(std::shared_ptr<AnimatorController> c) {
    controller = std::move(c);
    Sync();
}

// Rebuilds the runtime state when controller differs from the one it was built for. Setters, Play
// and Advance call it first, so assigning the field directly also takes effect. Setting the same
// controller again resets nothing.
void Animator::Sync() {
    if (bound_ == controller) return;
    bound_ = controller;
    // The bindings are keyed by clip address, which means nothing once the old controller's clips
    // may be gone.
    bindings_.clear();
    warned_.clear();
    ResetParameters();
    ResetLayers();
}

// Fills values_ in the order of the controller's parameters, so one index serves both. Flags
// become 0 or 1 and integers are rounded: a default of 2.6 is stored as 3.
void Animator::ResetParameters() {
    values_.clear();
    if (!controller) return;
    for (const auto& p : controller->parameters)
        values_.push_back(IsFlag(p.type)                         ? (p.defaultValue != 0 ? 1.f : 0.f)
                          : p.type == AnimatorParameterType::Int ? std::round(p.defaultValue)
                                                                 : p.defaultValue);
}

// A negative default index leaves the layer without a state; the other methods skip such a layer.
void Animator::ResetLayers() {
    layers_.clear();
    if (!controller) return;
    layers_.resize(controller->layers.size());
    for (std::size_t i = 0; i < layers_.size(); ++i)
        Enter(static_cast<int>(i), controller->layers[i].defaultIndex, 0);
}

// Starts a state at a time in seconds. atStart lets an event exactly at that time fire, and the
// raised entry tells a running AdvanceClock that the state was entered anew, even if it is the
// same state.
void Animator::Enter(int layerIndex, int state, double time) {
    LayerState& ls = layers_[layerIndex];
    ls.state = state;
    ls.time = time;
    ls.atStart = true;
    ++ls.entry;
}

// ---- parameters ------------------------------------------------------------------------------

int Animator::Param(std::string_view name, bool wantsFlag, const char* op) const {
    // The key joins operation and name, so a wrong call repeated each frame is logged once until
    // the controller changes.
    auto warnOnce = [&](const std::string& why) {
        const std::string key = std::string(op) + ":" + std::string(name);
        if (warned_.insert(key).second)
            Log::Warning("Animator on '" + gameObject().Path() + "': " + op + "(\"" + std::string(name) +
                         "\") " + why);
    };
    if (!controller) {
        warnOnce("ignored: no controller");
        return -1;
    }
    const int index = controller->FindParameter(name);
    if (index < 0) {
        warnOnce("ignored: the controller has no such parameter");
        return -1;
    }
    // Tells just flags from numbers: integer and float parameters accept each other's calls.
    if (IsFlag(controller->parameters[index].type) != wantsFlag) {
        warnOnce("ignored: the parameter is of another type");
        return -1;
    }
    return index;
}

// The getters are const and cannot Sync. After a controller swap values_ still belongs to the old
// one, so the new default is returned until the next Sync. The index must come from Param, which
// also makes sure there is a controller.
float Animator::ValueAt(int index) const {
    if (bound_ == controller && index < static_cast<int>(values_.size())) return values_[index];
    return controller->parameters[index].defaultValue;
}

// The trigger stays set until a transition with a condition on it fires or ResetTrigger clears it.
// Setting it twice before that counts once.
void Animator::SetTrigger(const std::string& name) {
    Sync();
    const int i = Param(name, true, "SetTrigger");
    if (i >= 0) values_[i] = 1;
}

void Animator::ResetTrigger(const std::string& name) {
    Sync();
    const int i = Param(name, true, "ResetTrigger");
    if (i >= 0) values_[i] = 0;
}

void Animator::SetBool(const std::string& name, bool value) {
    Sync();
    const int i = Param(name, true, "SetBool");
    if (i >= 0) values_[i] = value ? 1.f : 0.f;
}

void Animator::SetFloat(const std::string& name, float value) {
    Sync();
    const int i = Param(name, false, "SetFloat");
    if (i >= 0) values_[i] = value;
}

void Animator::SetInteger(const std::string& name, int value) {
    Sync();
    const int i = Param(name, false, "SetInteger");
    if (i >= 0) values_[i] = static_cast<float>(value);
}

bool Animator::GetBool(const std::string& name) const {
    const int i = Param(name, true, "GetBool");
    return i >= 0 && ValueAt(i) != 0;
}

float Animator::GetFloat(const std::string& name) const {
    const int i = Param(name, false, "GetFloat");
    return i >= 0 ? ValueAt(i) : 0.f;
}

int Animator::GetInteger(const std::string& name) const {
    const int i = Param(name, false, "GetInteger");
    // Rounds to the nearest integer, so a stored 2.6 reads as 3, not 2.
    return i >= 0 ? static_cast<int>(std::lround(ValueAt(i))) : 0;
}

bool Animator::HasParameter(std::string_view name) const {
    return controller && controller->FindParameter(name) >= 0;
}

// ---- states ----------------------------------------------------------------------------------

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    Sync();
    if (!controller || layer < 0 || layer >= static_cast<int>(layers_.size())) {
        Log::Error("Animator on '" + gameObject().Path() + "': Play(\"" + state + "\") on a missing layer " +
                   std::to_string(layer));
        return;
    }
    const AnimatorLayer& l = controller->layers[layer];
    const int index = l.FindState(state);
    if (index < 0) {
        Log::Error("Animator on '" + gameObject().Path() + "': Play(\"" + state + "\"): no such state");
        return;
    }
    // normalizedTime is a fraction of the state's duration: 0.5 of 2 s starts at 1 s. Negative
    // values start at 0, values above 1 are kept. Playing the current state restarts it.
    Enter(layer, index, std::max(0.f, normalizedTime) * l.states[index].Duration());
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    AnimatorStateInfo info;
    // Until a swapped controller is synced, the layer's state index refers to the old one, so the
    // default info is returned.
    if (!controller || bound_ != controller || layer < 0 || layer >= static_cast<int>(layers_.size()))
        return info;
    const LayerState& ls = layers_[layer];
    if (ls.state < 0) return info;
    const AnimatorState& st = controller->layers[layer].states[ls.state];
    info.name = st.name;
    // Not wrapped: 2.5 means halfway through the third round of a looping clip.
    info.normalizedTime = static_cast<float>(ls.time / st.Duration());
    info.length = st.clip ? st.clip->length : 0.f;
    info.speed = st.speed;
    info.loop = st.clip && st.clip->loop;
    return info;
}

// All conditions must hold, and an empty list holds.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        // A condition without a known parameter blocks its transition. This also protects
        // TryTransition, which uses the index of a fired condition unchecked.
        if (c.parameterIndex < 0) return false;
        const float v = values_[c.parameterIndex];
        const bool isInt = controller->parameters[c.parameterIndex].type == AnimatorParameterType::Int;
        // Integer parameters are compared with a whole number, so a threshold of 1.9999 equals 2.
        const float th = isInt ? std::round(c.threshold) : c.threshold;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v != 0;
                break;
            case ConditionMode::IfNot:
                ok = v == 0;
                break;
            case ConditionMode::Greater:
                ok = v > th;
                break;
            case ConditionMode::Less:
                ok = v < th;
                break;
            case ConditionMode::Equals:
                ok = v == th;
                break;
            case ConditionMode::NotEqual:
                ok = v != th;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::Holds(const AnimatorTransition& t, const LayerState& ls, const AnimatorState& state) const {
    if (t.target < 0 || !ConditionsHold(t)) return false;
    // The clock is not wrapped, so on a looping state an exit time of 0.9 stays satisfied in later
    // rounds once it has passed.
    return !t.hasExitTime || ls.time + kTimeEpsilon >= static_cast<double>(t.exitTime) * state.Duration();
}

// Takes the first transition that holds, in list order, with those from any state ahead of the
// current state's own.
bool Animator::TryTransition(int layerIndex) {
    LayerState& ls = layers_[layerIndex];
    if (ls.state < 0) return false;
    const AnimatorLayer& layer = controller->layers[layerIndex];
    const AnimatorState& current = layer.states[ls.state];
    const AnimatorTransition* fired = nullptr;
    for (const auto& t : layer.anyState) {
        // Without this, a bool that stays true would restart its own target state over and over.
        if (t.target == ls.state && !t.canTransitionToSelf) continue;
        if (Holds(t, ls, current)) {
            fired = &t;
            break;
        }
    }
    if (!fired)
        for (const auto& t : current.transitions)
            if (Holds(t, ls, current)) {
                fired = &t;
                break;
            }
    if (!fired) return false;
    // Just the transition that fired uses up its triggers. Layers share the values, so a trigger
    // taken by layer 0 is gone when layer 1 is advanced.
    for (const auto& c : fired->conditions)
        if (controller->parameters[c.parameterIndex].type == AnimatorParameterType::Trigger)
            values_[c.parameterIndex] = 0;
    Enter(layerIndex, fired->target, 0);
    return true;
}

// ---- time and events -------------------------------------------------------------------------

bool Animator::StillCurrent(const Ref<Animator>& self, int layerIndex, std::uint64_t entry) const {
    // The order of the tests matters: the reference comes before any member is read, and the layer
    // count before the layer is indexed. Speed is included so that a handler can stop the animator
    // at its event.
    return self && isActiveAndEnabled() && speed > 0 && bound_ == controller &&
           layerIndex < static_cast<int>(layers_.size()) && layers_[layerIndex].entry == entry;
}

// Moves the layer's clock and fires the events it passes. Returns false if a handler changed what
// was playing; the clock then stays as the handler left it, and the caller must drop its
// references to layer and state.
bool Animator::AdvanceClock(int layerIndex, double clipSeconds) {
    LayerState& ls = layers_[layerIndex];
    const AnimatorState& st = controller->layers[layerIndex].states[ls.state];
    const double a = ls.time;
    const double b = a + clipSeconds;
    // The flag is used up here, so the next window excludes its start and an event on the border
    // between two frames fires once.
    const bool fromStart = ls.atStart;
    ls.atStart = false;
    const AnimationClip* clip = st.clip.get();
    if (!clip || clip->events.empty()) {
        ls.time = b;
        return true;
    }

    // Every event time in (a, b] (or [a, b] just after entering), over as many loops as it spans.
    struct Due {
        // Time on the unwrapped clock of the state, so events from different rounds can be
        // compared.
        double at;
        std::size_t index;
    };
    std::vector<Due> due;
    const double len = clip->length;
    auto inWindow = [&](double t) { return (t > a || (fromStart && t >= a)) && t <= b; };
    for (std::size_t i = 0; i < clip->events.size(); ++i) {
        const double e = clip->events[i].time;
        if (e < 0 || e > len) continue;
        // A looping clip of length 0 takes the other branch, since dividing by its length or
        // stepping through rounds would not work.
        if (clip->loop && len > 0) {
            // Skips the rounds already played. With a = 2.3, an event at 0.4 and a length of 1, k
            // starts at 1: 1.4 is outside the window and 2.4 is the first candidate. The lower
            // bound of 0 keeps out rounds before the start.
            double k = std::max(0.0, std::floor((a - e) / len));
            for (double t = k * len + e; t <= b && due.size() < kMaxEventsPerStep; t = ++k * len + e)
                if (inWindow(t)) due.push_back({t, i});
        } else if (inWindow(e)) {
            due.push_back({e, i});
        }
    }
    // The times were gathered event by event, such as 0.1, 1.1, 0.4, 1.4, and have to fire in time
    // order.
    std::stable_sort(due.begin(), due.end(), [](const Due& x, const Due& y) {
        return x.at < y.at || (x.at == y.at && x.index < y.index);
    });

    // Handlers may change this animator (state, controller, enabled) or destroy its object.
    const Ref<Animator> self(this);
    const std::uint64_t entry = ls.entry;
    std::shared_ptr<const AnimationClip> keep = st.clip;  // the clip outlives a controller swap
    for (const Due& d : due) {
        // The handler sees the clock at its event, not at the end of the step. The layer is
        // indexed anew because an earlier handler may have rebuilt layers_.
        layers_[layerIndex].time = d.at;
        const AnimationEvent& ev = keep->events[d.index];
        if (Registry::SendMessage(gameObject(), ev.function, ev.parameter) == 0)
            Log::Error("Animation event '" + ev.function + "' of clip '" + keep->assetPath() +
                       "' has no receiver on '" + gameObject().Path() + "'");
        if (!StillCurrent(self, layerIndex, entry)) return false;
    }
    layers_[layerIndex].time = b;
    return true;
}

// Splits the frame at exit points. At 0.9 s of a 1 s state with exit time 1, a frame of 0.3 s
// plays 0.1 s, changes state and gives the next one 0.2 s. Transitions are tried before time
// passes and again after the last step, so an exit reached at the end of the frame is taken in
// that frame.
void Animator::AdvanceLayer(int layerIndex, float seconds) {
    double remaining = seconds;
    int transitions = 0;
    while (true) {
        if (transitions < kMaxTransitionsPerFrame && TryTransition(layerIndex)) {
            ++transitions;
            continue;
        }
        const LayerState& ls = layers_[layerIndex];
        if (ls.state < 0 || remaining <= 0) return;
        const AnimatorLayer& layer = controller->layers[layerIndex];
        const AnimatorState& st = layer.states[ls.state];
        const double rate = static_cast<double>(speed) * st.speed;
        // A state with speed 0 or less keeps its clock still, but its transitions have been tried
        // by now.
        if (rate <= 0) return;
        const double clipDelta = remaining * rate;

        // Stop at the first exit point ahead whose transition would then fire, so that the
        // next state plays the rest of the frame (and its events fire in order with these).
        double step = clipDelta;
        // Shortens step to the nearest exit point ahead. Points already reached are left out, as
        // they would give a step of no length and no progress.
        auto consider = [&](const AnimatorTransition& t) {
            if (!t.hasExitTime || t.target < 0 || !ConditionsHold(t)) return;
            const double at = static_cast<double>(t.exitTime) * st.Duration();
            if (at > ls.time + kTimeEpsilon && at < ls.time + step) step = at - ls.time;
        };
        // The same exception for the current state as in TryTransition, or the step would stop for
        // a transition that cannot fire.
        for (const auto& t : layer.anyState)
            if (t.target != ls.state || t.canTransitionToSelf) consider(t);
        for (const auto& t : st.transitions)
            consider(t);

        if (!AdvanceClock(layerIndex, step)) return;
        // step is in clip seconds and is divided by the rate to get frame seconds: at rate 2, a
        // step of 0.1 uses 0.05. The last step sets an exact 0, so no rounding remainder starts
        // another round.
        remaining = step >= clipDelta ? 0 : remaining - step / rate;
    }
}

void Animator::Advance(float seconds) {
    Sync();
    if (!controller) return;
    const Ref<Animator> self(this);
    // With speed 0 or less neither clocks nor transitions move, but the pose is still written.
    if (speed > 0)
        for (std::size_t i = 0; i < layers_.size(); ++i) {
            AdvanceLayer(static_cast<int>(i), seconds);
            // A handler may have destroyed the animator or assigned another controller; the layers
            // then no longer match and the next Advance starts with a Sync.
            if (!self || bound_ != controller) return;
        }
    if (self && isActiveAndEnabled()) Pose();
}

// ---- pose ------------------------------------------------------------------------------------

Transform* Animator::Resolve(const AnimationClip& clip, std::size_t curve) {
    auto& list = bindings_[&clip];
    // Sizes the list on first use, one slot for each curve of the clip.
    if (list.size() != clip.curves.size()) list.assign(clip.curves.size(), {});
    Binding& b = list[curve];
    // Once its node is destroyed, the reference yields null and the path is searched again. A
    // missing node is also looked for each time, so one added later is picked up, while the
    // warning comes once per curve.
    if (Transform* t = b.node.Get()) return t;
    const std::string& path = clip.curves[curve].path;
    Transform* t = path.empty() ? &transform() : transform().Find(path);
    if (t) {
        b.node = t;
    } else if (!b.warned) {
        b.warned = true;
        Log::Warning("Animation clip '" + clip.assetPath() + "': no node '" + path + "' under '" +
                     gameObject().Path() + "'");
    }
    return t;
}

void Animator::Pose() {
    // Layers are applied in order, so where two of them animate the same property of a node, the
    // later one wins.
    for (std::size_t li = 0; li < layers_.size(); ++li) {
        const LayerState& ls = layers_[li];
        if (ls.state < 0) continue;
        const AnimatorState& st = controller->layers[li].states[ls.state];
        const AnimationClip* clip = st.clip.get();
        if (!clip) continue;
        const double len = clip->length;
        // At 2.3 s a looping clip of 1 s is posed at 0.3 s, while one that does not loop stays at
        // its end. A length of 0 avoids the division and uses time 0.
        const double t = len <= 0 ? 0 : clip->loop ? std::fmod(ls.time, len) : std::min(ls.time, len);
        for (std::size_t c = 0; c < clip->curves.size(); ++c)
            if (Transform* node = Resolve(*clip, c))
                AnimationClip::ApplyCurve(clip->curves[c], static_cast<float>(t), *node);
    }
}

}  // namespace engine
