#pragma once

#include <string>

#include "engine/core/Reflect.h"
#include "engine/image/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextRenderer.h"
#include "engine/ui/TextLabel.h"

namespace engine {

// Text drawn in the world, as part of a scene (a question on a board, a counter over a target):
// a font family of the font list, a size and a box in world units, alignment of the lines in the
// box and of the box on the object's origin, an optional outline and the same colour markup as
// TextLabel. The sorting of Renderer applies. Text is drawn exactly as given: right-to-left text
// arrives shaped.
//
// With a box (size > 0) the text is laid out in it and the box is placed by `pivot`; without one
// the picture takes the size of the text and the pivot places that. The picture is rendered at
// the on-screen pixel size and kept until the text, the style or the on-screen size changes.
class WorldText : public Renderer {
  public:
    std::string text;
    std::string font;
    float fontSize = 0.5f;  // world units from line to line at lineSpacing 1
    Vec2 size{0, 0};        // box in world units; 0 fits the text
    Vec2 pivot{0.5f, 0.5f};
    HorizontalAlign alignment = HorizontalAlign::Center;
    VerticalAlign verticalAlignment = VerticalAlign::Middle;
    bool wrap = true;
    float lineSpacing = 1;
    bool outline = false;
    float outlineWidth = 0.04f;  // world units
    Color outlineColor = Color::Black();
    bool richText = true;

    template <class V>
    void Reflect(V& v) {
        Renderer::Reflect(v);
        v("text", text);
        v("font", font);
        v("fontSize", fontSize);
        v("size", size);
        v("pivot", pivot);
        v("alignment", alignment);
        v("verticalAlignment", verticalAlignment);
        v("wrap", wrap);
        v("lineSpacing", lineSpacing);
        v("outline", outline);
        v("outlineWidth", outlineWidth);
        v("outlineColor", outlineColor);
        v("richText", richText);
    }

    void SetText(std::string value) { text = std::move(value); }
    // The text that is drawn (markup removed when richText).
    std::string DisplayText() const;
    void Draw(RenderContext& ctx) override;
    // How many times the picture was rendered (tests).
    int renderCount() const { return renders_; }

  private:
    std::string key_;
    Image image_;
    GpuTexture gpu_;
    int renders_ = 0;
    bool fontMissing_ = false;
};

}  // namespace engine
