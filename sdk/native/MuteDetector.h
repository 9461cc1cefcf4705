#pragma once

#include <memory>
#include <mutex>
#include <string>

namespace sdk {

class DesktopActivity;
class MainThreadQueue;

// The ringer's sound mode and its changes. A desktop has no ringer: the mode is "normal" until
// something reports another one (ReportSoundModeChange: a test, or a desktop integration), and
// while listening every change is sent to the boot scene object as OnSoundModeChanged with the
// new mode. Modes: "normal", "vibrate", "silent".
class MuteDetector {
  public:
    static constexpr const char* NORMAL = "normal";
    static constexpr const char* VIBRATE = "vibrate";
    static constexpr const char* SILENT = "silent";

    void Setup(DesktopActivity& context);
    std::string GetSoundMode() const;
    void StartListeningSoundModeChange();
    void StopListeningSoundModeChange();
    bool listening() const;

    // The device's mode changed; safe from any thread. A report of the current mode is no change.
    void ReportSoundModeChange(const std::string& mode);

  private:
    mutable std::mutex mutex_;
    std::shared_ptr<MainThreadQueue> queue_;
    std::string mode_ = NORMAL;
    bool listening_ = false;
};

}  // namespace sdk
