/*
 * Keeps the logical text as the source and writes its shaped form into the TextLabel on the same
 * object.
 */
#include "engine/ui/ShapedArabicText.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/text/ArabicShaper.h"
#include "engine/ui/TextLabel.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ShapedArabicText, "ShapedArabicText");

void ShapedArabicText::SetLogicalText(std::string text) {
    logicalText = std::move(text);
    Apply();
}

void ShapedArabicText::OnEnable() {
    Apply();
}

void ShapedArabicText::Apply() {
    auto* label = GetComponent<TextLabel>();
    if (!label) {
        Log::Error("ShapedArabicText on '" + gameObject().Path() + "': the object has no TextLabel");
        return;
    }
    // Shaping starts from logicalText, not from the label, so repeated calls never shape the text
    // twice.
    label->text = ArabicShaper::Shape(logicalText);
}

}  // namespace engine
