#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "server/ApiRecords.h"

struct sqlite3;
struct sqlite3_stmt;

namespace BoltfallServer {

// A failure of the database (disk full, locked past the busy time-out, a damaged file). The
// request that met it is answered with 500, so the client keeps its events and sends them again.
class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The server's SQLite database: players, event batches and their events, ad impressions,
// cross-promotion pings and push registrations. Every statement is prepared with bound
// parameters; no text from a request is ever spliced into SQL.
//
// Events are stored at least once by the client and exactly once here: an event with the same
// stream, user, session, time, name, value and level as a stored one is counted in its batch as
// received but not stored again (a client re-sends a batch whose answer it did not see). Every
// batch is kept with its arrival time, also a batch that only repeated stored events.
//
// Two connections, each guarded by its own mutex: one writes, one reads (the dashboard, the
// admin calls) and checkpoints the write-ahead log from a background thread every half second.
// The writer's own automatic checkpoints are off, because a checkpoint inside a commit stalls
// every client waiting for it; in WAL mode reads and checkpoints do not block the writer, and
// other processes (a test reading the file) may read too.
//
// Batches arriving together are committed together (group commit): the first caller to find no
// write in progress writes every batch queued so far in one transaction, and the others wait for
// it. A commit is the dearest part of a small batch, so many clients share it; each caller still
// returns only once its own batch is committed.
class EventStore {
  public:
    static std::unique_ptr<EventStore> Open(const std::string& path, std::string& error);
    ~EventStore();
    EventStore(const EventStore&) = delete;
    EventStore& operator=(const EventStore&) = delete;

    struct BatchResult {
        std::int64_t batchId = 0;
        int received = 0;
        int stored = 0;
    };
    // stream: "main" for the event-batch call, "xpromo" for the cross-promotion queue.
    BatchResult StoreBatch(const std::string& stream, const TrackingMessage& message, std::int64_t arrivalMs);
    void RecordAuth(const AuthenInfo& info, std::int64_t nowMs);
    // Whether the impression was new (a retried post of the same impression is stored once).
    bool StoreImpression(const TrackingImpressionEvent& impression, std::int64_t arrivalMs);
    void StorePromoPing(const std::string& kind, const std::string& campaignId, const std::string& zdUid,
                        std::int64_t arrivalMs);
    // Whether this user and token were new; a repeated registration only counts.
    bool StorePushRegistration(const PushRegisterParams& params, std::int64_t nowMs);
    void RecordConfigRequest(const RemoteConfigRequestInfo& request, const std::string& answer,
                             std::int64_t nowMs);

    struct StoredEvent {
        std::int64_t rowId = 0, batchId = 0, arrivalMs = 0;
        std::string stream;
        std::string zdUid;
        TrackingEvent event;
    };
    // Stored events in arrival order; an empty zdUid lists every user's.
    std::vector<StoredEvent> Events(const std::string& zdUid, const std::string& stream, int limit);

    struct Totals {
        std::int64_t players = 0, trackedPlayers = 0, batches = 0, events = 0, duplicateEvents = 0,
                     xpromoEvents = 0, adImpressions = 0, promoImpressions = 0, promoClicks = 0,
                     pushRegistrations = 0, pushRequests = 0, authRequests = 0, configRequests = 0;
        double adRevenue = 0;
    };
    Totals Summary();

    struct DayCount {
        std::string day;  // YYYY-MM-DD, UTC
        std::int64_t events = 0;
    };
    // The days with main-stream events among the last `days` days before nowMs (and the day
    // after, for clocks a little ahead), oldest first.
    std::vector<DayCount> EventsPerDay(int days, std::int64_t nowMs);

    struct FunnelStep {
        int levelIndex = 0;
        std::string levelName;
        std::int64_t started = 0;    // players with a "level_attempts_N" event
        std::int64_t completed = 0;  // players with a "completed_level_N" event
    };
    std::vector<FunnelStep> LevelFunnel(int maxLevels);

    struct NamedCount {
        std::string name;
        std::int64_t count = 0;
        std::int64_t second = 0;  // clicks for campaigns
        double amount = 0;        // revenue for ad formats
    };
    std::vector<NamedCount> AdImpressionsByFormat();
    std::vector<NamedCount> PromoByCampaign();

  private:
    // One SQLite connection with its prepared statements; everything on it runs under `mutex`.
    struct Connection {
        sqlite3* db = nullptr;
        std::map<const char*, sqlite3_stmt*> statements;
        std::mutex mutex;
        ~Connection();
    };

    EventStore() = default;
    void CheckpointLoop();
    // Rows of (name, count, second, amount) from the reader.
    std::vector<NamedCount> NamedCounts(const char* sql);
    class Statement;
    struct PendingBatch;
    // Writes the batches in one transaction; a failure fails them all.
    void WriteGroup(const std::vector<PendingBatch*>& group);

    std::mutex queueMutex_;
    std::condition_variable queueChanged_;
    std::vector<PendingBatch*> queue_;
    bool writing_ = false;

    Connection writer_;
    Connection reader_;

    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool stopping_ = false;
    std::thread checkpointer_;
};

}  // namespace BoltfallServer
