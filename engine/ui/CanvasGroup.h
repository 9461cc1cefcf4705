#pragma once

#include "engine/core/AnimatedFloats.h"
#include "engine/core/Component.h"

namespace engine {

// Controls a whole subtree of the UI: alpha multiplies the colour of every widget below (and of
// the object itself); interactable false makes the buttons, input fields and scroll areas below
// ignore input (they still block it); blocksRaycasts false lets pointers through the subtree, and
// so does an alpha of 0, so a faded-out view never catches a click meant for what is under it.
// Animation clips drive alpha as "groupAlpha".
class CanvasGroup : public Component, public AnimatedFloats {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    template <class V>
    void Reflect(V& v) {
        v("alpha", alpha);
        v("interactable", interactable);
        v("blocksRaycasts", blocksRaycasts);
    }

    bool SetAnimatedFloat(std::string_view name, float value) override {
        if (name != "groupAlpha") return false;
        alpha = value;
        return true;
    }
};

// Clips the drawing and hit tests of its descendants to its own rectangle (the axis-aligned
// screen box around it); scroll areas clip their content with one.
class RectMask : public Component {
  public:
    template <class V>
    void Reflect(V&) {}
};

// True when the object and every canvas group above it allow interaction.
bool UiInteractableInParents(const GameObject& object);

}  // namespace engine
