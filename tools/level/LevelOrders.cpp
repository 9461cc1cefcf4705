/*
 * Turns two outside forms of action lists into vectors: a level's JSON order file, and
 * comma-separated step text with optional times. Both readers append to the caller's output and
 * stop at the first fault, so after a false result the output may still hold the entries read
 * before it. Names are only checked for being non-empty strings; nothing here compares them with
 * the actions of a level.
 */
#include "tools/level/LevelOrders.h"

#include <cstdlib>

#include "engine/core/JsonInput.h"

namespace leveltool {

namespace {
constexpr std::size_t kMaxOrderFileBytes = 64 * 1024;
constexpr std::size_t kMaxOrders = 64;
constexpr std::size_t kMaxSteps = 16;

bool ReadOrder(const nlohmann::json& j, std::vector<std::string>& out, std::string* error) {
    if (!j.is_array() || j.size() > kMaxSteps) {
        *error = "an order must be a list of at most 16 action names";
        return false;
    }
    for (const auto& s : j) {
        if (!s.is_string() || s.get<std::string>().empty()) {
            *error = "an action name must be a non-empty string";
            return false;
        }
        out.push_back(s.get<std::string>());
    }
    return true;
}
}  // namespace

bool LevelOrders::Read(const std::string& file, LevelOrders& out, std::string* error) {
    std::string text;
    if (!engine::ReadDataFile(file, text, error, kMaxOrderFileBytes)) return false;
    auto j = engine::ParseJsonText(text, file, error);
    if (!j) return false;
    if (!j->is_object() || !j->contains("win") || !j->contains("lose") || !(*j)["lose"].is_array()) {
        *error = file + ": expected {\"win\": [...], \"lose\": [[...], ...]}";
        return false;
    }
    std::string why;
    if (!ReadOrder((*j)["win"], out.win, &why)) {
        *error = file + ": win: " + why;
        return false;
    }
    if ((*j)["lose"].empty() || (*j)["lose"].size() > kMaxOrders) {
        *error = file + ": lose: between 1 and 64 orders";
        return false;
    }
    for (const auto& o : (*j)["lose"]) {
        // The order is added first so that ReadOrder can fill it in place. An empty list is valid
        // and stays as an order with no actions.
        out.lose.emplace_back();
        if (!ReadOrder(o, out.lose.back(), &why)) {
            *error = file + ": lose: " + why;
            return false;
        }
    }
    return true;
}

bool ParseSteps(const std::string& text, std::vector<NamedStep>& out, std::string* error) {
    std::size_t start = 0;
    // With `<=` a trailing comma counts as an empty last item: for "A," the second pass starts at
    // 2, the size of the text, and fails on the empty name. Empty text succeeds with no steps.
    while (start <= text.size() && !text.empty()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        std::string item = text.substr(start, end - start);
        NamedStep s;
        if (const std::size_t at = item.rfind('@'); at != std::string::npos) {
            const std::string t = item.substr(at + 1);
            char* stop = nullptr;
            s.at = std::strtod(t.c_str(), &stop);
            // The range test is negated so that NaN, which fails both comparisons, is refused too.
            if (t.empty() || *stop != '\0' || !(s.at >= 0 && s.at <= 600)) {
                *error = "bad time in '" + item + "' (seconds from 0 to 600)";
                return false;
            }
            item.resize(at);
        }
        if (item.empty()) {
            *error = "an empty action name in '" + text + "'";
            return false;
        }
        s.name = item;
        out.push_back(s);
        if (out.size() > kMaxSteps) {
            *error = "at most 16 actions";
            return false;
        }
        start = end + 1;
        if (end == text.size()) break;
    }
    return true;
}

}  // namespace leveltool
