/*
 * Fills placeholders in view texts and keeps the language-change listeners, called in the order
 * they were added.
 */
#include "src/app/ViewTexts.h"

#include <utility>
#include <vector>

namespace BoltfallGame::ViewTexts {

namespace {
struct Listener {
    int id;
    std::function<void()> call;
};
std::vector<Listener>& Listeners() {
    static std::vector<Listener> listeners;
    return listeners;
}
int nextId = 1;
}  // namespace

std::string Get(const std::string& id) {
    return id;
}

std::string Format(std::string format, const std::string& value) {
    // The search resumes behind the inserted text, so a value that itself contains "{0}" is not
    // expanded again and the loop ends.
    for (std::size_t at = format.find("{0}"); at != std::string::npos;
         at = format.find("{0}", at + value.size()))
        format.replace(at, 3, value);
    return format;
}

int AddLanguageListener(std::function<void()> listener) {
    Listeners().push_back(Listener{nextId, std::move(listener)});
    return nextId++;
}

void RemoveLanguageListener(int id) {
    std::erase_if(Listeners(), [id](const Listener& l) { return l.id == id; });
}

void NotifyLanguageChanged() {
    // The copy lets a listener add or remove listeners while the round runs.
    const std::vector<Listener> copy = Listeners();
    for (const Listener& l : copy)
        if (l.call) l.call();
}

}  // namespace BoltfallGame::ViewTexts
