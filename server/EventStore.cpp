/*
 * Turns the server's records into rows of an SQLite file and reads them back as lists and counts.
 * Calls that store data take the writer connection's mutex and calls that list or count take the
 * reader's, so a long count holds up neither a batch nor a sign-in. Statements come from a cache
 * kept with each connection and may be used only while that connection's mutex is held. Event
 * batches pass through a queue first, where one waiting caller writes for several. Open must
 * succeed before anything else, since it creates the tables and starts the checkpoint thread that
 * the destructor stops.
 */
#include "server/EventStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>

namespace BoltfallServer {

namespace {

// Version 1 of the schema. A database of a newer version is refused rather than misread.
constexpr int SCHEMA_VERSION = 1;

// Runs at every start and changes nothing where the tables exist, so an edited column here does
// not reach an existing file. The UNIQUE keys of events and impressions are what INSERT OR IGNORE
// tests to drop repeats. Their columns are NOT NULL because SQLite treats two NULLs as different,
// which would let a repeat through.
constexpr const char* SCHEMA = R"sql(
CREATE TABLE IF NOT EXISTS players (
  zd_uid TEXT PRIMARY KEY,
  advertising_id TEXT NOT NULL, developer_device_id TEXT NOT NULL, bundle_id TEXT NOT NULL,
  platform TEXT NOT NULL, country TEXT NOT NULL, device TEXT NOT NULL, os_version TEXT NOT NULL,
  first_seen_ms INTEGER NOT NULL, last_seen_ms INTEGER NOT NULL, auth_count INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS batches (
  id INTEGER PRIMARY KEY, stream TEXT NOT NULL, arrival_ms INTEGER NOT NULL,
  zd_uid TEXT NOT NULL, bundle_id TEXT NOT NULL, country TEXT NOT NULL, device TEXT NOT NULL,
  platform TEXT NOT NULL, os_version TEXT NOT NULL, sdk_version TEXT NOT NULL,
  received INTEGER NOT NULL, stored INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS events (
  id INTEGER PRIMARY KEY, batch_id INTEGER NOT NULL REFERENCES batches(id), arrival_ms INTEGER NOT NULL,
  stream TEXT NOT NULL, zd_uid TEXT NOT NULL, session_id TEXT NOT NULL, time_ms INTEGER NOT NULL,
  event_name TEXT NOT NULL, value TEXT NOT NULL, level TEXT NOT NULL,
  cfg_id TEXT NOT NULL, app_version TEXT NOT NULL,
  UNIQUE (stream, zd_uid, session_id, time_ms, event_name, value, level));
CREATE INDEX IF NOT EXISTS events_by_name ON events (stream, event_name);
CREATE INDEX IF NOT EXISTS events_by_time ON events (stream, time_ms);
CREATE TABLE IF NOT EXISTS impressions (
  id INTEGER PRIMARY KEY, arrival_ms INTEGER NOT NULL, user_id TEXT NOT NULL,
  ad_unit_id TEXT NOT NULL, ad_unit_name TEXT NOT NULL, ad_unit TEXT NOT NULL, currency TEXT NOT NULL,
  revenue REAL NOT NULL, ad_network TEXT NOT NULL, placement TEXT NOT NULL,
  adgroup_priority INTEGER NOT NULL, country TEXT NOT NULL, precision TEXT NOT NULL,
  impressions INTEGER NOT NULL, timestamp_ms REAL NOT NULL, advertising_id TEXT NOT NULL,
  mediation TEXT NOT NULL, platform TEXT NOT NULL, bundle_id TEXT NOT NULL,
  UNIQUE (user_id, timestamp_ms, ad_unit_id, ad_unit));
CREATE TABLE IF NOT EXISTS promo_pings (
  id INTEGER PRIMARY KEY, arrival_ms INTEGER NOT NULL, kind TEXT NOT NULL,
  campaign_id TEXT NOT NULL, zd_uid TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS push_registrations (
  zd_uid TEXT NOT NULL, token TEXT NOT NULL, platform TEXT NOT NULL, bundle_id TEXT NOT NULL,
  country TEXT NOT NULL, first_ms INTEGER NOT NULL, last_ms INTEGER NOT NULL, requests INTEGER NOT NULL,
  PRIMARY KEY (zd_uid, token));
CREATE TABLE IF NOT EXISTS config_requests (
  id INTEGER PRIMARY KEY, arrival_ms INTEGER NOT NULL, zd_uid TEXT NOT NULL, bundle_id TEXT NOT NULL,
  platform TEXT NOT NULL, build_number INTEGER NOT NULL, answer TEXT NOT NULL);
)sql";

// The message belongs to the latest call on the connection, so this must run before any other call
// on db and under the same mutex. Being noreturn lets Step end without a return value.
[[noreturn]] void Throw(sqlite3* db, const std::string& what) {
    throw StoreError(what + ": " + sqlite3_errmsg(db));
}

void Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // The text is copied before the free because SQLite owns the message, and the exception
        // must not point into released memory.
        std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw StoreError(std::string("database: ") + text);
    }
}

// BEGIN IMMEDIATE ... COMMIT, rolled back when the scope is left by an exception.
class Transaction {
  public:
    // IMMEDIATE takes the write lock at once, so waiting for another process happens here and not
    // halfway through the inserts. If this throws, no object exists, and so no rollback is
    // attempted.
    explicit Transaction(sqlite3* db) : db_(db) { Exec(db_, "BEGIN IMMEDIATE"); }
    ~Transaction() {
        // Calls SQLite directly and ignores the result, because Exec throws and this may already
        // run during the unwinding of another exception.
        if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Commit() {
        Exec(db_, "COMMIT");
        // Set only after COMMIT has succeeded; when COMMIT throws, the destructor still rolls
        // back.
        done_ = true;
    }

  private:
    sqlite3* db_;
    bool done_ = false;
};

}  // namespace

// One prepared statement from the connection's cache, reset and unbound when the object goes,
// so that each use starts clean. Parameters are bound by position, from 1.
class EventStore::Statement {
  public:
    // Objects with the same text on one connection share one sqlite3_stmt, so two of them must not
    // be alive together: the second would disturb the first one's bindings and position. A loop
    // that builds one per round is fine, as each is destroyed before the next.
    Statement(Connection& connection, const char* sql) : db_(connection.db) {
        // The statement texts are string literals, so their addresses name them.
        auto& cache = connection.statements;
        // The key is the pointer, not the characters. Text built in a buffer must not be passed
        // here, because another text later placed at that address would find the old statement.
        auto it = cache.find(sql);
        if (it == cache.end()) {
            sqlite3_stmt* s = nullptr;
            // On failure nothing has entered the cache, so a later use prepares the text again.
            if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) Throw(db_, "prepare");
            it = cache.emplace(sql, s).first;
        }
        stmt_ = it->second;
    }
    ~Statement() {
        // The reset also ends the read of a SELECT that was not stepped to its end. Clearing the
        // bindings then drops the pointers to the caller's texts, which may be gone before the
        // next use.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(const std::string& text) {
        // SQLITE_STATIC means SQLite keeps the pointer and makes no copy, so the bound string must
        // stay alive and unchanged until the last Step. The length is passed, so a zero byte
        // inside the text does not cut it short.
        Check(sqlite3_bind_text(stmt_, ++index_, text.data(), static_cast<int>(text.size()), SQLITE_STATIC));
        return *this;
    }
    // An absent text is stored as "" (the key of an event treats absent and empty alike).
    Statement& Bind(const std::optional<std::string>& text) {
        // Static because the binding keeps a pointer to it after this call returns. Both sides of
        // the choice below are existing strings, so no temporary is bound.
        static const std::string empty;
        return Bind(text ? *text : empty);
    }
    Statement& Bind(std::int64_t n) {
        Check(sqlite3_bind_int64(stmt_, ++index_, n));
        return *this;
    }
    Statement& Bind(double d) {
        Check(sqlite3_bind_double(stmt_, ++index_, d));
        return *this;
    }
    // True while there is a row to read.
    bool Step() {
        // Rows remain readable only until the next Step or the end of the object. For an INSERT or
        // UPDATE this single call does all the work and returns false.
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        Throw(db_, "step");
    }
    // Columns count from 0, unlike the parameters, which count from 1.
    std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    double Real(int column) const { return sqlite3_column_double(stmt_, column); }
    std::string Text(int column) const {
        // The text is fetched before its byte count, as the fetch may convert the value and so
        // change its length. A NULL column gives an empty string.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                 : std::string();
    }
    // Rows changed by the connection's latest finished write: 1 for a stored row, 0 for one that
    // INSERT OR IGNORE skipped. Read it before the next write on that connection.
    int Changes() const { return sqlite3_changes(db_); }

  private:
    void Check(int rc) {
        if (rc != SQLITE_OK) Throw(db_, "bind");
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    int index_ = 0;
};

namespace {

// Returns null and fills error on failure; otherwise the caller owns the connection.
sqlite3* OpenConnection(const std::string& path, int flags, std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        error = "cannot open the database " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        // A failed open can still hand back a handle, which holds the message read above and has
        // to be closed. Closing a null handle does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    // A lock held by another connection or process is waited for up to 5000 ms before a call fails
    // as busy.
    sqlite3_busy_timeout(db, 5000);
    return db;
}

}  // namespace

EventStore::Connection::~Connection() {
    // Statements go first, since sqlite3_close refuses to close a connection that still has
    // unfinalized ones.
    for (auto& [sql, statement] : statements)
        sqlite3_finalize(statement);
    sqlite3_close(db);
}

// Returns null with error filled when any step fails; the half-built store then closes what it had
// opened. The order matters: the schema version is checked before a table is touched, the writer
// sets up the file before the reader opens it, and the thread starts last because it uses the
// reader.
std::unique_ptr<EventStore> EventStore::Open(const std::string& path, std::string& error) {
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent and needs no folder. A folder that already exists is not an
    // error.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (ec) {
        error = "cannot create the folder " + parent.string() + ": " + ec.message();
        return nullptr;
    }
    std::unique_ptr<EventStore> store(new EventStore());
    store->writer_.db = OpenConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (store->writer_.db == nullptr) return nullptr;
    sqlite3* db = store->writer_.db;
    try {
        Exec(db, "PRAGMA journal_mode=WAL");
        // WAL with NORMAL keeps every committed batch through a crash of the server; only a power
        // loss may take the last commits, which the clients then send again.
        Exec(db, "PRAGMA synchronous=NORMAL");
        // SQLite leaves foreign keys unchecked unless each connection asks for it. With this on,
        // an event row needs its batch row to exist first.
        Exec(db, "PRAGMA foreign_keys=ON");
        Exec(db, "PRAGMA wal_autocheckpoint=0");
        int version = 0;
        {
            // A new file reports 0 and passes the check below, as does a file at version 1; a 2 is
            // refused. The inner block ends the statement before the schema statements run.
            Statement s(store->writer_, "PRAGMA user_version");
            if (s.Step()) version = static_cast<int>(s.Int(0));
        }
        if (version > SCHEMA_VERSION) {
            error = "the database " + path + " has schema version " + std::to_string(version) +
                    ", newer than this server's " + std::to_string(SCHEMA_VERSION);
            return nullptr;
        }
        Exec(db, SCHEMA);
        Exec(db, "PRAGMA user_version=1");
    } catch (const StoreError& e) {
        error = "cannot prepare the database " + path + ": " + e.what();
        return nullptr;
    }
    // Opened for writing although it serves reads, because checkpoints through this connection
    // copy the log into the database file.
    store->reader_.db = OpenConnection(path, SQLITE_OPEN_READWRITE, error);
    if (store->reader_.db == nullptr) return nullptr;
    // Captures the bare pointer, which stays valid when the unique_ptr is moved to the caller,
    // since the object itself does not move.
    store->checkpointer_ = std::thread([s = store.get()] { s->CheckpointLoop(); });
    return store;
}

EventStore::~EventStore() {
    {
        // The flag is set under the mutex so that the thread cannot test it, miss the change and
        // then sleep through the notification.
        std::lock_guard lock(checkpointMutex_);
        stopping_ = true;
    }
    checkpointWake_.notify_all();
    // The join must come before the members are destroyed, as the thread uses reader_. A store
    // whose Open failed early has no thread to join.
    if (checkpointer_.joinable()) checkpointer_.join();
}

void EventStore::CheckpointLoop() {
    std::unique_lock lock(checkpointMutex_);
    // wait_for returns the predicate's value: false after 500 ms without a stop, which runs a
    // checkpoint, and true once stopping_ is set, which ends the loop. The wait releases the
    // mutex, so the destructor can get in.
    while (!checkpointWake_.wait_for(lock, std::chrono::milliseconds(500), [this] { return stopping_; })) {
        std::lock_guard reading(reader_.mutex);
        // PASSIVE copies what it can without waiting for anyone; a busy database is tried again
        // next time, so its result needs no handling.
        sqlite3_wal_checkpoint_v2(reader_.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
}

// One caller's place in the queue. It lives on that caller's stack and refers to the caller's
// arguments, which works because StoreBatch does not return before done is set. The flag is
// guarded by queueMutex_; result and error belong to the writing thread until then.
struct EventStore::PendingBatch {
    const std::string& stream;
    const TrackingMessage& message;
    std::int64_t arrivalMs;
    BatchResult result;
    std::exception_ptr error;
    bool done = false;
};

EventStore::BatchResult EventStore::StoreBatch(const std::string& stream, const TrackingMessage& m,
                                               std::int64_t arrivalMs) {
    PendingBatch pending{stream, m, arrivalMs, {}, nullptr};
    std::unique_lock lock(queueMutex_);
    queue_.push_back(&pending);
    // Say A arrives first and writes alone while B and C queue up. When A finishes, whichever of B
    // and C wakes first takes both batches, and the other waits once more and finds itself done. A
    // caller that sees writing_ false always still has its own batch in queue_, so it leads at
    // most one group.
    while (!pending.done) {
        if (writing_) {
            queueChanged_.wait(lock);
            continue;
        }
        writing_ = true;
        std::vector<PendingBatch*> group;
        group.swap(queue_);
        // The queue is unlocked during the disk work so that new callers can line up for the next
        // group.
        lock.unlock();
        // WriteGroup hands failures back through the batches and does not throw. An exception
        // escaping here would leave writing_ set and the other callers waiting forever.
        WriteGroup(group);
        lock.lock();
        for (PendingBatch* p : group)
            p->done = true;
        // Cleared under the same lock that set the done flags, so a woken caller sees either a
        // finished batch or a free turn to write.
        writing_ = false;
        queueChanged_.notify_all();
    }
    if (pending.error) std::rethrow_exception(pending.error);
    return pending.result;
}

void EventStore::WriteGroup(const std::vector<PendingBatch*>& group) {
    try {
        std::lock_guard lock(writer_.mutex);
        // Declared after the lock, so a rollback on the way out still runs with the writer's mutex
        // held.
        Transaction tx(writer_.db);
        for (PendingBatch* p : group) {
            const TrackingMessage& m = p->message;
            BatchResult& result = p->result;
            result.received = static_cast<int>(m.subMessages.size());
            {
                Statement s(
                    writer_,
                    "INSERT INTO batches (stream, arrival_ms, zd_uid, bundle_id, country, device, platform, "
                    "os_version, sdk_version, received, stored) VALUES (?,?,?,?,?,?,?,?,?,?,0)");
                s.Bind(p->stream)
                    .Bind(p->arrivalMs)
                    .Bind(m.zdUid)
                    .Bind(m.bundleId)
                    .Bind(m.country)
                    .Bind(m.device);
                s.Bind(m.platform).Bind(m.osVersion).Bind(m.zdSdkVersion).Bind(std::int64_t{result.received});
                s.Step();
                // The row id is read before the events go in, because each of them changes the
                // connection's last insert id and needs this one as batch_id.
                result.batchId = sqlite3_last_insert_rowid(writer_.db);
            }
            for (const TrackingEvent& e : m.subMessages) {
                Statement s(writer_,
                            "INSERT OR IGNORE INTO events (batch_id, arrival_ms, stream, zd_uid, session_id, "
                            "time_ms, "
                            "event_name, value, level, cfg_id, app_version) VALUES (?,?,?,?,?,?,?,?,?,?,?)");
                s.Bind(result.batchId)
                    .Bind(p->arrivalMs)
                    .Bind(p->stream)
                    .Bind(m.zdUid)
                    .Bind(e.id)
                    .Bind(e.timeInMs);
                s.Bind(e.eventName).Bind(e.value).Bind(e.level).Bind(e.cfgId).Bind(e.appVersion);
                s.Step();
                // Adds 0 for an event whose key is already stored, also when the repeat sits in
                // the same batch. Five events of which two are repeats give received 5 and stored
                // 3.
                result.stored += s.Changes();
            }
            Statement s(writer_, "UPDATE batches SET stored = ? WHERE id = ?");
            s.Bind(std::int64_t{result.stored}).Bind(result.batchId);
            s.Step();
        }
        tx.Commit();
    } catch (...) {
        // By now the transaction is rolled back, so ids and counts already filled in refer to rows
        // that do not exist and are cleared for the whole group. Each caller rethrows the shared
        // exception in its own thread.
        const auto error = std::current_exception();
        for (PendingBatch* p : group) {
            p->error = error;
            p->result = {};
        }
    }
}

// The first call for a zd_uid inserts it with auth_count 1. Later ones overwrite the details and
// last_seen_ms and add 1, while first_seen_ms is left out of the update and keeps its first value.
void EventStore::RecordAuth(const AuthenInfo& a, std::int64_t nowMs) {
    std::lock_guard lock(writer_.mutex);
    Statement s(
        writer_,
        "INSERT INTO players (zd_uid, advertising_id, developer_device_id, bundle_id, platform, country, "
        "device, os_version, first_seen_ms, last_seen_ms, auth_count) VALUES (?,?,?,?,?,?,?,?,?,?,1) "
        "ON CONFLICT (zd_uid) DO UPDATE SET advertising_id = excluded.advertising_id, "
        "developer_device_id = excluded.developer_device_id, bundle_id = excluded.bundle_id, "
        "platform = excluded.platform, country = excluded.country, device = excluded.device, "
        "os_version = excluded.os_version, last_seen_ms = excluded.last_seen_ms, "
        "auth_count = auth_count + 1");
    s.Bind(a.zdUid).Bind(a.advertisingId).Bind(a.developerDeviceId).Bind(a.bundleId).Bind(a.platform);
    s.Bind(a.country).Bind(a.device).Bind(a.osVersion).Bind(nowMs).Bind(nowMs);
    s.Step();
}

// The key is user, timestamp, ad unit id and ad unit. A repeat with the same key leaves the stored
// row as it was, even if its revenue differs, and returns false.
bool EventStore::StoreImpression(const TrackingImpressionEvent& t, std::int64_t arrivalMs) {
    std::lock_guard lock(writer_.mutex);
    Statement s(
        writer_,
        "INSERT OR IGNORE INTO impressions (arrival_ms, user_id, ad_unit_id, ad_unit_name, ad_unit, "
        "currency, "
        "revenue, ad_network, placement, adgroup_priority, country, precision, impressions, timestamp_ms, "
        "advertising_id, mediation, platform, bundle_id) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    s.Bind(arrivalMs).Bind(t.userId).Bind(t.adUnitId).Bind(t.adUnitName).Bind(t.adUnit).Bind(t.currency);
    s.Bind(t.revenue)
        .Bind(t.adNetwork)
        .Bind(t.placement)
        .Bind(std::int64_t{t.adgroupPriority})
        .Bind(t.country);
    s.Bind(t.precision).Bind(std::int64_t{t.impressions}).Bind(t.timestamp).Bind(t.advertisingId);
    s.Bind(t.mediation).Bind(t.platform).Bind(t.bundleId);
    s.Step();
    return s.Changes() > 0;
}

// The table has no unique key, so a repeated ping adds another row and is counted again.
void EventStore::StorePromoPing(const std::string& kind, const std::string& campaignId,
                                const std::string& zdUid, std::int64_t arrivalMs) {
    std::lock_guard lock(writer_.mutex);
    Statement s(writer_, "INSERT INTO promo_pings (arrival_ms, kind, campaign_id, zd_uid) VALUES (?,?,?,?)");
    s.Bind(arrivalMs).Bind(kind).Bind(campaignId).Bind(zdUid);
    s.Step();
}

bool EventStore::StorePushRegistration(const PushRegisterParams& p, std::int64_t nowMs) {
    std::lock_guard lock(writer_.mutex);
    bool known = false;
    {
        // Asked before the write because the upsert reports one changed row for a new and for a
        // known pair alike. The mutex is held across both statements, so no other thread can
        // register the pair in between.
        Statement s(writer_, "SELECT 1 FROM push_registrations WHERE zd_uid = ? AND token = ?");
        s.Bind(p.zdUid).Bind(p.token);
        known = s.Step();
    }
    Statement s(
        writer_,
        "INSERT INTO push_registrations (zd_uid, token, platform, bundle_id, country, first_ms, last_ms, "
        "requests) VALUES (?,?,?,?,?,?,?,1) ON CONFLICT (zd_uid, token) DO UPDATE SET "
        "platform = excluded.platform, bundle_id = excluded.bundle_id, country = excluded.country, "
        "last_ms = excluded.last_ms, requests = requests + 1");
    s.Bind(p.zdUid).Bind(p.token).Bind(p.platform).Bind(p.bundleId).Bind(p.country).Bind(nowMs).Bind(nowMs);
    s.Step();
    return !known;
}

void EventStore::RecordConfigRequest(const RemoteConfigRequestInfo& q, const std::string& answer,
                                     std::int64_t nowMs) {
    std::lock_guard lock(writer_.mutex);
    Statement s(writer_,
                "INSERT INTO config_requests (arrival_ms, zd_uid, bundle_id, platform, build_number, answer) "
                "VALUES (?,?,?,?,?,?)");
    s.Bind(nowMs)
        .Bind(q.zdUid)
        .Bind(q.bundleId)
        .Bind(q.platform)
        .Bind(std::int64_t{q.buildNumber})
        .Bind(answer);
    s.Step();
}

// An empty zdUid or stream makes its condition true for every row and so switches that filter off.
// The numbered parameters let one bound value serve both places in its condition. SQLite reads a
// negative limit as no limit.
std::vector<EventStore::StoredEvent> EventStore::Events(const std::string& zdUid, const std::string& stream,
                                                        int limit) {
    std::lock_guard lock(reader_.mutex);
    Statement s(
        reader_,
        "SELECT id, batch_id, arrival_ms, stream, zd_uid, session_id, time_ms, event_name, value, level, "
        "cfg_id, app_version FROM events WHERE (?1 = '' OR zd_uid = ?1) AND (?2 = '' OR stream = ?2) "
        "ORDER BY id LIMIT ?3");
    s.Bind(zdUid).Bind(stream).Bind(std::int64_t{limit});
    std::vector<StoredEvent> out;
    while (s.Step()) {
        StoredEvent e;
        e.rowId = s.Int(0);
        e.batchId = s.Int(1);
        e.arrivalMs = s.Int(2);
        e.stream = s.Text(3);
        e.zdUid = s.Text(4);
        e.event.id = s.Text(5);
        e.event.timeInMs = s.Int(6);
        e.event.eventName = s.Text(7);
        e.event.value = s.Text(8);
        e.event.level = s.Text(9);
        e.event.cfgId = s.Text(10);
        e.event.appVersion = s.Text(11);
        out.push_back(std::move(e));
    }
    return out;
}

EventStore::Totals EventStore::Summary() {
    std::lock_guard lock(reader_.mutex);
    Totals t;
    // Leaves the total at its initial 0 if no row comes back. Each figure is a read of its own, so
    // a batch committed in between shows up only in the figures read after it.
    auto one = [&](const char* sql, std::int64_t& out) {
        Statement s(reader_, sql);
        if (s.Step()) out = s.Int(0);
    };
    one("SELECT COUNT(*) FROM players", t.players);
    one("SELECT COALESCE(SUM(auth_count), 0) FROM players", t.authRequests);
    one("SELECT COUNT(DISTINCT zd_uid) FROM events WHERE stream = 'main'", t.trackedPlayers);
    one("SELECT COUNT(*) FROM batches", t.batches);
    one("SELECT COUNT(*) FROM events WHERE stream = 'main'", t.events);
    one("SELECT COUNT(*) FROM events WHERE stream = 'xpromo'", t.xpromoEvents);
    // Covers both streams: a batch with received 5 and stored 3 adds 2 here.
    one("SELECT COALESCE(SUM(received - stored), 0) FROM batches", t.duplicateEvents);
    one("SELECT COUNT(*) FROM impressions", t.adImpressions);
    one("SELECT COUNT(*) FROM promo_pings WHERE kind = 'impression'", t.promoImpressions);
    one("SELECT COUNT(*) FROM promo_pings WHERE kind = 'click'", t.promoClicks);
    one("SELECT COUNT(*) FROM push_registrations", t.pushRegistrations);
    one("SELECT COALESCE(SUM(requests), 0) FROM push_registrations", t.pushRequests);
    one("SELECT COUNT(*) FROM config_requests", t.configRequests);
    // Read apart from the others because the helper fetches integers and would cut off the
    // fraction.
    Statement s(reader_, "SELECT COALESCE(SUM(revenue), 0) FROM impressions");
    if (s.Step()) t.adRevenue = s.Real(0);
    return t;
}

std::vector<EventStore::DayCount> EventStore::EventsPerDay(int days, std::int64_t nowMs) {
    constexpr std::int64_t DAY_MS = 86400000;
    std::lock_guard lock(reader_.mutex);
    // Event times are the clients' clocks: a day from a clock far off (1970, next century) would
    // push the real days off the chart, so only the recent days count.
    Statement s(reader_,
                "SELECT date(time_ms / 1000, 'unixepoch') AS day, COUNT(*) FROM events WHERE stream = 'main' "
                "AND time_ms >= ? AND time_ms < ? GROUP BY day ORDER BY day DESC LIMIT ?");
    // With days 7 and nowMs at noon on the 10th, the window runs from noon on the 3rd to noon on
    // the 11th and touches nine dates. The newest-first order with the limit keeps the latest
    // seven that have events, and the reversal below puts them oldest first.
    s.Bind(nowMs - days * DAY_MS).Bind(nowMs + DAY_MS).Bind(std::int64_t{days});
    std::vector<DayCount> out;
    while (s.Step())
        out.push_back({s.Text(0), s.Int(1)});
    std::reverse(out.begin(), out.end());
    return out;
}

std::vector<EventStore::FunnelStep> EventStore::LevelFunnel(int maxLevels) {
    std::lock_guard lock(reader_.mutex);
    // Level events are named "<prefix>_<index>" with the level name as value.
    std::map<int, FunnelStep> steps;
    // Both queries fill the same map, so a level seen only as completed still gets a step, with
    // started 0. Players are counted once per level however often they tried it.
    auto read = [&](const char* sql, bool completed) {
        Statement s(reader_, sql);
        while (s.Step()) {
            const auto index = s.Int(0);
            // Bounds the number taken from a client's event name, which also makes the narrowing
            // to int below exact.
            if (index < 0 || index > 1000000) continue;
            FunnelStep& step = steps[static_cast<int>(index)];
            step.levelIndex = static_cast<int>(index);
            (completed ? step.completed : step.started) = s.Int(1);
            // The name from the attempts query wins, as it runs first; the other one only fills a
            // gap.
            if (step.levelName.empty()) step.levelName = s.Text(2);
        }
    };
    // The prefix level_attempts_ has 15 characters, so the number starts at position 16;
    // completed_level_ has 16, hence 17 in the next query. CAST reads the leading digits, so
    // level_attempts_12 gives 12.
    read(
        "SELECT CAST(substr(event_name, 16) AS INTEGER) AS n, COUNT(DISTINCT zd_uid), MAX(value) FROM events "
        "WHERE stream = 'main' AND event_name GLOB 'level_attempts_[0-9]*' GROUP BY n",
        false);
    read(
        "SELECT CAST(substr(event_name, 17) AS INTEGER) AS n, COUNT(DISTINCT zd_uid), MAX(value) FROM events "
        "WHERE stream = 'main' AND event_name GLOB 'completed_level_[0-9]*' GROUP BY n",
        true);
    std::vector<FunnelStep> out;
    for (auto& [index, step] : steps) {
        // The map is sorted by index, so the cut keeps the lowest levels.
        if (static_cast<int>(out.size()) >= maxLevels) break;
        out.push_back(std::move(step));
    }
    return out;
}

// The query must yield name, count, second and amount in that order, and its text must be a
// literal, as the pointer becomes the cache key.
std::vector<EventStore::NamedCount> EventStore::NamedCounts(const char* sql) {
    std::lock_guard lock(reader_.mutex);
    Statement s(reader_, sql);
    std::vector<NamedCount> out;
    while (s.Step())
        out.push_back({s.Text(0), s.Int(1), s.Int(2), s.Real(3)});
    return out;
}

std::vector<EventStore::NamedCount> EventStore::AdImpressionsByFormat() {
    return NamedCounts(
        "SELECT ad_unit, COUNT(*), 0, COALESCE(SUM(revenue), 0) FROM impressions GROUP BY ad_unit "
        "ORDER BY COUNT(*) DESC LIMIT 20");
}

std::vector<EventStore::NamedCount> EventStore::PromoByCampaign() {
    // A comparison is 1 or 0 in SQLite, so each SUM counts the pings of that kind. The fixed 0.0
    // fills the amount column.
    return NamedCounts(
        "SELECT campaign_id, SUM(kind = 'impression'), SUM(kind = 'click'), 0.0 FROM promo_pings "
        "GROUP BY campaign_id ORDER BY campaign_id LIMIT 50");
}

}  // namespace BoltfallServer
