#include "tests/game/hazards/HazardLevel.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Preferences.h"
#include "tests/support/WaitFor.h"

namespace hazardtest {

using RunState = BaseGame::BaseGame::RunState;

namespace {
engine::World::Options ShippedAssets() {
    engine::World::Options o;
    o.assetsDir = BOLTFALL_ASSETS_DIR;
    return o;
}

engine::TemplateRef PlayerTemplate(const char* group) {
    auto t = std::make_shared<engine::TemplateData>();
    t->path = std::string("Templates/Test/") + group;
    t->file = t->path + ".json";
    t->root = {{"name", std::string(group) + " player"},
               {"components", {{{"type", "AudioSource"}, {"outputGroup", group}}}}};
    return t;
}

std::string ClipName(int id) {
    return "sound " + std::to_string(id);
}
}  // namespace

HazardLevel::HazardLevel(const char* scene) : world(ShippedAssets()) {
    engine::Log::SetEcho(false);
    engine::Paths::SetPersistentDataPath(dir.path().string());
    engine::GameObject* object = world.CreateObject("SoundSystem");
    object->SetActive(false);
    sound = object->AddComponent<Zandor::SoundSystem>();
    sound->Mixer = engine::AudioMixer::CreateDefault();
    sound->SFXPlayerTemplate = PlayerTemplate("SFX");
    sound->AmbPlayerTemplate = PlayerTemplate("Ambience");
    // Long enough to outlast every check of a test.
    for (int id = 0; id < Zandor::SOUND_TABLE_SIZE; ++id)
        sound->clips.push_back(engine::AudioClip::Silent(ClipName(id), 6000));
    object->SetActive(true);

    EXPECT_NE(world.scenes().LoadScene(scene), nullptr) << scene;
    world.Step(1);
    game = world.FindObjectOfType<BoltfallGame::Game>();
    EXPECT_NE(game, nullptr);
    if (game) game->BeginGame(false);
}

HazardLevel::~HazardLevel() {
    engine::Preferences::CloseDefault();
    engine::Paths::SetPersistentDataPath("");
}

bool HazardLevel::RunUntil(const std::function<bool()>& done) {
    return engine::test::StepUntil(world, done);
}

bool HazardLevel::Won() const {
    return game && game->GetRunState() == RunState::WIN;
}
bool HazardLevel::Lost() const {
    return game && game->GetRunState() == RunState::LOSE;
}
bool HazardLevel::Running() const {
    return game && game->GetRunState() == RunState::RUNNING;
}

int HazardLevel::Playing(Zandor::ExSoundIDs id) const {
    const std::string name = ClipName(static_cast<int>(id));
    int n = 0;
    for (const auto& player : sound->sfxPool)
        if (player && player->IsPlaying() && player->clip && player->clip->name() == name) ++n;
    return n;
}

}  // namespace hazardtest
