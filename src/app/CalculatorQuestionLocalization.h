#pragma once

#include "src/app/AutoLoadLocalization.h"

namespace BoltfallGame {

// A level's sum on a board: the localised text of String_ID used as a format, "{0}" replaced by
// `result` and "{1}" by `steps` (numbers written the shortest way that reads back the same:
// 1, 2.5, -0.25).
class CalculatorQuestionLocalization : public AutoLoadLocalization {
  public:
    float result = 1;
    float steps = 2;

    template <class V>
    void Reflect(V& v) {
        AutoLoadLocalization::Reflect(v);
        v("result", result);
        v("steps", steps);
    }

    void UpdateLanguage() override;
    static std::string FormatNumber(float value);
};

}  // namespace BoltfallGame
