#pragma once

#include <memory>

#include "engine/core/Assets.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "src/app/UIView.h"

namespace BoltfallGame {

class CustomizeButton;
class LanguageData;

// The language list: one button per language of the data, the current one shown enabled.
// Choosing another loads it, tells every label, and closes the list.
class LanguagesView : public UIView {
  public:
    std::shared_ptr<LanguageData> languageData;
    engine::TemplateRef btnTemplate;
    engine::Ref<engine::RectTransform> Content;

    template <class V>
    void Reflect(V& v) {
        UIView::Reflect(v);
        v("languageData", languageData);
        v("btnTemplate", btnTemplate);
        v("Content", Content);
    }

    void OnLoaded() override;
    void OnButtonPressed(CustomizeButton& button);
};

}  // namespace BoltfallGame
