// Haptic feedback through the engine's vibration output: every kind, with and without a device.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Haptics.h"
#include "src/core/HapticFeedback.h"
#include "tests/support/HeadlessWorld.h"

using Zandor::HapticFeedback;
using Zandor::UIFeedbackType;

using engine::test::NoFiles;

namespace {

// The test gives the recorder away in a unique_ptr, so requests go to a vector that the test keeps
// and can read after the frame.
struct Recorder : engine::RumbleDevice {
    struct Call {
        float low, high;
        int ms;
    };
    std::vector<Call>* calls;
    explicit Recorder(std::vector<Call>* c) : calls(c) {}
    bool Rumble(float low, float high, int ms) override {
        calls->push_back({low, high, ms});
        return true;
    }
};

// Takes the stronger of the two motors, so a pulse of 0.2 low and 0.6 high counts as 0.6, and a
// pulse that drives only one motor still counts as above zero.
float Strength(const HapticFeedback::Pulse& p) {
    return std::max(p.lowFrequency, p.highFrequency);
}

// Game code asks for feedback from inside the frame, where the world is current.
class Buzzer : public engine::Component {
  public:
    std::vector<UIFeedbackType> kinds;
    void OnUpdate() override {
        for (UIFeedbackType k : kinds)
            HapticFeedback::Generate(k);
        // Each request is for one frame only; without this, a later Step would ask for the same
        // kinds again.
        kinds.clear();
    }
};

// The kinds that must rumble. The order matters, because the first test compares call i with entry
// i; NONE is left out and added there separately.
const UIFeedbackType kKinds[] = {UIFeedbackType::Selection,    UIFeedbackType::ImpactLight,
                                 UIFeedbackType::ImpactMedium, UIFeedbackType::ImpactHeavy,
                                 UIFeedbackType::Success,      UIFeedbackType::Warning,
                                 UIFeedbackType::Error,        UIFeedbackType::Soft};

TEST(HapticFeedbackTest, EveryKindRumblesTheController) {
    engine::World world(NoFiles());
    std::vector<Recorder::Call> calls;
    engine::Haptics::Install(world).SetDevice(std::make_unique<Recorder>(&calls));
    auto* buzzer = world.CreateObject("Buzzer")->AddComponent<Buzzer>();
    buzzer->kinds.assign(std::begin(kKinds), std::end(kKinds));
    // NONE comes after the eight real kinds, so a rumble for it would show up as a ninth call.
    buzzer->kinds.push_back(UIFeedbackType::NONE);
    world.Step();
    // This has to stop the test on a mismatch, since the loop below uses the number of calls to
    // index kKinds and a ninth call would read past its end.
    ASSERT_EQ(calls.size(), std::size(kKinds)) << "NONE rumbles nothing";
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const auto pulse = HapticFeedback::PulseFor(kKinds[i]);
        EXPECT_EQ(calls[i].ms, pulse.milliseconds);
        EXPECT_EQ(calls[i].low, pulse.lowFrequency);
        EXPECT_EQ(calls[i].high, pulse.highFrequency);
        EXPECT_GT(Strength(pulse), 0.f);
        EXPECT_LE(Strength(pulse), 1.f);
    }
}

TEST(HapticFeedbackTest, LightKindsAreShorterAndWeakerThanHeavyOnes) {
    // Only the first pair spells out its type; the braces after it are converted to the same one.
    // The impact rows chain light below medium and medium below heavy.
    for (auto [light, heavy] : {std::pair{UIFeedbackType::Selection, UIFeedbackType::ImpactHeavy},
                                {UIFeedbackType::ImpactLight, UIFeedbackType::ImpactMedium},
                                {UIFeedbackType::ImpactMedium, UIFeedbackType::ImpactHeavy},
                                {UIFeedbackType::Soft, UIFeedbackType::Error},
                                {UIFeedbackType::Success, UIFeedbackType::Error}}) {
        const auto l = HapticFeedback::PulseFor(light), h = HapticFeedback::PulseFor(heavy);
        // Both comparisons are strict, so two kinds with equal length or equal strength fail.
        EXPECT_LT(l.milliseconds, h.milliseconds)
            << static_cast<int>(light) << " vs " << static_cast<int>(heavy);
        EXPECT_LT(Strength(l), Strength(h)) << static_cast<int>(light) << " vs " << static_cast<int>(heavy);
    }
}

TEST(HapticFeedbackTest, NothingHappensWithoutAControllerOrAWorld) {
    HapticFeedback::Generate(UIFeedbackType::ImpactHeavy);  // no world running
    engine::World bare(NoFiles());                          // no vibration output installed
    auto* buzzer = bare.CreateObject("Buzzer")->AddComponent<Buzzer>();
    buzzer->kinds = {UIFeedbackType::Error};
    bare.Step();
    EXPECT_EQ(engine::Haptics::Find(bare), nullptr) << "asking never installs one";

    engine::World headless(NoFiles());
    engine::Haptics& haptics = engine::Haptics::Install(headless);  // no device: headless
    // The strengths and the duration are in range here, so false can only come from the missing
    // device.
    EXPECT_FALSE(haptics.Rumble(1, 1, 100));
    auto* other = headless.CreateObject("Buzzer")->AddComponent<Buzzer>();
    other->kinds = {UIFeedbackType::Error};
    // Nothing is checked after this step: the test passes if a request with an output but no
    // device is simply dropped.
    headless.Step();
}

TEST(HapticFeedbackTest, RumbleRequestsAreHeldToTheDevicesRange) {
    engine::World world(NoFiles());
    std::vector<Recorder::Call> calls;
    engine::Haptics& haptics = engine::Haptics::Install(world);
    haptics.SetDevice(std::make_unique<Recorder>(&calls));
    // Out-of-range values are clamped and still sent: 2 becomes 1, -1 becomes 0 and 99999 ms
    // becomes 5000 ms, as the recorded call shows below.
    EXPECT_TRUE(haptics.Rumble(2.f, -1.f, 99999));
    // These three leave nothing to play: no strength, no duration, and a strength that is not a
    // number. Each must answer false without reaching the device.
    EXPECT_FALSE(haptics.Rumble(0.f, 0.f, 100));
    EXPECT_FALSE(haptics.Rumble(1.f, 1.f, 0));
    EXPECT_FALSE(haptics.Rumble(std::numeric_limits<float>::quiet_NaN(), 0.f, 100));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].low, 1.f);
    EXPECT_EQ(calls[0].high, 0.f);
    EXPECT_EQ(calls[0].ms, 5000);
}

}  // namespace
