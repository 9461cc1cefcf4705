#pragma once

#include "engine/core/Reflect.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
ENGINE_ENUM_NAMES(ImageType, {"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced},
                  {"Filled", ImageType::Filled})

enum class FillMethod { Horizontal, Vertical, Radial360 };
ENGINE_ENUM_NAMES(FillMethod, {"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical},
                  {"Radial360", FillMethod::Radial360})

// A sprite (or, without one, a plain colour) in the object's rectangle.
//   Simple: the whole sprite stretched over the rectangle (preserveAspect fits it inside).
//   Sliced: nine pieces; `border` (left, bottom, right, top, in sprite pixels = canvas units)
//     keeps the corners unscaled, so one rounded panel sprite serves every panel size.
//   Filled: only the part given by fillAmount (0..1) shows:
//     Horizontal, fillOrigin 0 from the left, 1 from the right;
//     Vertical, fillOrigin 0 from the bottom, 1 from the top;
//     Radial360, a sweep about the centre starting at fillOrigin 0 bottom, 1 right, 2 top,
//     3 left, clockwise unless fillClockwise is false.
// SetNativeSize makes the rectangle the sprite's size in pixels (one pixel per canvas unit).
class UiImage : public Graphic {
  public:
    TextureRef sprite;
    ImageType imageType = ImageType::Simple;
    Vec4 border{0, 0, 0, 0};
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;

    template <class V>
    void Reflect(V& v) {
        Graphic::Reflect(v);
        v("sprite", sprite);
        v("imageType", imageType);
        v("border", border);
        v("fillMethod", fillMethod);
        v("fillOrigin", fillOrigin);
        v("fillAmount", fillAmount);
        v("fillClockwise", fillClockwise);
        v("preserveAspect", preserveAspect);
    }

    // Loads a sprite by asset path; false (error logged, previous sprite kept) when it cannot.
    bool LoadSprite(const std::string& path);
    void SetNativeSize();
    void Draw(UiDrawArgs& args) override;

    // The visible part of a radial fill as a triangle fan in the rectangle's space: the centre,
    // then the points where the sweep starts, turns round the rectangle's corners and ends.
    static std::vector<Vec2> RadialFan(const Rect& r, float amount, int origin, bool clockwise);
    // The visible rectangle of a horizontal or vertical fill.
    static Rect LinearFill(const Rect& r, FillMethod method, int origin, float amount);
};

}  // namespace engine
