#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Opening an address outside the program: a web page in the user's browser, or a store entry.
//
// Only web addresses leave the program. A store address "market://details?id=X..." is opened as
// the web page of the same store entry ("https://play.google.com/store/apps/details?id=X...");
// any other scheme (file:, a program path, javascript:, ...) and any address with spaces or
// control characters is refused and logged, since the addresses come from downloaded
// configuration. Without an opener installed (headless runs, tests) the address is logged.
class UrlOpener {
  public:
    // The address that would be handed to the browser, or nullopt when it is refused.
    static std::optional<std::string> BrowserAddress(std::string_view url);

    // Opens url (see above). Returns true when it was handed on (or, without an opener, logged).
    static bool Open(std::string_view url);

    // The window layer installs the desktop's opener; nullptr logs instead. The opener returns
    // false when the desktop could not open the address.
    static void SetOpener(std::function<bool(const std::string&)> opener);

    // The last address handed on or logged (tests).
    static std::string LastOpened();
};

}  // namespace engine
