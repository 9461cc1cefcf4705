#pragma once

// The one way JSON from outside the program comes in: text is parsed with caps on its size and
// nesting, and numbers are converted with their range checked. A fault is an error text for the
// caller to report, never an exception from the JSON library nor an undefined conversion (a
// double beyond a float, a float beyond an integer, 2^64 - 1 read as -1).
//
// Header-only for the number conversions, so that modules without a link to the engine core (the
// record readers) use the same rules.

#include <cmath>
#include <cstddef>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// Largest JSON text read from a file, and deepest nesting of arrays and objects in it.
inline constexpr std::size_t kMaxJsonTextBytes = std::size_t{16} << 20;
inline constexpr int kMaxJsonDepth = 256;

// Reads a whole data file: only a regular file (a FIFO or a device would block or never end) of
// at most maxBytes. False and *error ("cannot read 'FILE': why") otherwise.
bool ReadDataFile(const std::string& file, std::string& out, std::string* error,
                  std::size_t maxBytes = kMaxJsonTextBytes);
// ReadDataFile, then ParseJsonText.
std::optional<nlohmann::json> ReadJsonFile(const std::string& file, std::string* error);

// Parses text (named `file` in the error). nullopt and *error on malformed text, a number
// beyond a double (1e309), text over kMaxJsonTextBytes or nesting over kMaxJsonDepth.
std::optional<nlohmann::json> ParseJsonText(std::string_view text, const std::string& file,
                                            std::string* error);

enum class NumberFault { None, NotANumber, NotAnInteger, OutOfRange };
inline const char* NumberFaultText(NumberFault fault) {
    switch (fault) {
        case NumberFault::None:
            return "";
        case NumberFault::NotANumber:
            return "expected a number";
        case NumberFault::NotAnInteger:
            return "expected an integer";
        case NumberFault::OutOfRange:
            return "number out of range";
    }
    return "";
}

// j as the integer type I: integers, and floats with no fraction part ("10.0"), within I's range.
template <class I, class Json>
requires std::is_integral_v<I> &&(!std::is_same_v<I, bool>)NumberFault JsonToInteger(const Json& j, I& out) {
    using L = std::numeric_limits<I>;
    if (j.is_number_unsigned()) {
        const auto v = j.template get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(L::max())) return NumberFault::OutOfRange;
        out = static_cast<I>(v);
        return NumberFault::None;
    }
    if (j.is_number_integer()) {
        const auto v = j.template get<std::int64_t>();
        if constexpr (std::is_signed_v<I>) {
            if (v < static_cast<std::int64_t>(L::min()) || v > static_cast<std::int64_t>(L::max()))
                return NumberFault::OutOfRange;
        } else {
            if (v < 0 || static_cast<std::uint64_t>(v) > L::max()) return NumberFault::OutOfRange;
        }
        out = static_cast<I>(v);
        return NumberFault::None;
    }
    if (j.is_number_float()) {
        const double d = j.template get<double>();
        if (!std::isfinite(d)) return NumberFault::OutOfRange;
        if (std::trunc(d) != d) return NumberFault::NotAnInteger;
        // 2^digits is exact as a double, so the bounds hold for 64-bit types too.
        if (!(d >= static_cast<double>(L::min())) || !(d < std::ldexp(1.0, L::digits)))
            return NumberFault::OutOfRange;
        out = static_cast<I>(d);
        return NumberFault::None;
    }
    return NumberFault::NotAnInteger;
}

// j as a float or double. Texts up to half a step above the largest float still round to it
// ("3.4028235e38"); beyond that the number has no float.
template <class F, class Json>
requires std::is_floating_point_v<F> NumberFault JsonToFloat(const Json& j, F& out) {
    if (!j.is_number()) return NumberFault::NotANumber;
    const double d = j.template get<double>();
    if (!std::isfinite(d)) return NumberFault::OutOfRange;
    if constexpr (std::is_same_v<F, float>) {
        if (std::abs(d) >= 0x1.ffffffp127) return NumberFault::OutOfRange;
        constexpr double kLargest = std::numeric_limits<float>::max();
        out = std::abs(d) <= kLargest ? static_cast<float>(d)
              : d > 0                 ? std::numeric_limits<float>::max()
                                      : std::numeric_limits<float>::lowest();
    } else {
        out = static_cast<F>(d);
    }
    return NumberFault::None;
}

// For readers that report any fault of a whole section at once: j as T, or std::runtime_error.
template <class T, class Json>
T JsonNumber(const Json& j) {
    T out{};
    NumberFault fault;
    if constexpr (std::is_floating_point_v<T>)
        fault = JsonToFloat(j, out);
    else
        fault = JsonToInteger(j, out);
    if (fault != NumberFault::None) throw std::runtime_error(NumberFaultText(fault) + (": " + j.dump()));
    return out;
}

}  // namespace engine
