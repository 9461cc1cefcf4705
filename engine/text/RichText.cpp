/*
 * Splits label markup into plain text and colour runs in a single pass. Recognised tags are
 * skipped and everything else is copied, while a stack holds the colours that are open and a
 * counter tracks the position in the plain text. At each colour change the stretch since the last
 * one is closed as a run. Run positions count code points, not bytes, so they index the decoded
 * text.
 */
#include "engine/text/RichText.h"

#include <array>
#include <cctype>
#include <optional>
#include <utility>

#include "engine/text/Utf8.h"

namespace engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Color> ParseColorValue(std::string_view v) {
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v.front() == '#') {
        v.remove_prefix(1);
        if (v.size() != 6 && v.size() != 8) return std::nullopt;
        // Alpha starts at 1 for the six-digit form: "#ff8000" gives 1, 128/255, 0 and alpha 1.
        std::array<float, 4> c{1, 1, 1, 1};
        for (std::size_t i = 0; i < v.size() / 2; ++i) {
            const int hi = HexDigit(v[2 * i]);
            const int lo = HexDigit(v[2 * i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            c[i] = static_cast<float>(hi * 16 + lo) / 255.f;
        }
        return Color(c[0], c[1], c[2], c[3]);
    }
    static const std::pair<std::string_view, Color> kNames[] = {
        {"red", Color(1, 0, 0)},           {"green", Color(0, 0.5f, 0)},
        {"blue", Color(0, 0, 1)},          {"yellow", Color(1, 0.92f, 0.016f)},
        {"orange", Color(1, 0.65f, 0)},    {"white", Color(1, 1, 1)},
        {"black", Color(0, 0, 0)},         {"grey", Color(0.5f, 0.5f, 0.5f)},
        {"gray", Color(0.5f, 0.5f, 0.5f)}, {"cyan", Color(0, 1, 1)},
        {"magenta", Color(1, 0, 1)},
    };
    // Names must match exactly, including case, so "Red" is no colour and its tag stays in the
    // text.
    for (const auto& [name, colour] : kNames)
        if (v == name) return colour;
    return std::nullopt;
}

bool IsIgnoredTag(std::string_view name) {
    static constexpr std::string_view kTags[] = {"b", "i", "size", "material", "u", "s"};
    for (std::string_view t : kTags)
        if (name == t) return true;
    return false;
}

}  // namespace

RichText ParseRichText(std::string_view s) {
    RichText out;
    out.plain.reserve(s.size());
    std::vector<Color> stack;
    std::size_t plainLength = 0;  // code points in out.plain
    std::size_t runStart = 0;
    // Closes the stretch drawn in the colour on top of the stack so far.
    const auto flush = [&] {
        // Text outside any colour gets no run, and neither does an empty stretch such as
        // "<color=red></color>".
        if (!stack.empty() && plainLength > runStart)
            out.runs.push_back({runStart, plainLength, stack.back()});
        // Moves on even when no run was added, so uncoloured text is not swept into the next run.
        runStart = plainLength;
    };
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] == '<') {
            const std::size_t close = s.find('>', i);
            if (close != std::string_view::npos) {
                std::size_t p = i + 1;
                const bool closing = p < close && s[p] == '/';
                if (closing) ++p;
                std::size_t e = p;
                // Stops at the first non-letter. In "a < b > c" the name is therefore empty, no
                // tag matches, and the "<" is copied as text.
                while (e < close && std::isalpha(static_cast<unsigned char>(s[e])))
                    ++e;
                const std::string_view name = s.substr(p, e - p);
                const bool bare = e == close;
                if (name == "color" && closing && bare) {
                    // The flush must come before the pop, since it takes its colour from the top
                    // of the stack; the push below waits for its flush for the same reason.
                    // "a<color=red>b<color=blue>c</color>d</color>e" gives "abcde" with red [1,
                    // 2), blue [2, 3) and red [3, 4).
                    flush();
                    if (!stack.empty()) stack.pop_back();
                    i = close + 1;
                    continue;
                }
                if (name == "color" && !closing && e < close && s[e] == '=') {
                    // A value that does not parse falls through to the copying code, which takes
                    // the "<" and then the rest of the tag as text.
                    if (auto colour = ParseColorValue(s.substr(e + 1, close - e - 1))) {
                        flush();
                        stack.push_back(*colour);
                        i = close + 1;
                        continue;
                    }
                }
                // Accepts "<b>", "</b>" and "<size=20>", but "<b x>" and "</size=20>" stay text.
                if (IsIgnoredTag(name) && (bare || (!closing && s[e] == '='))) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Copy one UTF-8 sequence whole, counting it as one code point.
        std::size_t n = 1;
        const auto lead = static_cast<unsigned char>(s[i]);
        if (lead >= 0xF0)
            n = 4;
        else if (lead >= 0xE0)
            n = 3;
        else if (lead >= 0xC0)
            n = 2;
        // A sequence cut off by the end of the input is shortened to the bytes that are left.
        n = std::min(n, s.size() - i);
        plainLength += DecodeUtf8(s.substr(i, n)).size();
        out.plain.append(s.substr(i, n));
        i += n;
    }
    // Closes the run of a colour that is still open at the end of the text.
    flush();
    return out;
}

}  // namespace engine
