#pragma once

#include <memory>

#include "engine/core/System.h"

namespace engine {

class World;

// Something that can vibrate: on the desktop, the motors of connected game controllers.
class RumbleDevice {
  public:
    virtual ~RumbleDevice() = default;
    // Both motors at strengths 0..1 for the given time. False when nothing rumbled (no controller
    // connected, or none that has motors).
    virtual bool Rumble(float lowFrequency, float highFrequency, int milliseconds) = 0;
};

// The world's vibration output. Without a device (headless runs, tests) every request is a quiet
// no-op. The program installs it with the SDL controller device before any scene loads; game code
// only looks it up (Find), so a request made while the frame walks its systems never adds one.
class Haptics : public System {
  public:
    static Haptics& Install(World& world);
    // The world's haptics, or nullptr when none was installed.
    static Haptics* Find(World& world);

    void SetDevice(std::unique_ptr<RumbleDevice> device) { device_ = std::move(device); }
    RumbleDevice* device() const { return device_.get(); }

    // Strengths are held to 0..1 and the time to 0..5000 ms; a zero time or two zero strengths
    // ask for nothing. True when a device rumbled.
    bool Rumble(float lowFrequency, float highFrequency, int milliseconds);

  private:
    std::unique_ptr<RumbleDevice> device_;
};

}  // namespace engine
