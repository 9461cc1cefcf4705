#pragma once

#include <functional>
#include <string>

namespace BoltfallGame::ViewTexts {

// The text of a localisation id in the current language; the id itself when it has none.
std::string Get(const std::string& id);
// "{0}" in format replaced by value.
std::string Format(std::string format, const std::string& value);

// Told after the language changed; returns an id for RemoveLanguageListener (0 is never one).
int AddLanguageListener(std::function<void()> listener);
void RemoveLanguageListener(int id);
void NotifyLanguageChanged();

}  // namespace BoltfallGame::ViewTexts
