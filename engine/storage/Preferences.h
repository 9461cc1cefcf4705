#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace engine {

// The key-value preference store: keys map to a 32-bit int, a 32-bit float or a string.
//
// Reads and writes work on an in-memory copy; changes reach the file only on Save(), which the
// application calls (through PreferencesAutoSave) at the latest when it is paused or quits. The
// file is an SQLite database and Save() writes every pending change in one transaction, so a
// crash or a kill at any moment leaves either the previous or the new set of values on disk.
//
// Main thread only.
class Preferences {
  public:
    using Value = std::variant<std::int32_t, float, std::string>;

    // Opens (or creates) the store in `file`. When the file cannot be opened the store still works
    // in memory and every failed write is logged.
    explicit Preferences(std::string file);
    ~Preferences();  // saves pending changes
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // The game's store: "preferences.db" in the persistent data folder. Opened on first use and
    // reopened (after saving the old one) when the persistent data folder has changed since.
    static Preferences& Default();
    // The game's store if it has been opened, else nullptr (never opens it).
    static Preferences* DefaultIfOpen();
    // Saves and closes the game's store, if open (shutdown, tests).
    static void CloseDefault();
    static constexpr const char* kFileName = "preferences.db";

    // A get answers `defaultValue` when the key is missing or holds another type.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    std::optional<Value> Get(std::string_view key) const;

    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes pending changes now. False (error logged, changes kept pending) when it fails.
    bool Save();
    bool HasUnsavedChanges() const { return clearAll_ || !dirty_.empty(); }
    bool IsOpen() const { return db_ != nullptr; }
    const std::string& file() const { return file_; }

  private:
    void Set(std::string_view key, Value value);
    bool Open();
    bool Load();
    void Close();
    bool Exec(const char* sql);
    std::string ShapeFault();
    void SetAside(const std::string& why);

    std::string file_;
    sqlite3* db_ = nullptr;
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;  // keys changed or deleted since the last save
    bool clearAll_ = false;                     // DeleteAll since the last save
};

}  // namespace engine
