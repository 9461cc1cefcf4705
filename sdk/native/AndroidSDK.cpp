/*
 * Derives a country code from the locale variables of the context's environment; the advertising
 * identifier is a constant empty string.
 */
#include "sdk/native/AndroidSDK.h"

#include "sdk/native/DesktopActivity.h"

namespace sdk {

std::string AndroidSDK::CountryFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return {};
    const auto underscore = name.find('_');
    if (underscore == std::string_view::npos) return {};
    // "de_AT.UTF-8@euro" has been cut to "de_AT" by now, leaving "AT"; "es_419" leaves "419",
    // which the length check rejects.
    const std::string_view territory = name.substr(underscore + 1);
    if (territory.size() != 2) return {};
    std::string code;
    for (char c : territory) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') return {};
        code += c;
    }
    return code;
}

std::string AndroidSDK::GetCountryCode(const DesktopContext& context) const {
    // The POSIX order of precedence for the messages category.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string value = context.Env(variable);
        // The first non-empty variable settles it even without a territory: LC_ALL=C with
        // LANG=de_AT gives an empty code.
        if (!value.empty()) return CountryFromLocale(value);
    }
    return {};
}

std::string AndroidSDK::GetAdvertisingId(const DesktopContext&) const {
    return {};
}

}  // namespace sdk
