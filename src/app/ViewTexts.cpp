#include "src/app/ViewTexts.h"

#include <utility>

#include "engine/core/Callback.h"

namespace BoltfallGame::ViewTexts {

namespace {
engine::CallbackList& Listeners() {
    static engine::CallbackList listeners;
    return listeners;
}
}  // namespace

std::string Get(const std::string& id) {
    return id;
}

std::string Format(std::string format, const std::string& value) {
    for (std::size_t at = format.find("{0}"); at != std::string::npos;
         at = format.find("{0}", at + value.size()))
        format.replace(at, 3, value);
    return format;
}

std::uint64_t AddLanguageListener(std::function<void()> listener) {
    return Listeners().AddListener([call = std::move(listener)](const engine::CallArg&) { call(); });
}

void RemoveLanguageListener(std::uint64_t id) {
    Listeners().RemoveListener(id);
}

void NotifyLanguageChanged() {
    Listeners().Invoke();
}

}  // namespace BoltfallGame::ViewTexts
