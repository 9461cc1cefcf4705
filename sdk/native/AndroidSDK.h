#pragma once

#include <string>
#include <string_view>

namespace sdk {

struct DesktopContext;

// The maker's device-facts plugin object, desktop edition.
class AndroidSDK {
  public:
    // The territory of the user's locale, upper case: the first of LC_ALL, LC_MESSAGES and LANG
    // that is set decides ("de_AT.UTF-8@euro" gives "AT"). Empty when none is set, for the "C" and
    // "POSIX" locales, and when the locale names no two-letter territory.
    std::string GetCountryCode(const DesktopContext& context) const;
    // The desktop has no advertising identifier: always empty, so the game makes its own.
    std::string GetAdvertisingId(const DesktopContext& context) const;

    // The territory part of one locale name, as above.
    static std::string CountryFromLocale(std::string_view locale);
};

}  // namespace sdk
