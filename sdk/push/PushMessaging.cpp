/*
 * Imitates a push service inside the process: tokens and messages wait in queues until
 * DeliverPending hands them to the subscribed handlers on its caller's thread. The calls share one
 * State, whose mutex guards the queues, handler lists, status and announcement flag. The
 * dependency check answers on its own thread instead, and the previous one is joined before a new
 * one starts. That thread object sits outside the mutex, so checks and Reset must not overlap.
 */
#include "sdk/push/PushMessaging.h"

#include <atomic>
#include <deque>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/records/AtomicFile.h"
#include "engine/storage/Paths.h"

namespace sdk {
namespace {

struct State {
    std::mutex mutex;
    std::vector<PushMessaging::TokenHandler> tokenHandlers;
    std::vector<PushMessaging::MessageHandler> messageHandlers;
    std::deque<std::string> pendingTokens;
    std::deque<PushMessaging::Message> pendingMessages;
    PushMessaging::DependencyStatus status = PushMessaging::DependencyStatus::Available;
    bool announced = false;
    std::thread checker;  // the last dependency check; joined before the next and at exit

    // Destroying a std::thread that is still joinable ends the program, so the last check is
    // waited for here.
    ~State() {
        if (checker.joinable()) checker.join();
    }
};

State& Shared() {
    static State state;
    return state;
}

constexpr const char* kTokenFile = "push_token";

// Draws 64 characters from an alphabet of exactly 64, so a 32-bit random value modulo 64 favours
// none of them. With the 8-character prefix a token is 72 long.
std::string MakeToken() {
    static const char* kAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_";
    std::random_device device;
    std::string token = "desktop:";
    for (int i = 0; i < 64; ++i)
        token += kAlphabet[device() % 64];
    return token;
}

}  // namespace

const char* PushMessaging::ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
    }
    return "UnavailableOther";
}

void PushMessaging::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    State& s = Shared();
    {
        std::lock_guard lock(s.mutex);
        if (!s.announced)
            engine::Log::Info("[Push messaging] desktop stand-in: no push channel; messages are injected");
        s.announced = true;
    }
    // Joined without the mutex held: the earlier callback may itself subscribe or set the status,
    // and would otherwise wait for the mutex for good.
    if (s.checker.joinable()) s.checker.join();
    DependencyStatus status;
    {
        std::lock_guard lock(s.mutex);
        // Read after the join, so a status set by the earlier callback counts. The thread gets a
        // copy, which later changes do not reach.
        status = s.status;
    }
    s.checker = std::thread([done = std::move(done), status] {
        if (done) done(status);
    });
}

void PushMessaging::SubscribeTokenReceived(TokenHandler handler) {
    // Fetched before locking, because it may read and write the token file.
    const std::string token = InstallationToken();
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.tokenHandlers.push_back(std::move(handler));
    // Queued on each subscription, so the next DeliverPending passes it to the new handler and to
    // those already there.
    s.pendingTokens.push_back(token);
}

void PushMessaging::SubscribeMessageReceived(MessageHandler handler) {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.messageHandlers.push_back(std::move(handler));
}

void PushMessaging::DeliverPending() {
    State& s = Shared();
    std::deque<std::string> tokens;
    std::deque<Message> messages;
    std::vector<TokenHandler> tokenHandlers;
    std::vector<MessageHandler> messageHandlers;
    {
        std::lock_guard lock(s.mutex);
        tokens.swap(s.pendingTokens);
        // Messages stay queued until a message handler exists. Tokens need no such test, as each
        // is queued together with a handler.
        if (!s.messageHandlers.empty()) messages.swap(s.pendingMessages);
        // Copies, so a handler that subscribes during delivery does not disturb the loops below;
        // whatever it queues waits for the next call.
        tokenHandlers = s.tokenHandlers;
        messageHandlers = s.messageHandlers;
    }
    // Handlers run outside the lock: they may subscribe or inject again.
    for (const auto& token : tokens)
        for (const auto& h : tokenHandlers)
            if (h) h(token);
    for (const auto& message : messages)
        for (const auto& h : messageHandlers)
            if (h) h(message);
}

void PushMessaging::InjectMessage(Message message) {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    // Bounded like a device's notification tray: the oldest unread ones go first.
    if (s.pendingMessages.size() >= 100) s.pendingMessages.pop_front();
    s.pendingMessages.push_back(std::move(message));
}

void PushMessaging::SetDependencyStatus(DependencyStatus status) {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.status = status;
}

std::string PushMessaging::InstallationToken() {
    const std::string folder = engine::Paths::PersistentDataPath();
    // Without a folder nothing can be kept, so each call makes a different token.
    if (folder.empty()) return MakeToken();
    const std::filesystem::path file = std::filesystem::path(folder) / kTokenFile;
    try {
        const auto bytes = engine::AtomicFile::Read(file, 1024);
        const std::string token(bytes.begin(), bytes.end());
        if (token.rfind("desktop:", 0) == 0) return token;
    } catch (const std::exception&) {
        // No token yet (or a damaged one): make a new one below.
    }
    const std::string token = MakeToken();
    try {
        engine::AtomicFile::Write(file, token);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[Push messaging] cannot keep the token: ") + e.what());
    }
    return token;
}

// Joins before locking for the same reason as the check does. The token file and the announced
// flag are left alone, so the notice is not logged again.
void PushMessaging::Reset() {
    State& s = Shared();
    if (s.checker.joinable()) s.checker.join();
    std::lock_guard lock(s.mutex);
    s.tokenHandlers.clear();
    s.messageHandlers.clear();
    s.pendingTokens.clear();
    s.pendingMessages.clear();
    s.status = DependencyStatus::Available;
}

}  // namespace sdk
