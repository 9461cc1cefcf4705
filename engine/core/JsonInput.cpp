/*
 * Loads a data file into memory and parses text into a JSON document, reporting failure through
 * the return value and an optional error string. ReadJsonFile chains the two steps, so type and
 * size are checked before any text reaches the parser. Text can also enter directly at
 * ParseJsonText, which therefore checks the size itself.
 */
#include "engine/core/JsonInput.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine {
namespace fs = std::filesystem;

bool ReadDataFile(const std::string& file, std::string& out, std::string* error, std::size_t maxBytes) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "cannot read '" + file + "': " + why;
        return false;
    };
    // The error_code overloads report a missing or unreadable path here instead of throwing.
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    if (ec) return fail(ec.message());
    if (!fs::is_regular_file(st)) return fail("not a regular file");
    const auto size = fs::file_size(file, ec);
    if (ec) return fail(ec.message());
    if (size > maxBytes) return fail("larger than " + std::to_string(maxBytes) + " bytes");
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail(std::strerror(errno));
    // Exactly the measured size: a file that grows meanwhile cannot push past the cap.
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // A file that shrank after it was measured gives fewer bytes and fails; out is assigned only
    // after this check, so it keeps its old content on failure.
    if (in.bad() || in.gcount() != static_cast<std::streamsize>(size)) return fail("read error");
    out = std::move(text);
    return true;
}

std::optional<nlohmann::json> ReadJsonFile(const std::string& file, std::string* error) {
    std::string text;
    if (!ReadDataFile(file, text, error)) return std::nullopt;
    return ParseJsonText(text, file, error);
}

std::optional<nlohmann::json> ParseJsonText(std::string_view text, const std::string& file,
                                            std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<nlohmann::json> {
        if (error) *error = file + ": " + why;
        return std::nullopt;
    };
    if (text.size() > kMaxJsonTextBytes)
        return fail("larger than " + std::to_string(kMaxJsonTextBytes >> 20) + " MB");
    // A value nested too deeply is dropped as it is met (never built), and the whole text refused.
    bool tooDeep = false;
    // Returning false only makes the parser discard that value and carry on, which would leave a
    // document with parts missing; tooDeep remembers this so that the result is refused after
    // parsing.
    auto depthCheck = [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth <= kMaxJsonDepth) return true;
        tooDeep = true;
        return false;
    };
    try {
        nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), depthCheck);
        if (tooDeep) return fail("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        return doc;
    } catch (const nlohmann::json::exception& e) {
        // Parse errors and numbers beyond a double ("1e309") alike.
        return fail(std::string("bad JSON: ") + e.what());
    }
}

}  // namespace engine
