#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/native/MainThreadQueue.h"

namespace engine {
class World;
}

namespace sdk {

class ToastView;

// The scene object of the boot scene that receives the plugin's messages about the device
// (sound mode, connection).
inline constexpr const char* kBootObjectName = "Boot";

// What the program's application context offers the plugin: the process environment (injectable
// so that tests can set a locale or XDG folders without touching the real one), the kernel's
// route tables, and the --offline switch.
struct DesktopContext {
    std::function<std::string(std::string_view name)> environment;  // "" when unset
    std::vector<std::string> routeTables = {"/proc/net/route", "/proc/net/ipv6_route"};
    bool offline = false;

    std::string Env(std::string_view name) const;
};

// Finds installed applications by their desktop entries: "<id>.desktop" in the applications
// folder of $XDG_DATA_HOME (default ~/.local/share) and of each folder of $XDG_DATA_DIRS
// (default /usr/local/share:/usr/share).
class DesktopPackageManager {
  public:
    explicit DesktopPackageManager(const DesktopContext& context) : context_(context) {}

    // The identifier comes from a server: only letters, digits, dots, dashes and underscores (at
    // most 255) make a file name that stays inside those folders; anything else is not installed.
    static bool IsValidPackageName(std::string_view id);
    // The desktop entry that launches `id`, or nothing. Throws std::filesystem::filesystem_error
    // when a folder cannot be read.
    std::optional<std::string> GetLaunchIntentForPackage(std::string_view id) const;
    std::vector<std::string> ApplicationFolders() const;

  private:
    const DesktopContext& context_;
};

// The running program as the plugin sees it: its context, its package manager, the main-thread
// queue ("UI thread" runnables and plugin messages run there between frames) and the notice
// drawn over the game for toasts. The program makes one for its world; tests make their own.
class DesktopActivity {
  public:
    DesktopActivity(engine::World& world, DesktopContext context);
    ~DesktopActivity();
    DesktopActivity(const DesktopActivity&) = delete;
    DesktopActivity& operator=(const DesktopActivity&) = delete;

    // The activity of the running program, or nullptr (no program, or it has ended).
    static DesktopActivity* Current();

    const DesktopContext& GetApplicationContext() const { return context_; }
    DesktopContext& context() { return context_; }
    DesktopPackageManager GetPackageManager() const { return DesktopPackageManager(context_); }
    // Posts a task for the main thread; safe from any thread.
    void RunOnUiThread(std::function<void()> task);
    const std::shared_ptr<MainThreadQueue>& queue() const { return queue_; }
    engine::World& world() const { return world_; }

    // True when the machine has a usable default route (and --offline was not given).
    bool IsNetworkReachable() const;

    // The notice over the game that toasts are drawn on; made on first use.
    ToastView* toastView();

  private:
    engine::World& world_;
    DesktopContext context_;
    std::shared_ptr<MainThreadQueue> queue_;
    DesktopActivity* previous_ = nullptr;
};

// Watches the connection from the main thread: every kCheckSeconds of unscaled time it reads the
// route tables, and when the answer differs from the last one it tells the boot object
// (OnInternetConnectionResponse with "true" or "false"). The first reading only sets the baseline.
// It serves the world's current activity and rests while there is none.
class ConnectionWatch : public engine::System {
  public:
    static constexpr float kCheckSeconds = 3.f;
    void BeginFrame(engine::World& world) override;

  private:
    float untilCheck_ = 0;
    int last_ = -1;  // -1 before the first reading
};

// True when one of the route tables has an active default route that is not on the loopback
// interface; tables that cannot be read count as having none.
bool HasDefaultRoute(const std::vector<std::string>& routeTables);

}  // namespace sdk
