#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/WorldText.h"
#include "src/core/EventListener.h"

namespace BoltfallGame {

// Fills a text drawn in the level (WorldText) with a localised text when it is shown and whenever
// the language changes. Subscribes on its first frame, and leaves on destruction, only when the
// scene has an EventListener.
class AutoLoadLocalization : public engine::Component {
  public:
    std::string String_ID;
    engine::Ref<engine::WorldText> UpdateText;  // the text of this object when not set

    template <class V>
    void Reflect(V& v) {
        v("String_ID", String_ID);
        v("UpdateText", UpdateText);
    }

    // Shows the current text of String_ID; empty or blank texts leave the label as it is.
    virtual void UpdateLanguage();
    void SetStringID(std::string id);

  protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDestroy() override;
    // The label to fill: UpdateText, else (with a warning) this object's own.
    engine::WorldText* Label();
    // Shows text unless it is empty or blank.
    void Show(const std::string& text);

  private:
    Zandor::AtomicMulticast::Token token_ = 0;
};

}  // namespace BoltfallGame
