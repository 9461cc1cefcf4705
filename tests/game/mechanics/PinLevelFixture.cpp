/*
 * Builds a fresh world for a level, plays it with pointer samples one frame at a time, and logs
 * the sounds and rumbles so that tests can count them. Load has to come first, because it sets the
 * world, input, camera and game that the other helpers use. The pointer helpers hand over a sample
 * and then call Step, which runs the frame and adds newly started voices to the sound log, while
 * rumbles are logged by the device itself. Loading again leaves both logs as they are, so a test
 * that wants counts from a certain moment clears them.
 */
#include "tests/game/mechanics/PinLevelFixture.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Haptics.h"

namespace pintest {

namespace {
// Writes into a list owned by the fixture, so that list must outlive the device.
class RecordingRumble : public engine::RumbleDevice {
  public:
    explicit RecordingRumble(std::vector<Zandor::HapticFeedback::Pulse>& out) : out_(out) {}
    bool Rumble(float low, float high, int ms) override {
        out_.push_back({low, high, ms});
        return true;
    }

  private:
    std::vector<Zandor::HapticFeedback::Pulse>& out_;
};

// The sound system as the boot scene holds it, with a silent clip named after every sound.
void AddSoundSystem(engine::World& world) {
    engine::GameObject* object = world.CreateObject("SoundSystem");
    object->SetActive(false);
    auto* sound = object->AddComponent<Zandor::SoundSystem>();
    sound->Mixer = engine::AudioMixer::CreateDefault();
    auto player = std::make_shared<engine::TemplateData>();
    player->path = "Templates/Test/SFX";
    player->file = "Templates/Test/SFX.json";
    player->root = {{"name", "SFX player"},
                    {"components", {{{"type", "AudioSource"}, {"outputGroup", "SFX"}}}}};
    sound->SFXPlayerTemplate = player;
    sound->AmbPlayerTemplate = player;
    engine::GameObject* music = world.CreateObject("Music", &object->transform());
    sound->MusicPlayer = music->AddComponent<engine::AudioSource>();
    // Clips are added in id order, so the index of each clip is its sound id. The clip name is
    // what Step logs and Count compares.
    for (int id = 0; id < Zandor::SOUND_TABLE_SIZE; ++id)
        sound->clips.push_back(engine::AudioClip::Silent(std::string(Zandor::SoundName(id)), 0.5));
    object->SetActive(true);
}
}  // namespace

void PinLevel::Load(const char* scene) {
    shipped.reset();
    // Step ignores voices up to this id, so a value kept from the old world could hide the first
    // sounds of the new one.
    lastVoice = 0;
    shipped = std::make_unique<engine::test::ShippedWorld>();
    world = &shipped->world();
    // Installed before the level loads, as the program does at start-up.
    input = &world->GetOrAddSystem<engine::InputSystem>();
    engine::Haptics::Install(*world).SetDevice(std::make_unique<RecordingRumble>(rumbles));
    AddSoundSystem(*world);
    ASSERT_NE(world->scenes().LoadScene(scene), nullptr) << log.Text();
    Step(1);
    game = world->FindObjectOfType<BoltfallGame::Game>();
    camera = engine::Camera::main();
    ASSERT_TRUE(game && camera);
    game->BeginGame(false);
}

void PinLevel::TearDown() {
    world = nullptr;
    // The rumble list is declared after the world and would be destroyed before it, so the world
    // goes here, while the list its device writes to still exists.
    shipped.reset();
}

BoltfallGame::Pin* PinLevel::P(const std::string& name) {
    engine::GameObject* o = world->FindObject(name);
    return o ? o->GetComponent<BoltfallGame::Pin>() : nullptr;
}

void PinLevel::Press(const engine::Vec3& at, int pointer) {
    input->Press(pointer, Screen(at));
    Step(1);
}

void PinLevel::DragTo(const engine::Vec3& from, const engine::Vec3& to, int steps, int pointer) {
    // Starts at 1 because the press already gave the starting point. A drag of 0.3 in 3 steps
    // sends 0.1, 0.2 and 0.3, ending exactly on the target.
    for (int i = 1; i <= steps; ++i) {
        input->Move(pointer, Screen(from + (to - from) * (static_cast<float>(i) / steps)));
        Step(1);
    }
}

void PinLevel::Release(int pointer) {
    input->Release(pointer);
    Step(1);
}

void PinLevel::Tap(const engine::Vec3& at, int pointer) {
    input->Tap(pointer, Screen(at));
    Step(1);
}

bool PinLevel::RunUntil(BoltfallGame::Pin* pin, BoltfallGame::Pin::STATE state, float seconds) {
    // Game time: headless frames advance a fixed interval, so this is exact, not a wall-clock wait.
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
        // Tested before stepping, so a pin already in the state costs no frame. The test after the
        // loop covers the last step.
        if (pin->GetState() == state) return true;
        Step(1);
    }
    return pin->GetState() == state;
}

engine::Vec3 PinLevel::Grip(BoltfallGame::Pin* pin) const {
    return pin->transform().position() + pin->GetDirection() * 0.6f;
}

void PinLevel::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        world->Step(1);
        for (const auto& voice : engine::AudioSystem::Of(*world).voices())
            if (voice.id > lastVoice) {
                // Raised inside the loop, which relies on voices being listed in rising id order.
                lastVoice = voice.id;
                played.push_back(voice.clip ? voice.clip->name() : "");
            }
    }
}

int PinLevel::Count(const char* sound) const {
    return static_cast<int>(std::count(played.begin(), played.end(), sound));
}

int PinLevel::Count(Zandor::UIFeedbackType kind) const {
    // Rumbles are told apart by their values alone, so two kinds with the same pulse would be
    // counted together.
    const Zandor::HapticFeedback::Pulse want = Zandor::HapticFeedback::PulseFor(kind);
    return static_cast<int>(std::count_if(rumbles.begin(), rumbles.end(), [&](const auto& p) {
        return p.milliseconds == want.milliseconds && p.lowFrequency == want.lowFrequency &&
               p.highFrequency == want.highFrequency;
    }));
}

}  // namespace pintest
