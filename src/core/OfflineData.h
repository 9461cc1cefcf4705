#pragma once

#include <string>
#include <string_view>

namespace Zandor {

// The game's only door to the key-value preference store. Empty keys never reach the store: reads
// answer the caller's default and writes log an error and store nothing. Booleans are stored as
// the integers 1 and 0. Writes reach the disk when the application saves the store (at the latest
// on pause and quit); nothing here forces a write.
class OfflineData {
  public:
    static bool ContainsKey(std::string_view key);
    static void ClearKey(std::string_view key);

    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static void SetFloat(std::string_view key, float value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    // True exactly when the stored integer is 1; a missing key answers defaultValue.
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static void SetBool(std::string_view key, bool value);
};

}  // namespace Zandor
