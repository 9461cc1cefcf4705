/*
 * Parses a request body into JSON under size and depth limits, then copies its fields into typed
 * variables. Field calls can be chained: the first failure stores its reason, and later calls then
 * do nothing, so the caller needs to check only once at the end. A variable is written only when
 * its field is present and valid, so defaults set beforehand survive.
 */
#include "server/JsonInput.h"

#include <cmath>
#include <limits>

namespace BoltfallServer {

namespace {

// Not derived from std::exception, so it can be told apart from the parser's own errors.
struct TooDeep {};

}  // namespace

std::optional<Json> ParseJson(std::string_view text, const JsonLimits& limits, std::string& reason) {
    if (text.size() > limits.maxBytes) {
        reason = "body larger than " + std::to_string(limits.maxBytes) + " bytes";
        return std::nullopt;
    }
    // The parser reports the depth of every value as it goes; throwing from the callback stops
    // it before a deeply nested text costs anything.
    const int maxDepth = limits.maxDepth;
    // The outermost value has depth 0. With maxDepth 2, [[1]] passes because the 1 is at depth 2,
    // while [[[1]]] puts it at 3 and stops the parse. Returning true keeps the value.
    auto guard = [maxDepth](int depth, Json::parse_event_t, Json&) {
        if (depth > maxDepth) throw TooDeep{};
        return true;
    };
    try {
        Json value = Json::parse(text.begin(), text.end(), guard);
        return value;
    } catch (const TooDeep&) {
        reason = "JSON nested deeper than " + std::to_string(limits.maxDepth) + " levels";
    } catch (const Json::exception& e) {
        // Must stand before the std::exception handler, which would also catch this type.
        reason = std::string("malformed JSON: ") + e.what();
    } catch (const std::exception& e) {
        reason = std::string("unreadable JSON: ") + e.what();
    }
    return std::nullopt;
}

FieldReader::FieldReader(const Json& object, std::string context, std::string& reason)
    : object_(object), context_(std::move(context)), reason_(reason) {
    if (!object_.is_object())
        Fail((context_.empty() ? std::string("body") : context_) + " must be a JSON object");
}

// Context "a" and key "b" give "a.b"; without a context the key stands alone.
std::string FieldReader::Name(const char* key) const {
    return context_.empty() ? key : context_ + "." + key;
}

void FieldReader::Fail(const std::string& why) {
    // Keeps the first reason, as later failures may only follow from it.
    if (!ok_) return;
    ok_ = false;
    reason_ = why;
}

const Json* FieldReader::Find(const char* key, bool required) {
    if (!ok_) return nullptr;
    auto it = object_.find(key);
    // An explicit null counts as absent: an error for a required field, otherwise no change to the
    // variable.
    if (it == object_.end() || it->is_null()) {
        if (required) Fail(Name(key) + " is required");
        return nullptr;
    }
    return &*it;
}

// Length is counted in bytes, not characters, and maxLength itself is allowed. An empty string
// fails only when the field is required.
FieldReader& FieldReader::String(const char* key, std::string& out, bool required, std::size_t maxLength) {
    const Json* v = Find(key, required);
    if (v == nullptr) return *this;
    if (!v->is_string()) {
        Fail(Name(key) + " must be a string");
        return *this;
    }
    const auto& s = v->get_ref<const std::string&>();
    if (s.size() > maxLength) {
        Fail(Name(key) + " is longer than " + std::to_string(maxLength) + " bytes");
    } else if (required && s.empty()) {
        Fail(Name(key) + " must not be empty");
    } else {
        out = s;
    }
    return *this;
}

FieldReader& FieldReader::Int64(const char* key, std::int64_t& out, bool required) {
    const Json* v = Find(key, required);
    if (v == nullptr) return *this;
    // Tested first because is_number_integer is also true for unsigned values, and
    // 9223372036854775808 would turn negative in the conversion. A number written as 1.0 is a
    // float and is refused.
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            Fail(Name(key) + " is out of range");
        } else {
            out = static_cast<std::int64_t>(u);
        }
    } else if (v->is_number_integer()) {
        out = v->get<std::int64_t>();
    } else {
        Fail(Name(key) + " must be a whole number");
    }
    return *this;
}

FieldReader& FieldReader::Int32(const char* key, std::int32_t& out, bool required) {
    // Starts from the current value, so an absent optional field writes the same number back.
    std::int64_t wide = out;
    Int64(key, wide, required);
    if (!ok_) return *this;
    if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max()) {
        Fail(Name(key) + " is out of range");
    } else {
        out = static_cast<std::int32_t>(wide);
    }
    return *this;
}

// Whole numbers are accepted too and converted to double.
FieldReader& FieldReader::Number(const char* key, double& out, bool required) {
    const Json* v = Find(key, required);
    if (v == nullptr) return *this;
    if (!v->is_number()) {
        Fail(Name(key) + " must be a number");
        return *this;
    }
    const double d = v->get<double>();
    if (!std::isfinite(d)) {
        Fail(Name(key) + " must be finite");
    } else {
        out = d;
    }
    return *this;
}

FieldReader& FieldReader::Bool(const char* key, bool& out, bool required) {
    const Json* v = Find(key, required);
    if (v == nullptr) return *this;
    if (!v->is_boolean()) {
        Fail(Name(key) + " must be true or false");
    } else {
        out = v->get<bool>();
    }
    return *this;
}

// The field is required even when minCount is 0, and both bounds are inclusive. Null means a
// failure has been recorded; the entries themselves are not checked here.
const Json* FieldReader::Array(const char* key, std::size_t minCount, std::size_t maxCount) {
    const Json* v = Find(key, true);
    if (v == nullptr) return nullptr;
    if (!v->is_array()) {
        Fail(Name(key) + " must be an array");
        return nullptr;
    }
    if (v->size() < minCount || v->size() > maxCount) {
        Fail(Name(key) + " must hold " + std::to_string(minCount) + " to " + std::to_string(maxCount) +
             " entries");
        return nullptr;
    }
    return v;
}

}  // namespace BoltfallServer
