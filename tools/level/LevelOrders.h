#pragma once

#include <string>
#include <vector>

namespace leveltool {

// The orders kept beside a level (`<level>.orders.json` next to its scene file): one that wins and
// at least one that does not, each a list of action names.
//   {"win": ["Gate", "Bolt"], "lose": [["Bolt"], []]}
struct LevelOrders {
    std::vector<std::string> win;
    std::vector<std::vector<std::string>> lose;

    // False and *error when the file is missing, malformed or over its caps.
    static bool Read(const std::string& file, LevelOrders& out, std::string* error);
};

// "A,B@1.5,C" -> names and times (-1 where none is given). False and *error on a bad entry.
struct NamedStep {
    std::string name;
    double at = -1;
};
bool ParseSteps(const std::string& text, std::vector<NamedStep>& out, std::string* error);

}  // namespace leveltool
