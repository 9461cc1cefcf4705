#pragma once

#include <functional>
#include <string>

namespace sdk {

// Desktop stand-in for the push-messaging service. The calls are the service's: a dependency
// check that answers on a worker thread, and token and message notifications. The token is made
// once per installation (kept in the persistent data folder as "push_token") and handed out when
// the first token handler subscribes; messages come only from InjectMessage (a test, or the
// debug console), since the desktop has no push channel.
//
// Handlers may be subscribed from any thread; notifications reach them on the main thread, from
// DeliverPending, which the game calls once per frame.
class PushMessaging {
  public:
    enum class DependencyStatus { Available = 0, UnavailableDisabled = 1, UnavailableMissing = 2 };
    static const char* ToString(DependencyStatus status);

    struct Message {
        std::string from;
        std::string title;
        std::string body;
    };
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const Message& message)>;

    // Answers on a worker thread with the status set by SetDependencyStatus (default Available).
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    static void SubscribeTokenReceived(TokenHandler handler);
    static void SubscribeMessageReceived(MessageHandler handler);
    static void DeliverPending();

    // Test and console hooks.
    static void InjectMessage(Message message);
    static void SetDependencyStatus(DependencyStatus status);
    // The installation's token (made on first use).
    static std::string InstallationToken();
    // Waits for a running check, forgets every handler and pending notification.
    static void Reset();
};

}  // namespace sdk
