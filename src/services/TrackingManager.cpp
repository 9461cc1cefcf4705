/*
 * Stamps events with session, time and configuration, queues them and posts them in batches from
 * routines. A recorded event passes through MakeEvent into a lane's queue, and
 * StartCheckSendEvents then either starts SendingLoop or a CountDown that leads to it. PostBatch
 * moves events from the queue to inFlight while their answer is awaited. Changes to the main lane
 * set dirty_, which OnLateUpdate turns into a file write. The game info must be set before a batch
 * is posted, and nothing leaves until SetZDUID has supplied a user identifier.
 */
#include "src/services/TrackingManager.h"

#include <charconv>
#include <exception>

#include "engine/core/FieldIO.h"
#include "engine/net/WebRequest.h"
#include "sdk/social/SocialLogin.h"
#include "src/core/Logger.h"
#include "src/core/OfflineData.h"
#include "src/services/DeviceInfo.h"
#include "src/services/GameInfo.h"
#include "src/services/MakerApi.h"
#include "src/services/SaveString.h"
#include "src/services/ServiceRecords.h"

namespace Zandor {
ENGINE_REGISTER_COMPONENT(TrackingManager, "TrackingManager");

// The base class runs first because IsDuplicate depends on it; a duplicate leaves before touching
// any state. A cfgId set through SetCFGID before this point wins over the stored preference.
void TrackingManager::OnCreate() {
    SingletonPersistentAutoCreate::OnCreate();
    if (IsDuplicate()) return;
    if (cfgId.empty()) cfgId = OfflineData::GetString(SaveString::CFGID, "localConfig");
    GenerateUID();
}

namespace {
DateTime ClockNow(const std::function<DateTime()>& clock) {
    return clock ? clock() : Utils::Now();
}
}  // namespace

// Keeps the session if the interruption lasted at most MAX_SESSION_INTERRUPTED_TIME. Paused at
// 12:00:00 and resumed at 12:01:00, the id stays; resumed a second later, a new one is made. The
// first call finds id empty and so makes one whatever the times are.
void TrackingManager::GenerateUID() {
    const DateTime now = ClockNow(clock_);
    if (!id.empty() &&
        std::chrono::duration<double>(now - startPauseTime).count() <= MAX_SESSION_INTERRUPTED_TIME)
        return;
    id = DeviceInfo::NewGuid();
    startPauseTime = now;
}

// SendingLoop gives up while zdUID is empty, so events recorded earlier are still queued here; the
// forced checks start both lanes without waiting for a full batch or the count-down.
void TrackingManager::SetZDUID(std::string uid) {
    zdUID = std::move(uid);
    StartCheckSendEvents(main_, true);
    StartCheckSendEvents(xPromo_, true);
}

// Both lanes share lastEventTime_. With the last event at 1000, a clock that reads 1000 again, or
// was set back to 990, gives 1001.
TrackingEvent TrackingManager::MakeEvent(const std::string& eventName, std::optional<std::string> eventValue,
                                         std::optional<std::string> level) {
    TrackingEvent e;
    e.eventName = eventName;
    e.value = std::move(eventValue);
    // Strictly increasing within the run: the server tells events apart by their time (among
    // other things), so two events of one millisecond must not look like one event sent twice.
    e.timeInMs = std::max(Utils::GetTimeStamp(), lastEventTime_ + 1);
    lastEventTime_ = e.timeInMs;
    e.id = id;
    e.cfgId = cfgId;
    e.appVersion = gameInfo ? gameInfo->AppVersion() : std::string("-");
    e.level = std::move(level);
    return e;
}

void TrackingManager::SendEvent(const std::string& eventName, std::optional<std::string> eventValue,
                                std::optional<std::string> level) {
    MirrorToSocialLogin(eventName, eventValue);
    // Loaded before the push so that the size limit below counts the saved events too, and because
    // SaveQueue writes nothing until the load has been tried.
    LoadQueue();
    main_.queue.push_back(MakeEvent(eventName, std::move(eventValue), std::move(level)));
    // One event came in, so dropping one restores the limit. The oldest queued event goes; those
    // in flight are not counted.
    if (main_.queue.size() > MAX_QUEUE) main_.queue.pop_front();
    dirty_ = true;
    StartCheckSendEvents(main_, false);
}

// This lane has no file, so dirty_ stays untouched and its events last no longer than the process.
void TrackingManager::SendCrossPromoEvent(const std::string& eventName, std::optional<std::string> eventValue,
                                          std::optional<std::string> level) {
    MirrorToSocialLogin(eventName, eventValue);
    xPromo_.queue.push_back(MakeEvent(eventName, std::move(eventValue), std::move(level)));
    StartCheckSendEvents(xPromo_, false);
}

void TrackingManager::MirrorToSocialLogin(const std::string& eventName,
                                          const std::optional<std::string>& eventValue) {
    if (!sdk::SocialLogin::IsInitialized()) return;
    std::optional<float> valueToSum;
    if (eventValue && !eventValue->empty()) {
        float parsed = 0;
        const char* begin = eventValue->data();
        const char* end = begin + eventValue->size();
        const auto [p, ec] = std::from_chars(begin, end, parsed);
        // The whole text must be a number: "12.5" is passed as 12.5, while "12.5 usd" stops short
        // of the end and is logged without a value, as is an empty one.
        if (ec == std::errc() && p == end) valueToSum = parsed;
    }
    sdk::SocialLogin::LogAppEvent(eventName, valueToSum);
}

void TrackingManager::FBAppActive(const std::function<void()>& callback) {
    // Captures the callback by value, since Init may run this after the caller's reference is
    // gone.
    auto activate = [callback] {
        sdk::SocialLogin::ActivateApp();
        if (callback) callback();
    };
    if (sdk::SocialLogin::IsInitialized())
        activate();
    else
        sdk::SocialLogin::Init(activate);
}

// Tries the file once per run, even if reading fails, because the flag is set first. Walking the
// saved list backwards while pushing to the front keeps its order: saved [a, b] and queued [c]
// become [a, b, c].
void TrackingManager::LoadQueue() {
    if (queueLoaded_) return;
    queueLoaded_ = true;
    if (!Utils::IsSaveFileExist(TRACKING_SAVE)) return;
    try {
        auto events = Utils::LoadFile<std::vector<TrackingEvent>>(TRACKING_SAVE);
        // Older entries first, as they were written; whatever was recorded before the load stays
        // behind them.
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            main_.queue.push_front(std::move(*it));
        // The file also holds the batch in flight, so it can list more than MAX_QUEUE events; the
        // oldest are dropped.
        while (main_.queue.size() > MAX_QUEUE)
            main_.queue.pop_front();
    } catch (const std::exception& e) {
        Logger::Error(e.what(), Logger::TAG);
    }
}

std::vector<TrackingEvent> TrackingManager::PendingEvents() {
    LoadQueue();
    // The batch in flight was taken from the front of the queue, so it goes first here.
    std::vector<TrackingEvent> all(main_.inFlight.begin(), main_.inFlight.end());
    all.insert(all.end(), main_.queue.begin(), main_.queue.end());
    return all;
}

std::vector<TrackingEvent> TrackingManager::PendingCrossPromoEvents() const {
    std::vector<TrackingEvent> all(xPromo_.inFlight.begin(), xPromo_.inFlight.end());
    all.insert(all.end(), xPromo_.queue.begin(), xPromo_.queue.end());
    return all;
}

// Five queued events or a forced check start the loop at once; one to four start the count-down.
// Later events do not restart a running count-down, so the first one's wait is not extended.
void TrackingManager::StartCheckSendEvents(Lane& lane, bool forceSendAll) {
    if (lane.mainQueue) LoadQueue();
    if (lane.queue.size() >= MAX_EVENTS || forceSendAll) {
        // The running loop rereads the queue until it is empty, so it picks up the new events
        // itself; a second loop would overwrite inFlight.
        if (lane.isSending) return;
        if (lane.countDown) StopRoutine(lane.countDown);
        lane.countDown = {};
        StartRoutine(SendingLoop(lane));
    } else if (!lane.countDown && !lane.queue.empty()) {
        lane.countDown = StartRoutine(CountDown(lane));
    }
}

engine::Routine TrackingManager::CountDown(Lane& lane) {
    co_await engine::WaitSeconds(WAITING_TIME);
    // Cleared before the check, which would otherwise call StopRoutine on the routine that is
    // executing it.
    lane.countDown = {};
    StartCheckSendEvents(lane, true);
}

// Reachability is read once, before the first batch. A batch that fails after that returns to the
// queue and is tried again in this loop, a second or more later. When offline, the events stay
// queued until another check starts a loop.
engine::Routine TrackingManager::SendingLoop(Lane& lane) {
    if (zdUID.empty()) co_return;
    lane.isSending = true;
    const bool offline = !MakerApi::IsReachable(gameInfo.get());
    if (offline) Logger::Error("Cannot send event when you're offline", Logger::TAG);
    while (!offline && !lane.queue.empty()) {
        co_await PostBatch(lane);
        if (!lane.queue.empty()) co_await engine::WaitSeconds(1.0f);
    }
    lane.isSending = false;
}

// With events 1 to 7 queued, 1 to 5 go in flight and 6 and 7 stay. If the post fails, the queue
// becomes 6, 7, 1, 2, 3, 4, 5, plus whatever was recorded meanwhile, ahead of the returned ones.
engine::Routine TrackingManager::PostBatch(Lane& lane) {
    const std::size_t count = std::min(MAX_EVENTS, lane.queue.size());
    lane.inFlight.assign(std::make_move_iterator(lane.queue.begin()),
                         std::make_move_iterator(lane.queue.begin() + static_cast<std::ptrdiff_t>(count)));
    lane.queue.erase(lane.queue.begin(), lane.queue.begin() + static_cast<std::ptrdiff_t>(count));

    DeviceInfo& device = DeviceInfo::Instance();
    TrackingMessage message;
    message.bundleId = gameInfo->bundleId;
    message.country = device.Country();
    message.device = device.DeviceModel();
    message.platform = device.Platform();
    message.zdUid = device.ZDUID().empty() ? zdUID : device.ZDUID();
    message.osVersion = device.OsVersion();
    // Copied rather than moved: inFlight is still needed for saving during the wait and for
    // requeueing after a failure.
    message.subMessages = lane.inFlight;
    const std::string json = engine::JsonRecord::ToText(message);
    Logger::Info("[TrackingMgr]Data Send: " + json, Logger::TAG);

    const std::string path = lane.mainQueue ? gameInfo->trackingEventAPI : std::string(xPromoEndpoint);
    auto request = MakerApi::Post(*gameInfo, path, json, MakerApi::kTimeout);
    co_await engine::Await(request->Send());

    switch (MakerApi::Classify(*request)) {
        case MakerApi::Outcome::Failed:
            Logger::Error(MakerApi::FailureText(*request, " - Send event Error: "), Logger::TAG);
            for (auto& e : lane.inFlight)
                lane.queue.push_back(std::move(e));
            break;
        case MakerApi::Outcome::Success:
            break;
        case MakerApi::Outcome::Other:
            Logger::Info("Server response with code : " + std::to_string(request->responseCode()),
                         Logger::TAG);
            break;
    }
    lane.inFlight.clear();
    // Marks the file for rewriting so that it stops listing events that were delivered or dropped.
    if (lane.mainQueue) dirty_ = true;
}

void TrackingManager::SendImpressionData(std::string json) {
    StartRoutine(PostImpression(std::move(json)));
}

// The text is taken by value so that it lives in the routine across the waits. Attempts follow one
// another without a pause, and an Other outcome uses one up just as a failure does, though without
// a log line.
engine::Routine TrackingManager::PostImpression(std::string json) {
    if (!gameInfo) co_return;
    // Without a server address there is nowhere to post to: the address would be the bare path.
    // Impressions are never kept, so this one is dropped, as when every attempt fails.
    if (gameInfo->ApiUrl().empty()) {
        if (!reportedNoServer_) Logger::Info("No server address: ad impressions are not sent", Logger::TAG);
        reportedNoServer_ = true;
        co_return;
    }
    for (int attempt = 0; attempt < kImpressionAttempts; ++attempt) {
        auto request = MakerApi::Post(*gameInfo, impressionURL, json, MakerApi::kImpressionTimeout);
        co_await engine::Await(request->Send());
        const MakerApi::Outcome outcome = MakerApi::Classify(*request);
        if (outcome == MakerApi::Outcome::Success) co_return;
        if (outcome == MakerApi::Outcome::Failed)
            Logger::Error(MakerApi::FailureText(*request, " - Send event Error: "), Logger::TAG);
    }
}

void TrackingManager::SaveQueue(engine::AtomicFile::Durability durability) {
    if (!queueLoaded_) return;  // nothing was read yet, so the file is still what it was
    // Cleared before writing, so a failed write is not repeated in the next frame but at the next
    // change, pause or quit.
    dirty_ = false;
    const std::vector<TrackingEvent> pending = PendingEvents();
    if (pending.empty()) {
        Utils::DeleteSaveFile(TRACKING_SAVE);
        return;
    }
    try {
        engine::AtomicFile::Write(Utils::RecordFilePath(TRACKING_SAVE, {}), engine::EncodeRecordList(pending),
                                  durability);
    } catch (const std::exception& e) {
        Logger::Error(std::string("[TrackingEvents]: ") + e.what(), Logger::TAG);
    }
}

// Writing here rather than in SendEvent makes several events in one frame cost a single write.
void TrackingManager::OnLateUpdate() {
    if (dirty_) SaveQueue(engine::AtomicFile::Durability::CrashSafe);
}

void TrackingManager::OnApplicationPause(bool paused) {
    if (paused) {
        startPauseTime = ClockNow(clock_);
        SaveQueue(engine::AtomicFile::Durability::Durable);
        return;
    }
    // Renewed before anything else is recorded, so new events carry the right session. Queued ones
    // keep the id MakeEvent gave them.
    GenerateUID();
    FBAppActive(nullptr);
    StartCheckSendEvents(main_, true);
    StartCheckSendEvents(xPromo_, true);
}

void TrackingManager::OnApplicationQuit() {
    SaveQueue(engine::AtomicFile::Durability::Durable);
}

}  // namespace Zandor
