#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace BoltfallServer {

using Json = nlohmann::ordered_json;

// The one way text from outside (request bodies, the served data files) becomes JSON here: the
// size is capped before parsing, nesting is capped while parsing, and every failure of the parser
// (syntax, number range, depth) becomes a reason instead of an exception.
struct JsonLimits {
    std::size_t maxBytes = 64 * 1024;
    int maxDepth = 8;
};

std::optional<Json> ParseJson(std::string_view text, const JsonLimits& limits, std::string& reason);

// Reads typed fields out of one JSON object, stopping at the first problem. Every read names its
// key in the reason ("subMessages[2].timeInMs must be a whole number"), so that a client's
// developer can see what was wrong. Absent and null strings read as "" (the client's serialiser
// writes absent values as empty strings), unless the field is required.
class FieldReader {
  public:
    static constexpr std::size_t MAX_STRING = 512;

    FieldReader(const Json& object, std::string context, std::string& reason);

    bool ok() const { return ok_; }

    // A string of at most maxLength bytes; `required` also rejects the empty string.
    FieldReader& String(const char* key, std::string& out, bool required = false,
                        std::size_t maxLength = MAX_STRING);
    FieldReader& Int64(const char* key, std::int64_t& out, bool required = false);
    FieldReader& Int32(const char* key, std::int32_t& out, bool required = false);
    FieldReader& Number(const char* key, double& out, bool required = false);
    FieldReader& Bool(const char* key, bool& out, bool required = false);
    // The array under `key`, or null after a failure.
    const Json* Array(const char* key, std::size_t minCount, std::size_t maxCount);

    // Records a failure of the caller's own check.
    void Fail(const std::string& why);

  private:
    const Json* Find(const char* key, bool required);
    std::string Name(const char* key) const;

    const Json& object_;
    std::string context_;
    std::string& reason_;
    bool ok_ = true;
};

}  // namespace BoltfallServer
