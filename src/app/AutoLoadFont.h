#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/WorldText.h"
#include "src/app/LanguageData.h"
#include "src/core/EventListener.h"

namespace BoltfallGame {

// The outline a label was designed with, remembered the first time a language's look is put on
// it, so that a material that leaves width or colour to the label gives back the design.
struct DesignOutline {
    float width = 0;
    engine::Color color;
};

// Puts a language's font and material on a label (TextLabel or WorldText): the font family, and
// from the material (the outlined one when outlineText) whether it is outlined and, where the
// material says so, the outline's width and colour.
template <class Label>
void ApplyLanguageFont(const LanguageInfo& info, Label& label, bool outlineText,
                       std::optional<DesignOutline>& design) {
    if (!design) design = DesignOutline{label.outlineWidth, label.outlineColor};
    label.font = info.RegularFont;
    const auto& material = outlineText ? info.OutlineMaterial : info.RegularMaterial;
    if (!material) return;
    label.outline = material->outline;
    label.outlineWidth = material->outlineWidth > 0 ? material->outlineWidth : design->width;
    label.outlineColor = material->keepLabelOutlineColor ? design->color : material->outlineColor;
}

// Gives a text drawn in the level (WorldText) the font of the current language when it is shown
// and whenever the language changes. Subscribes only when the scene has an EventListener.
class AutoLoadFont : public engine::Component {
  public:
    engine::Ref<engine::WorldText> UpdateText;  // the text of this object when not set
    bool IsOutlineText = false;

    template <class V>
    void Reflect(V& v) {
        v("UpdateText", UpdateText);
        v("IsOutlineText", IsOutlineText);
    }

    void UpdateFont();

  protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    Zandor::AtomicMulticast::Token token_ = 0;
    std::optional<DesignOutline> design_;
};

}  // namespace BoltfallGame
