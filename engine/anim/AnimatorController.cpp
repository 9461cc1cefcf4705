/*
 * Turns the names in a controller's data into indices, so that a player can follow transitions and
 * test conditions without looking up strings. OnLoaded folds top-level states into a base layer,
 * checks the parameters, then resolves each layer through FindState and FindParameter. Both
 * lookups return -1 for a miss, and that value is what leaves a transition or condition inert.
 * Indices are positions in the vectors, so reordering states or parameters makes them stale until
 * OnLoaded runs again.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"

namespace engine {

ENGINE_REGISTER_ASSET(AnimatorController, "AnimatorController");

int AnimatorLayer::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

void AnimatorController::OnLoaded() {
    const std::string where = "Animator controller '" + assetPath() + "'";
    // Clearing the lists after the move lets OnLoaded run again without adding a second base
    // layer. With one extra layer "Face" the first call gives {Base Layer, Face}; the next skips
    // this block.
    if (!states.empty() || !anyState.empty()) {
        AnimatorLayer base;
        base.name = "Base Layer";
        base.defaultState = std::move(defaultState);
        base.states = std::move(states);
        base.anyState = std::move(anyState);
        layers.insert(layers.begin(), std::move(base));
        states.clear();
        anyState.clear();
        defaultState.clear();
    }
    // A duplicate is reported but kept. FindParameter returns the first match, so conditions test
    // the earlier one.
    for (std::size_t i = 0; i < parameters.size(); ++i)
        for (std::size_t k = 0; k < i; ++k)
            if (parameters[k].name == parameters[i].name)
                Log::Error(where + ": parameter '" + parameters[i].name + "' is declared twice");

    auto resolve = [&](AnimatorLayer& layer, AnimatorTransition& t, const std::string& from) {
        t.target = layer.FindState(t.to);
        if (t.target < 0)
            Log::Error(where + ": transition from '" + from + "' leads to unknown state '" + t.to + "'");
        for (auto& c : t.conditions) {
            c.parameterIndex = FindParameter(c.parameter);
            if (c.parameterIndex < 0) {
                Log::Error(where + ": transition from '" + from + "' tests unknown parameter '" +
                           c.parameter + "'");
                continue;
            }
            // Flags take only If and IfNot, numbers only the comparisons, and a trigger not even
            // IfNot. A float condition that leaves out its mode gets the default If, so it is
            // rejected here.
            const auto type = parameters[c.parameterIndex].type;
            const bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
            const bool compares = c.mode != ConditionMode::If && c.mode != ConditionMode::IfNot;
            const bool fits = flag ? !compares && !(type == AnimatorParameterType::Trigger &&
                                                    c.mode == ConditionMode::IfNot)
                                   : compares;
            if (!fits) {
                Log::Error(where + ": condition on '" + c.parameter + "' does not fit the parameter's type");
                c.parameterIndex = -1;
            }
        }
    };
    for (auto& layer : layers) {
        if (layer.states.empty()) {
            Log::Error(where + ": layer '" + layer.name + "' has no states");
            layer.defaultIndex = -1;
            continue;
        }
        layer.defaultIndex = layer.defaultState.empty() ? 0 : layer.FindState(layer.defaultState);
        if (layer.defaultIndex < 0) {
            Log::Error(where + ": unknown default state '" + layer.defaultState +
                       "'; the first state is used");
            layer.defaultIndex = 0;
        }
        for (auto& s : layer.states)
            for (auto& t : s.transitions)
                resolve(layer, t, s.name);
        for (auto& t : layer.anyState)
            resolve(layer, t, "any state");
    }
}

}  // namespace engine
