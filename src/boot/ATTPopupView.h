#pragma once

#include <string>

#include "engine/core/Object.h"
#include "src/app/UIView.h"

namespace engine {
class TextLabel;
}

namespace BoltfallGame {

// The pop-up that explains the tracking-authorisation request before the system asks. Its button
// works once: it asks the boot for the authorisation and, when answered, closes the pop-up and
// starts the ads; without a boot it only closes.
class ATTPopupView : public UIView {
  public:
    engine::Ref<engine::TextLabel> context_1;
    std::string productName = "Boltfall";
    bool isButtonPressed = false;

    template <class V>
    void Reflect(V& v) {
        UIView::Reflect(v);
        v("context_1", context_1);
        v("productName", productName);
    }

    void OnLoaded() override;
    void OnNextButtonPressed();
};

}  // namespace BoltfallGame
