#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/records/JsonRecord.h"
#include "src/core/SingletonPersistentAutoCreate.h"
#include "src/core/Utils.h"
#include "src/core/records/TrackingEvent.h"

namespace Zandor {

class GameInfo;

// Records named events and delivers them to the maker's server in batches of five.
//
// Per queue ("lane"; the main one and the cross-promotion one):
//   idle (empty) --event--> counting down (1-4 events, 10 s) --five events, forced check or
//   count-down over--> sending (one loop: batches of five, 1 s apart) --queue empty or offline--> idle
// A batch is "in flight" from its post to the answer. A failed batch goes to the tail of its
// queue; a batch the server refuses without an HTTP error is dropped.
//
// The main queue survives restarts through "tracking.bin", which holds the in-flight batch
// followed by the queue, oldest first. The file is rewritten at the end of every frame in which
// either changed (crash-safe replacement) and durably when the game pauses or quits, so a crash or
// kill loses no event recorded in an earlier frame. An event whose batch was delivered just
// before a kill may be sent again after the restart; the server stores such repeats once (events
// are told apart by user, session, time, name, value and level, and times are kept distinct within
// a session for that reason).
class TrackingManager : public Utilities::SingletonPersistentAutoCreate<TrackingManager> {
  public:
    static constexpr std::size_t MAX_EVENTS = 5;
    static constexpr float WAITING_TIME = 10.0f;
    static constexpr std::size_t MAX_QUEUE = 3000;
    static constexpr double MAX_SESSION_INTERRUPTED_TIME = 60.0;
    static constexpr const char* TRACKING_SAVE = "tracking.bin";
    static constexpr const char* impressionURL = "tracking/impression";
    static constexpr const char* xPromoEndpoint = "tracking/xpromo";
    static constexpr int kImpressionAttempts = 3;

    void Initialize(std::shared_ptr<GameInfo> info) { SetGameInfo(std::move(info)); }
    void SetGameInfo(std::shared_ptr<GameInfo> info) { gameInfo = std::move(info); }
    void SetCFGID(std::string id) { cfgId = std::move(id); }
    // Keeps the user identifier and sends everything queued before it.
    void SetZDUID(std::string uid);

    void SendEvent(const std::string& eventName, std::optional<std::string> eventValue = std::nullopt,
                   std::optional<std::string> level = std::nullopt);
    void SendCrossPromoEvent(const std::string& eventName,
                             std::optional<std::string> eventValue = std::nullopt,
                             std::optional<std::string> level = std::nullopt);
    // Posts one ad impression (JSON text of its record) at once; up to three attempts.
    void SendImpressionData(std::string json);
    template <class T>
    void SendImpressionData(const T& eventData) {
        SendImpressionData(engine::JsonRecord::ToText(eventData));
    }
    // Reports the application as active to the social-login service (initialising it first when
    // needed), then runs callback.
    void FBAppActive(const std::function<void()>& callback);

    // --- state, for the boot sequence, the debug view and tests ---
    const std::string& SessionId() const { return id; }
    const std::string& CfgId() const { return cfgId; }
    const std::string& ZDUID() const { return zdUID; }
    // Events not yet delivered: in flight first, then queued, oldest first.
    std::vector<TrackingEvent> PendingEvents();
    std::vector<TrackingEvent> PendingCrossPromoEvents() const;
    bool IsSendingEvent() const { return main_.isSending; }
    bool IsSendingXpromoEvent() const { return xPromo_.isSending; }
    // The clock of sessions and pauses (the wall clock unless replaced; tests move it on).
    static void SetClock(std::function<DateTime()> now) { clock_ = std::move(now); }

  protected:
    void OnCreate() override;
    void OnLateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    struct Lane {
        explicit Lane(bool main) : mainQueue(main) {}
        std::deque<TrackingEvent> queue;
        std::vector<TrackingEvent> inFlight;
        bool isSending = false;
        engine::RoutineHandle countDown;
        bool mainQueue;
    };

    void GenerateUID();
    TrackingEvent MakeEvent(const std::string& eventName, std::optional<std::string> eventValue,
                            std::optional<std::string> level);
    void MirrorToSocialLogin(const std::string& eventName, const std::optional<std::string>& eventValue);
    void LoadQueue();
    void StartCheckSendEvents(Lane& lane, bool forceSendAll);
    engine::Routine CountDown(Lane& lane);
    engine::Routine SendingLoop(Lane& lane);
    engine::Routine PostBatch(Lane& lane);
    engine::Routine PostImpression(std::string json);
    // Writes the main lane to the offline file (deleting it when there is nothing pending).
    void SaveQueue(engine::AtomicFile::Durability durability);

    Lane main_{true};
    Lane xPromo_{false};
    bool queueLoaded_ = false;
    bool dirty_ = false;             // the main lane changed since the offline file was last written
    bool reportedNoServer_ = false;  // the missing server address was logged once

    std::string zdUID;
    std::string id;
    std::string cfgId;
    std::shared_ptr<GameInfo> gameInfo;
    DateTime startPauseTime = std::chrono::sys_days{std::chrono::year{2000} / 1 / 1};
    std::int64_t lastEventTime_ = 0;
    inline static std::function<DateTime()> clock_;
};

}  // namespace Zandor
