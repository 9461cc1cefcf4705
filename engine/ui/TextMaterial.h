#pragma once

#include "engine/core/DataAsset.h"
#include "engine/core/Math.h"

namespace engine {

class TextLabel;

// How a font is drawn: plain or outlined, and the outline's width and colour. A language's font
// comes with two of these (its plain and its outlined look); text labels take one on when the
// language changes. As data: {"type": "TextMaterial", "outline": true, "outlineWidth": 4,
// "outlineColor": "#3B1F0A", "keepLabelOutlineColor": true}. An outlineWidth of 0 keeps the
// label's own width; keepLabelOutlineColor keeps the colour each label was designed with.
class TextMaterial : public DataAsset {
  public:
    bool outline = false;
    float outlineWidth = 0;
    Color outlineColor = Color::Black();
    bool keepLabelOutlineColor = true;

    template <class V>
    void Reflect(V& v) {
        v("outline", outline);
        v("outlineWidth", outlineWidth);
        v("outlineColor", outlineColor);
        v("keepLabelOutlineColor", keepLabelOutlineColor);
    }
};

}  // namespace engine
