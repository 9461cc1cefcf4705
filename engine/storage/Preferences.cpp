/*
 * Keeps typed key-value settings in memory and mirrors them to a small SQLite file. The
 * constructor opens the file and loads every usable row; gets and sets then touch only the map,
 * while changed keys are noted until Save() writes them in one transaction. A file that is damaged
 * or has the wrong table is renamed and replaced by an empty one; one that is merely busy or
 * unwritable is left alone. In that case db_ is null, the settings still work in memory, and
 * Save() fails with its changes pending.
 */
#include "engine/storage/Preferences.h"

#include <sqlite3.h>

#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/Paths.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Stored type tags. The tag is kept beside the value so that a float that happens to be integral
// still reads back as a float (and a get of the wrong type answers the default).
enum StoredType : int { kInt = 0, kFloat = 1, kString = 2 };

// Prepared statement that finalises itself.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    // Finalising a null statement does nothing, so a failed prepare needs no special case.
    ~Statement() { sqlite3_finalize(stmt_); }
    // A copy would finalise the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return rc_ == SQLITE_OK && stmt_; }
    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

std::unique_ptr<Preferences> g_default;

bool IsDamaged(int rc) {
    // For example, the extended code 267 is 256 + 11, and 267 & 0xff leaves 11, which is
    // SQLITE_CORRUPT.
    rc &= 0xff;  // primary code of an extended one
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

}  // namespace

Preferences::Preferences(std::string file) : file_(std::move(file)) {
    if (file_.empty()) {
        Log::Error("Preferences: no file for the preference store; changes are kept in memory only");
        return;
    }
    if (Open() && !Load()) {
        // Load() has set the damaged file aside and opened a fresh one, or failed for good.
        values_.clear();
    }
}

Preferences::~Preferences() {
    // Must come before Close(), because saving needs the open handle. A failure here is only
    // logged and the pending changes are lost with the object.
    if (HasUnsavedChanges()) Save();
    Close();
}

// Follows the persistent data folder: once that changes, the next call destroys the old store and
// opens another, so a reference must not be held across such a change. With no folder the name is
// empty and the store lives in memory.
Preferences& Preferences::Default() {
    const std::string folder = Paths::PersistentDataPath();
    const std::string file = folder.empty() ? std::string() : (fs::path(folder) / kFileName).string();
    if (!g_default || g_default->file() != file) {
        g_default.reset();  // saves the store of the previous folder
        g_default = std::make_unique<Preferences>(file);
    }
    return *g_default;
}

// Unlike Default(), never creates or switches a store; null when none is open.
Preferences* Preferences::DefaultIfOpen() {
    return g_default.get();
}

void Preferences::CloseDefault() {
    g_default.reset();
}

bool Preferences::Exec(const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        // SQLite allocates the message, so it is copied into the log line and then released with
        // SQLite's own function.
        Log::Error(std::string("Preferences: '") + sql + "' failed on '" + file_ +
                   "': " + (message ? message : sqlite3_errstr(rc)));
        sqlite3_free(message);
        return false;
    }
    return true;
}

// True means that db_ is open on a table of the wanted shape, possibly a fresh empty one that
// replaced the old file.
bool Preferences::Open() {
    std::error_code ec;
    const fs::path parent = fs::path(file_).parent_path();
    // The error code is not examined: if the folder could not be made, the open below fails and
    // reports it.
    if (!parent.empty()) fs::create_directories(parent, ec);
    // SQLite usually hands back a handle even when opening fails. It carries the message and still
    // has to be closed. Opening does not yet read the file's content, so a file that is no
    // database shows up only at the statements below.
    const int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        Log::Error("Preferences: cannot open '" + file_ +
                   "': " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)));
        Close();
        return false;
    }
    // Lets a statement wait up to two seconds for another connection's lock before it reports the
    // store as busy.
    sqlite3_busy_timeout(db_, 2000);
    // WAL with full syncs: a commit is atomic and durable, and a writer killed mid-commit leaves
    // a log that the next open rolls back or completes.
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=FULL") ||
        !Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
              "value)")) {
        if (IsDamaged(sqlite3_errcode(db_))) {
            // The message belongs to the handle that SetAside() closes; the conversion to
            // std::string copies it first.
            SetAside(sqlite3_errmsg(db_));
            return db_ != nullptr;
        }
        // Busy or unwritable: leave the file alone and keep changes in memory.
        Close();
        return false;
    }
    // A table of another shape (another program's, an older layout) would fail every read and
    // save for ever: it is set aside like a damaged file.
    if (const std::string why = ShapeFault(); !why.empty()) {
        SetAside(why);
        return db_ != nullptr;
    }
    return true;
}

// Empty when the table is (key TEXT PRIMARY KEY, type INTEGER, value), as the reads and the
// replacing writes need it; otherwise what is wrong.
std::string Preferences::ShapeFault() {
    Statement st(db_, "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid");
    if (!st.ok()) return std::string("its table cannot be inspected: ") + sqlite3_errmsg(db_);
    struct Column {
        const char* name;
        const char* type;
        int pk;
    };
    // The value column has no declared type, so SQLite keeps each value in the storage class it
    // was written with, which Load() compares with the tag.
    static const Column kWanted[] = {{"key", "TEXT", 1}, {"type", "INTEGER", 0}, {"value", "", 0}};
    std::size_t n = 0;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        auto text = [&](int i) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), i));
            return std::string(t ? t : "");
        };
        // Rows arrive in column order and are compared by position; the count test comes first, so
        // a fourth column never indexes past the array.
        if (n >= std::size(kWanted) || text(0) != kWanted[n].name || text(1) != kWanted[n].type ||
            sqlite3_column_int(st.get(), 2) != kWanted[n].pk)
            return "its table 'prefs' has another shape";
        ++n;
    }
    if (rc != SQLITE_DONE) return std::string("its table cannot be inspected: ") + sqlite3_errmsg(db_);
    // Catches a table with too few columns, which ends the loop without any mismatch.
    if (n != std::size(kWanted)) return "its table 'prefs' has another shape";
    return {};
}

void Preferences::Close() {
    // Load() can get here while its statement is still alive. This form of close accepts that and
    // frees the connection once the statement is finalised.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// A file that is not a readable store (another program's file, a damaged disk) would otherwise
// make every later save fail: keep it for inspection under another name and start afresh.
void Preferences::SetAside(const std::string& why) {
    // The connection has to let go of the file before it is renamed and its name is used again.
    Close();
    const std::string aside = file_ + ".unreadable";
    std::error_code ec;
    fs::rename(file_, aside, ec);
    // These side files belong to the old database; left behind, they would be paired with the new
    // file of the same name.
    fs::remove(file_ + "-wal", ec);
    fs::remove(file_ + "-shm", ec);
    Log::Error("Preferences: '" + file_ + "' is not a usable preference store (" + why + "); moved to '" +
               aside + "' and starting empty");
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        Log::Error("Preferences: cannot create '" + file_ +
                   "': " + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
        Close();
        return;
    }
    sqlite3_busy_timeout(db_, 2000);
    // Without IF NOT EXISTS, a prefs table that is still there makes this fail and the store
    // close, leaving db_ null for the callers to test.
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=FULL") ||
        !Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"))
        Close();
}

// False means that nothing was loaded, not that the store is closed: after SetAside() db_ may be
// open on a fresh file.
bool Preferences::Load() {
    Statement st(db_, "SELECT key, type, value FROM prefs");
    if (!st.ok()) {
        Log::Error("Preferences: cannot read '" + file_ + "': " + sqlite3_errmsg(db_));
        if (IsDamaged(sqlite3_errcode(db_)))
            SetAside(sqlite3_errmsg(db_));
        else
            Close();
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        // Pointer and byte count are read together, so a key containing a NUL survives. An empty
        // key can come back as a null pointer, hence the fallback.
        const auto* k = static_cast<const char*>(sqlite3_column_blob(st.get(), 0));
        std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(st.get(), 0)));
        const int type = sqlite3_column_int(st.get(), 1);
        const int storage = sqlite3_column_type(st.get(), 2);
        if (type == kInt && storage == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(st.get(), 2);
            // SQLite integers have 64 bits: 2147483648 is one too large and is skipped. A skipped
            // row stays in the table until its key is written again or everything is deleted.
            if (v < std::numeric_limits<std::int32_t>::min() ||
                v > std::numeric_limits<std::int32_t>::max()) {
                Log::Error("Preferences: value of '" + key + "' is out of the int range; ignored");
                continue;
            }
            // Goes straight into the map, because Set() would mark every loaded entry as unsaved.
            values_[key] = static_cast<std::int32_t>(v);
        } else if (type == kFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            // An integer under the float tag is accepted too, so a stored 3 reads back as 3.0.
            values_[key] = static_cast<float>(sqlite3_column_double(st.get(), 2));
        } else if (type == kFloat && storage == SQLITE_NULL) {
            values_[key] = std::numeric_limits<float>::quiet_NaN();  // SQLite stores NaN as NULL
        } else if (type == kString && storage == SQLITE_TEXT) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 2));
            values_[key] =
                std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(st.get(), 2)));
        } else {
            Log::Error("Preferences: entry '" + key + "' has an unknown type; ignored");
        }
    }
    if (rc != SQLITE_DONE) {
        const std::string why = sqlite3_errmsg(db_);
        Log::Error("Preferences: cannot read '" + file_ + "': " + why);
        // A read that breaks off halfway keeps nothing, so callers do not see a random part of the
        // settings.
        values_.clear();
        if (IsDamaged(rc))
            SetAside(why);
        else
            Close();
        return false;
    }
    return true;
}

std::optional<Preferences::Value> Preferences::Get(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // Null when the key holds another type; nothing is converted. After SetFloat("x", 3),
    // GetInt("x", 7) returns 7.
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

void Preferences::Set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    // After DeleteAll() the next save writes the whole map, so single keys need no tracking.
    // Otherwise a key is marked even if its value is unchanged.
    if (!clearAll_) dirty_.emplace(key);
}

void Preferences::SetInt(std::string_view key, std::int32_t value) {
    Set(key, value);
}
void Preferences::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void Preferences::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

bool Preferences::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Preferences::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    // The key is now marked but absent from the map, which is how Save() recognises a row to
    // delete.
    if (!clearAll_) dirty_.emplace(key);
}

void Preferences::DeleteAll() {
    values_.clear();
    dirty_.clear();
    clearAll_ = true;  // the next save empties the table and writes whatever was set since
}

bool Preferences::Save() {
    if (!HasUnsavedChanges()) return true;
    if (!db_) {
        Log::Error("Preferences: cannot save: the store '" + file_ + "' is not open");
        return false;
    }
    // Takes the write lock at once, so a competing writer is met here, before anything has changed
    // and with nothing to roll back.
    if (!Exec("BEGIN IMMEDIATE")) return false;
    Statement put(db_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)");
    Statement del(db_, "DELETE FROM prefs WHERE key = ?1");
    bool ok = put.ok() && del.ok();
    // A null value means delete the row. Both statements are prepared once and reused for every
    // key.
    auto write = [&](const std::string& key, const Value* value) {
        sqlite3_stmt* s = value ? put.get() : del.get();
        // A statement that has run must be reset before it accepts new bindings.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        // SQLITE_STATIC makes no copy: the text lies in the map or the set of changed keys, and
        // neither changes before the step below is done.
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            if (const auto* i = std::get_if<std::int32_t>(value)) {
                sqlite3_bind_int(s, 2, kInt);
                sqlite3_bind_int(s, 3, *i);
            } else if (const auto* f = std::get_if<float>(value)) {
                sqlite3_bind_int(s, 2, kFloat);
                // Every float fits a double exactly, so narrowing it in Load() restores the same
                // value. A NaN is stored as NULL, which Load() turns back.
                sqlite3_bind_double(s, 3, static_cast<double>(*f));
            } else {
                const auto& str = std::get<std::string>(*value);
                sqlite3_bind_int(s, 2, kString);
                sqlite3_bind_text(s, 3, str.data(), static_cast<int>(str.size()), SQLITE_STATIC);
            }
        }
        return sqlite3_step(s) == SQLITE_DONE;
    };
    if (ok && clearAll_) {
        // Emptying and refilling share the transaction, so a failure in between brings the old
        // rows back.
        ok = Exec("DELETE FROM prefs");
        for (auto it = values_.begin(); ok && it != values_.end(); ++it)
            ok = write(it->first, &it->second);
    } else {
        for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
            auto v = values_.find(*it);
            // Setting a new key and deleting it before the save ends up here as a single DELETE,
            // which succeeds even if no such row exists.
            ok = write(*it, v == values_.end() ? nullptr : &v->second);
        }
    }
    if (ok) ok = Exec("COMMIT");
    if (!ok) {
        // The message is read before the rollback, which would overwrite it.
        Log::Error("Preferences: saving '" + file_ + "' failed: " + sqlite3_errmsg(db_) +
                   "; the changes stay pending");
        // Called directly and with its result ignored, because SQLite may already have ended the
        // transaction itself, and Exec() would log that as another error.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    // Forgotten only after the commit, so a failed save is repeated in full by the next one.
    dirty_.clear();
    clearAll_ = false;
    return true;
}

}  // namespace engine
