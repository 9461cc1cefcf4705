#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/TextLabel.h"
#include "src/app/AutoLoadFont.h"
#include "src/app/LanguageData.h"
#include "src/core/EventListener.h"

namespace BoltfallGame {

// Gives a UI text label the font, material and (when ShouldUpdateFontSize) the size class of the
// current language when it is shown and whenever the language changes.
class AutoLoadFontUI : public engine::Component {
  public:
    engine::Ref<engine::TextLabel> UpdateText;  // the label of this object when not set
    bool IsOutlineText = false;
    FONT_SIZE fontSize = FONT_SIZE::MEDIUM;
    bool ShouldUpdateFontSize = true;

    template <class V>
    void Reflect(V& v) {
        v("UpdateText", UpdateText);
        v("IsOutlineText", IsOutlineText);
        v("fontSize", fontSize);
        v("ShouldUpdateFontSize", ShouldUpdateFontSize);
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
