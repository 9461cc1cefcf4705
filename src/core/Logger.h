#pragma once

#include <concepts>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace Zandor {

// The game's log. A written line is the caller's tag, the device's user id in brackets when one is
// known, and the message, run together: "[Zandor][u-42]Config loaded". Only Important and Error
// write; Info and Warning are kept for debugging builds and stay silent in this one.
class Logger {
  public:
    static constexpr const char* TAG = "[Zandor]";

    // Supplies the maker's user id of this device ("" while unknown). The device identity service
    // installs it once it exists; until then lines carry no user id.
    using UserIdSource = std::function<std::string()>;
    static void SetUserIdSource(UserIdSource source);

    template <class M>
    static void Info(const M& mess, std::string_view tag = TAG, const engine::GameObject* context = nullptr) {
        if (IsDebug()) Write(false, tag, ToText(mess), context);
    }
    template <class M>
    static void Warning(const M& mess, std::string_view tag = TAG,
                        const engine::GameObject* context = nullptr) {
        if (IsDebug()) Write(false, tag, ToText(mess), context);
    }
    template <class M>
    static void Important(const M& mess, std::string_view tag = TAG,
                          const engine::GameObject* context = nullptr) {
        Write(false, tag, ToText(mess), context);
    }
    template <class M>
    static void Error(const M& message, std::string_view tag = TAG,
                      const engine::GameObject* context = nullptr) {
        Write(true, tag, ToText(message), context);
    }

    // The line as written: tag, "[" + user id + "]" when the id is known, then the message.
    static std::string FormatLine(std::string_view tag, std::string_view message);

    // The text form of a message: strings as they are, anything else through its stream output.
    template <class M>
    static std::string ToText(const M& mess) {
        if constexpr (std::convertible_to<const M&, std::string_view>) {
            return std::string(std::string_view(mess));
        } else {
            std::ostringstream out;
            out << mess;
            return out.str();
        }
    }

  private:
    // Debug logging is compiled out of shipped builds; kept as a function so the silent levels
    // stay type-checked.
    static constexpr bool IsDebug() { return false; }
    static void Write(bool error, std::string_view tag, const std::string& message,
                      const engine::GameObject* context);
};

}  // namespace Zandor
