#pragma once

#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "src/core/SingletonPersistent.h"
#include "src/core/StringEvent.h"

namespace Zandor {

class GameInfo;

// Obtains a push token once the player has played far enough and registers it with the maker's
// server; received messages are raised on MessageNotifyEvent with their body.
// idle --OnInitializePushcoreMessenger--> requested --dependencies available--> subscribed
//      --token and SetupInfo both present--> registered (once per run)
class PushMessagingMgr : public Utilities::SingletonPersistent<PushMessagingMgr> {
  public:
    static constexpr const char* PUSH_REGISTER_API = "player/push/registration";
    static constexpr const char* TAG = "[PUSHCORE]";

    std::shared_ptr<StringEvent> MessageNotifyEvent;

    template <class V>
    void Reflect(V& v) {
        v("MessageNotifyEvent", MessageNotifyEvent);
    }

    void SetupInfo(std::shared_ptr<GameInfo> info, std::string uid);
    void OnInitializePushcoreMessenger();
    void OnTokenReceived(const std::string& receivedToken);
    void OnMessageReceived(const std::string& from, const std::string& title, const std::string& body);

    const std::string& Token() const { return token; }
    bool IsRegistered() const { return registered_; }

  protected:
    void OnUpdate() override;

  private:
    engine::Routine Registering();

    std::shared_ptr<GameInfo> gameInfo;
    std::string token;
    std::string zduid;
    bool isSetUp = false;
    bool isInitCall = false;
    bool registered_ = false;
};

}  // namespace Zandor
