#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/TextLabel.h"
#include "src/core/EventListener.h"

namespace BoltfallGame {

// Fills a UI text label with a localised text when it is shown and whenever the language changes.
// Subscribes on its first frame and leaves on destruction; a label without an EventListener in
// the scene still fills itself whenever it is shown (and says once that it cannot follow changes).
class AutoLoadLocalizationUI : public engine::Component {
  public:
    std::string String_ID;
    engine::Ref<engine::TextLabel> UpdateText;  // the label of this object when not set
    bool isUpperCase = false;

    template <class V>
    void Reflect(V& v) {
        v("String_ID", String_ID);
        v("UpdateText", UpdateText);
        v("isUpperCase", isUpperCase);
    }

    // Shows the current text of String_ID; empty or blank texts leave the label as it is.
    void UpdateLanguage();
    void SetStringID(std::string id);

  protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    engine::TextLabel* Label();
    Zandor::AtomicMulticast::Token token_ = 0;
};

}  // namespace BoltfallGame
