/*
 * Stores the sound mode under a mutex and forwards changes to the boot object through the
 * activity's queue. Setup has to come first, since without a queue changes are recorded but not
 * sent.
 */
#include "sdk/native/MuteDetector.h"

#include "sdk/native/DesktopActivity.h"

namespace sdk {

void MuteDetector::Setup(DesktopActivity& context) {
    std::lock_guard lock(mutex_);
    queue_ = context.queue();
}

std::string MuteDetector::GetSoundMode() const {
    std::lock_guard lock(mutex_);
    return mode_;
}

void MuteDetector::StartListeningSoundModeChange() {
    std::lock_guard lock(mutex_);
    listening_ = true;
}

void MuteDetector::StopListeningSoundModeChange() {
    std::lock_guard lock(mutex_);
    listening_ = false;
}

bool MuteDetector::listening() const {
    std::lock_guard lock(mutex_);
    return listening_;
}

void MuteDetector::ReportSoundModeChange(const std::string& mode) {
    std::shared_ptr<MainThreadQueue> queue;
    {
        std::lock_guard lock(mutex_);
        if (mode == mode_) return;
        // Recorded even when nobody listens, so GetSoundMode stays current; starting to listen
        // later does not send the missed change.
        mode_ = mode;
        if (!listening_) return;
        queue = queue_;
    }
    if (queue) queue->SendMessage(kBootObjectName, "OnSoundModeChanged", mode);
}

}  // namespace sdk
