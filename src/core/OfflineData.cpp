/*
 * Puts typed reads and writes on top of the engine's default preference store and holds no state
 * of its own. The typed getters answer an empty key with the caller's default before touching the
 * store. The setters ask Refused first and stop when it answers true.
 */
#include "src/core/OfflineData.h"

#include "engine/storage/Preferences.h"
#include "src/core/Logger.h"

namespace Zandor {
namespace {
engine::Preferences& Store() {
    return engine::Preferences::Default();
}

// Writes with an empty key are refused with the caller's message.
bool Refused(std::string_view key, const char* operation) {
    // False lets the setter go on; true means it must return without writing.
    if (!key.empty()) return false;
    Logger::Error(std::string("ZandorOfflineData - ") + operation + ": Key can't null", Logger::TAG);
    return true;
}
}  // namespace

bool OfflineData::ContainsKey(std::string_view key) {
    return Store().HasKey(key);
}

void OfflineData::ClearKey(std::string_view key) {
    Store().DeleteKey(key);
}

std::string OfflineData::GetString(std::string_view key, std::string_view defaultValue) {
    // The default is copied into an owned string, so the result does not depend on the caller's
    // view.
    if (key.empty()) return std::string(defaultValue);
    return Store().GetString(key, defaultValue);
}

void OfflineData::SetString(std::string_view key, std::string_view value) {
    if (Refused(key, "SetString")) return;
    Store().SetString(key, value);
}

float OfflineData::GetFloat(std::string_view key, float defaultValue) {
    if (key.empty()) return defaultValue;
    return Store().GetFloat(key, defaultValue);
}

void OfflineData::SetFloat(std::string_view key, float value) {
    if (Refused(key, "SetFloat")) return;
    Store().SetFloat(key, value);
}

int OfflineData::GetInt(std::string_view key, int defaultValue) {
    if (key.empty()) return defaultValue;
    return Store().GetInt(key, defaultValue);
}

void OfflineData::SetInt(std::string_view key, int value) {
    if (Refused(key, "SetInt")) return;
    Store().SetInt(key, value);
}

bool OfflineData::GetBool(std::string_view key, bool defaultValue) {
    if (key.empty()) return defaultValue;
    // The default travels as an integer too: with true, a missing key yields 1 and so true, while
    // a stored 2 yields false.
    return Store().GetInt(key, defaultValue ? 1 : 0) == 1;
}

void OfflineData::SetBool(std::string_view key, bool value) {
    if (Refused(key, "SetBool")) return;
    Store().SetInt(key, value ? 1 : 0);
}

}  // namespace Zandor
