#pragma once

// Records as JSON, through their Reflect declarations.
//  - Keys are the declared field names in declaration order (base class first, as Reflect lists
//    them); only declared fields are written.
//  - Numbers, bools, strings, enums as integers, nested records as objects, vectors as arrays.
//  - A float is written as the shortest decimal text that reads back as the same float (0.1f gives
//    0.1, not 0.10000000149011612); NaN and infinities, which JSON cannot hold, are written as null.
//  - A null string (an empty std::optional<std::string>) is written as "" unless the options ask
//    for null; an empty std::optional of a vector is written as null; records are never null in C++.
//  - Reading starts from the record as given (its defaults), overwrites the fields whose keys are
//    present, keeps the others, ignores unknown keys. JSON null leaves a string empty (or null), a
//    record at its defaults, a vector empty and an optional vector null. Malformed text and values
//    of the wrong kind throw RecordError naming the key.
//  - A top-level array is not a record: wrap it in a record with one vector field.

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/JsonInput.h"
#include "engine/core/Reflect.h"
#include "engine/records/RecordError.h"

namespace engine {

struct JsonOptions {
    // Write null strings as "" (the usual form); false writes JSON null so that a reader can tell
    // null from "".
    bool nullStringsAsEmpty = true;
};

namespace json_detail {

using Json = nlohmann::ordered_json;

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};
template <class T>
struct IsOptionalVector : std::false_type {};
template <class E, class A>
struct IsOptionalVector<std::optional<std::vector<E, A>>> : std::true_type {};

// The double nearest to the shortest decimal form of f, so that the JSON writer (which prints the
// shortest form of a double) prints the float's own shortest form.
double FloatForJson(float f);

[[noreturn]] void Fail(const std::string& path, std::string_view what);

template <class F>
Json ToJsonValue(const F& f, const JsonOptions& options);

struct WriteVisitor {
    Json& out;
    const JsonOptions& options;
    template <class F>
    void operator()(const char* name, F& f) {
        out[name] = ToJsonValue(f, options);
    }
};

template <class F>
Json ToJsonValue(const F& f, const JsonOptions& options) {
    if constexpr (std::is_same_v<F, bool>) {
        return f;
    } else if constexpr (std::is_enum_v<F>) {
        return static_cast<std::underlying_type_t<F>>(f);
    } else if constexpr (std::is_same_v<F, float>) {
        if (!std::isfinite(f)) return nullptr;
        return FloatForJson(f);
    } else if constexpr (std::is_floating_point_v<F>) {
        if (!std::isfinite(f)) return nullptr;
        return static_cast<double>(f);
    } else if constexpr (std::is_integral_v<F>) {
        return f;
    } else if constexpr (std::is_same_v<F, std::string>) {
        return f;
    } else if constexpr (std::is_same_v<F, std::optional<std::string>>) {
        if (f) return *f;
        if (options.nullStringsAsEmpty) return "";
        return nullptr;
    } else if constexpr (Reflected<F>) {
        Json out = Json::object();
        WriteVisitor v{out, options};
        const_cast<F&>(f).Reflect(v);  // Reflect is non-const; the visitor only reads
        return out;
    } else if constexpr (IsVector<F>::value) {
        Json out = Json::array();
        for (const auto& e : f)
            out.push_back(ToJsonValue(e, options));
        return out;
    } else if constexpr (IsOptionalVector<F>::value) {
        if (!f) return nullptr;
        return ToJsonValue(*f, options);
    } else {
        static_assert(sizeof(F) == 0, "this field type has no JSON form");
    }
}

template <class F>
void FromJsonValue(const Json& j, F& f, const std::string& path);

struct ReadVisitor {
    const Json& in;
    const std::string& path;
    template <class F>
    void operator()(const char* name, F& f) {
        auto it = in.find(name);
        if (it == in.end()) return;  // missing keys keep their defaults
        FromJsonValue(*it, f, path.empty() ? std::string(name) : path + "." + name);
    }
};

template <class I>
I ReadInteger(const Json& j, const std::string& path) {
    I out{};
    if (const NumberFault fault = JsonToInteger(j, out); fault != NumberFault::None)
        Fail(path, NumberFaultText(fault));
    return out;
}

template <class F>
void FromJsonValue(const Json& j, F& f, const std::string& path) {
    if constexpr (std::is_same_v<F, bool>) {
        if (!j.is_boolean()) Fail(path, "expected true or false");
        f = j.get<bool>();
    } else if constexpr (std::is_enum_v<F>) {
        f = static_cast<F>(ReadInteger<std::underlying_type_t<F>>(j, path));
    } else if constexpr (std::is_floating_point_v<F>) {
        if (j.is_null()) return;  // the form of NaN and infinities: keep the default
        if (const NumberFault fault = JsonToFloat(j, f); fault != NumberFault::None)
            Fail(path, NumberFaultText(fault));
    } else if constexpr (std::is_integral_v<F>) {
        f = ReadInteger<F>(j, path);
    } else if constexpr (std::is_same_v<F, std::string>) {
        if (j.is_null()) {
            f.clear();
            return;
        }
        if (!j.is_string()) Fail(path, "expected a string");
        f = j.get<std::string>();
    } else if constexpr (std::is_same_v<F, std::optional<std::string>>) {
        if (j.is_null()) {
            f.reset();
            return;
        }
        if (!j.is_string()) Fail(path, "expected a string");
        f = j.get<std::string>();
    } else if constexpr (Reflected<F>) {
        if (j.is_null()) {
            f = F{};
            return;
        }
        if (!j.is_object()) Fail(path, "expected an object");
        ReadVisitor v{j, path};
        f.Reflect(v);
    } else if constexpr (IsOptionalVector<F>::value) {
        if (j.is_null()) {
            f.reset();
            return;
        }
        FromJsonValue(j, f.emplace(), path);
    } else if constexpr (IsVector<F>::value) {
        f.clear();
        if (j.is_null()) return;
        if (!j.is_array()) Fail(path, "expected an array");
        f.reserve(j.size());
        std::size_t i = 0;
        for (const auto& e : j) {
            auto& item = f.emplace_back();
            FromJsonValue(e, item, path + "[" + std::to_string(i++) + "]");
        }
    } else {
        static_assert(sizeof(F) == 0, "this field type has no JSON form");
    }
}

Json Parse(std::string_view text);

}  // namespace json_detail

class JsonRecord {
  public:
    using Json = json_detail::Json;

    template <Reflected T>
    static Json ToJson(const T& record, const JsonOptions& options = {}) {
        return json_detail::ToJsonValue(record, options);
    }

    template <Reflected T>
    static std::string ToText(const T& record, const JsonOptions& options = {}, int indent = -1) {
        return ToJson(record, options).dump(indent);
    }

    // Overwrites the fields of `record` whose keys `json` holds.
    template <Reflected T>
    static void FromJson(const Json& json, T& record) {
        if (!json.is_object()) json_detail::Fail("", "expected a JSON object");
        json_detail::FromJsonValue(json, record, "");
    }

    template <Reflected T>
    static void FromText(std::string_view text, T& record) {
        FromJson(json_detail::Parse(text), record);
    }

    template <Reflected T>
    static T FromText(std::string_view text) {
        T record{};
        FromText(text, record);
        return record;
    }

    // Parses JSON text; malformed text throws RecordError.
    static Json Parse(std::string_view text) { return json_detail::Parse(text); }
};

}  // namespace engine
