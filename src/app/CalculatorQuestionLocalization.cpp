/*
 * Puts two numbers into a level's localised sum and hands the result to the base class's Show,
 * which skips blank texts.
 */
#include "src/app/CalculatorQuestionLocalization.h"

#include <charconv>

#include "engine/core/FieldIO.h"
#include "src/app/Localization.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(CalculatorQuestionLocalization, "CalculatorQuestionLocalization");

std::string CalculatorQuestionLocalization::FormatNumber(float value) {
    if (value == 0) return "0";  // no "-0"
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    if (ec != std::errc()) return "0";
    // to_chars writes no terminating zero, so the string is cut at end: 2.5 fills three bytes of
    // the buffer.
    return std::string(buffer, end);
}

void CalculatorQuestionLocalization::UpdateLanguage() {
    Show(Localization::Format(Localization::GetTextWithID(String_ID),
                              {FormatNumber(result), FormatNumber(steps)}));
}

}  // namespace BoltfallGame
