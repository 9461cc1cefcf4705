#include "tests/game/mechanics/PinLevelFixture.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Preferences.h"

namespace pintest {

void PinLevel::Load(const char* scene) {
    engine::Log::SetEcho(false);
    engine::Paths::SetPersistentDataPath(dir.path().string());
    engine::World::Options o;
    o.assetsDir = BOLTFALL_ASSETS_DIR;
    world = std::make_unique<engine::World>(o);
    // Installed before the level loads, as the program does at start-up.
    input = &world->GetOrAddSystem<engine::InputSystem>();
    BoltfallGame::PinFeedback::listener() = [this](BoltfallGame::PinCue c) { cues.push_back(c); };
    ASSERT_NE(world->scenes().LoadScene(scene), nullptr) << log.Text();
    world->Step(1);
    game = world->FindObjectOfType<BoltfallGame::Game>();
    camera = engine::Camera::main();
    ASSERT_TRUE(game && camera);
    game->BeginGame(false);
}

void PinLevel::TearDown() {
    BoltfallGame::PinFeedback::listener() = {};
    world.reset();
    engine::Preferences::CloseDefault();
    engine::Paths::SetPersistentDataPath("");
    engine::Log::SetEcho(true);
}

BoltfallGame::Pin* PinLevel::P(const std::string& name) {
    engine::GameObject* o = world->FindObject(name);
    return o ? o->GetComponent<BoltfallGame::Pin>() : nullptr;
}

void PinLevel::Press(const engine::Vec3& at, int pointer) {
    input->Press(pointer, Screen(at));
    world->Step(1);
}

void PinLevel::DragTo(const engine::Vec3& from, const engine::Vec3& to, int steps, int pointer) {
    for (int i = 1; i <= steps; ++i) {
        input->Move(pointer, Screen(from + (to - from) * (static_cast<float>(i) / steps)));
        world->Step(1);
    }
}

void PinLevel::Release(int pointer) {
    input->Release(pointer);
    world->Step(1);
}

void PinLevel::Tap(const engine::Vec3& at, int pointer) {
    input->Tap(pointer, Screen(at));
    world->Step(1);
}

bool PinLevel::RunUntil(BoltfallGame::Pin* pin, BoltfallGame::Pin::STATE state, float seconds) {
    // Game time: headless frames advance a fixed interval, so this is exact, not a wall-clock wait.
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
        if (pin->GetState() == state) return true;
        world->Step(1);
    }
    return pin->GetState() == state;
}

engine::Vec3 PinLevel::Grip(BoltfallGame::Pin* pin) const {
    return pin->transform().position() + pin->GetDirection() * 0.6f;
}

int PinLevel::Count(BoltfallGame::PinCue cue) const {
    return static_cast<int>(std::count(cues.begin(), cues.end(), cue));
}

}  // namespace pintest
