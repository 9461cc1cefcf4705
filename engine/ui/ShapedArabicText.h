#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {

// Puts right-to-left text into the TextLabel of its object in displayable form: `logicalText`
// (as typed, reading order) is passed through ArabicShaper when the object is enabled or the text
// is changed. For texts written in data; looked-up texts arrive shaped already and go straight
// to the label, which must never receive shaped text a second time.
class ShapedArabicText : public Component {
  public:
    std::string logicalText;

    template <class V>
    void Reflect(V& v) {
        v("logicalText", logicalText);
    }

    void SetLogicalText(std::string text);

  protected:
    void OnEnable() override;

  private:
    void Apply();
};

}  // namespace engine
