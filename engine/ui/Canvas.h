#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class UiSystem;

// The root of a UI drawn over the world cameras (screen-space overlay). Its subtree is laid out in
// canvas units: a reference resolution of 1080 x 1920 (portrait) scaled to the screen by
//   scale = exp(lerp(log(screenW / refW), log(screenH / refH), matchWidthOrHeight)),
// so matchWidthOrHeight 0 keeps the reference width on screen, 1 (the default) the reference
// height; the canvas is then screen / scale units large. Matching the height keeps a portrait
// layout whole in the wide desktop windows the game also runs in; the sides grow instead.
// Canvas space has its origin at the bottom-left corner of the screen, y up.
//
// Canvases draw in ascending sortingOrder (equal orders: in the order they were enabled), so a
// higher order is on top and is hit-tested first. A canvas below another canvas is part of that
// canvas (drawn and hit-tested with it).
class Canvas : public Component {
  public:
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 1;
    int sortingOrder = 0;

    template <class V>
    void Reflect(V& v) {
        v("referenceResolution", referenceResolution);
        v("matchWidthOrHeight", matchWidthOrHeight);
        v("sortingOrder", sortingOrder);
    }

    // Screen pixels per canvas unit, for a screen of this size.
    float ScaleFor(int screenWidth, int screenHeight) const;
    // The current screen (the render system's size).
    float scaleFactor() const;
    Vec2 size() const;  // canvas units
    // A root canvas has no enabled canvas above it.
    bool IsRoot() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

// The size of the screen the UI is laid out for (the render system's), in pixels.
Vec2 UiScreenSize(World& world);

}  // namespace engine
