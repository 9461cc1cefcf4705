/*
 * Connects the push service to the maker's server and to the game's listeners.
 * OnInitializePushcoreMessenger subscribes the handlers and starts Registering, which waits until
 * SetupInfo has supplied the game's data and a token has arrived, in whichever order, and then
 * posts one registration. Messages take a separate path through OnMessageReceived and don't depend
 * on the registration.
 */
#include "src/services/PushMessagingMgr.h"

#include <exception>

#include "engine/core/FieldIO.h"
#include "engine/net/WebRequest.h"
#include "sdk/push/PushMessaging.h"
#include "src/core/Logger.h"
#include "src/services/DeviceInfo.h"
#include "src/services/GameInfo.h"
#include "src/services/MakerApi.h"
#include "src/services/ServiceRecords.h"

namespace Zandor {
ENGINE_REGISTER_COMPONENT(PushMessagingMgr, "PushMessagingMgr");
ENGINE_REGISTER_METHOD(PushMessagingMgr, OnInitializePushcoreMessenger);

void PushMessagingMgr::SetupInfo(std::shared_ptr<GameInfo> info, std::string uid) {
    // The first call wins: later calls change neither the asset nor the player id, even if the
    // first one passed a null asset.
    if (isSetUp) return;
    gameInfo = std::move(info);
    zduid = std::move(uid);
    // This flag is half of the condition Registering waits for, so it is set after the data it
    // announces.
    isSetUp = true;
}

void PushMessagingMgr::OnInitializePushcoreMessenger() {
    // A second run would subscribe the handlers twice and start a second registration.
    if (isInitCall) return;
    isInitCall = true;
    // The service's notifications outlive this component in the stand-in's lists; they reach it
    // through a handle that reads empty once it is gone.
    engine::Ref<PushMessagingMgr> self(this);
    sdk::PushMessaging::CheckAndFixDependenciesAsync([self](sdk::PushMessaging::DependencyStatus status) {
        // Possibly on another thread: only handlers are registered here.
        if (status == sdk::PushMessaging::DependencyStatus::Available) {
            sdk::PushMessaging::SubscribeTokenReceived([self](const std::string& t) {
                if (PushMessagingMgr* mgr = self.Get()) mgr->OnTokenReceived(t);
            });
            sdk::PushMessaging::SubscribeMessageReceived([self](const sdk::PushMessaging::Message& m) {
                if (PushMessagingMgr* mgr = self.Get()) mgr->OnMessageReceived(m.from, m.title, m.body);
            });
        } else {
            Logger::Error(std::string("Could not resolve all Pushcore dependencies: ") +
                              sdk::PushMessaging::ToString(status),
                          TAG);
        }
    });
    // Started without waiting for the dependency check; if that check fails, no token handler is
    // subscribed here and the routine keeps waiting.
    StartRoutine(Registering());
}

void PushMessagingMgr::OnUpdate() {
    // Pending notifications are handed over from the component's update, so they depend on this
    // component being updated.
    sdk::PushMessaging::DeliverPending();
}

void PushMessagingMgr::OnTokenReceived(const std::string& receivedToken) {
    Logger::Info("Received Registration Token: " + receivedToken, TAG);
    // Only stored here; Registering notices it through its wait condition. A token that arrives
    // after the registration replaces the stored one but is not posted.
    token = receivedToken;
}

void PushMessagingMgr::OnMessageReceived(const std::string& from, const std::string& title,
                                         const std::string& body) {
    // An exception thrown by a listener is logged here and doesn't pass back into the push service
    // that delivered the message.
    try {
        Logger::Info("Received a new message from: " + from, TAG);
        Logger::Info("Title: " + title, TAG);
        Logger::Info("Body: " + body, TAG);
        if (MessageNotifyEvent) MessageNotifyEvent->Raise(body);
    } catch (const std::exception& e) {
        Logger::Error(e.what(), "[OnMessageReceived]");
    }
}

engine::Routine PushMessagingMgr::Registering() {
    co_await engine::WaitUntil([this] { return isSetUp && !token.empty(); });
    // SetupInfo accepts a null asset and still counts as done, so the pointer is checked before
    // use; the routine then ends with registered_ false.
    if (!gameInfo) co_return;
    PushRegisterParams body;
    body.token = token;
    body.zdUid = zduid;
    body.bundleId = gameInfo->bundleId;
    body.country = DeviceInfo::Instance().Country();
    auto request = MakerApi::PostRecord(*gameInfo, PUSH_REGISTER_API, body, MakerApi::kTimeout);
    co_await engine::Await(request->Send());
    switch (MakerApi::Classify(*request)) {
        case MakerApi::Outcome::Failed:
            Logger::Info("Requesting failed: " + request->error(), TAG);
            break;
        case MakerApi::Outcome::Other:
            Logger::Info("Response code: " + std::to_string(request->responseCode()), TAG);
            break;
        case MakerApi::Outcome::Success:
            break;
    }
    // Reached after all three outcomes, so the flag says that the registration request has ended,
    // not that the server accepted it.
    registered_ = true;
}

}  // namespace Zandor
