// The sound system on the null audio backend: the table, the player pools, the shared level sounds,
// the mixer mapping of the settings and the stored settings record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <set>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/records/JsonRecord.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Preferences.h"
#include "src/core/OfflineData.h"
#include "src/core/SoundSystem.h"
#include "src/core/SoundTrigger.h"
#include "tests/storage/TempDir.h"
#include "tests/support/HeadlessWorld.h"

using namespace Zandor;
using engine::AudioClip;
using engine::AudioSource;

using engine::test::Frames;
using engine::test::NoFiles;

namespace {

// Builds a player template in memory, so the pools can be tested without asset files. The group
// name serves as object name and output group. Without a source the template has no components at
// all, which is the broken case one test needs.
engine::TemplateRef PlayerTemplate(const char* group, bool withSource = true) {
    auto t = std::make_shared<engine::TemplateData>();
    t->path = std::string("Templates/Test/") + group;
    t->file = t->path + ".json";
    t->root = {{"name", std::string(group) + " player"}};
    // The outermost braces make a JSON array and the next ones its single object, which holds the
    // type and the output group.
    if (withSource) t->root["components"] = {{{"type", "AudioSource"}, {"outputGroup", group}}};
    return t;
}

class SoundSystemTest : public testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Paths::SetPersistentDataPath(dir.path().string());
    }
    void TearDown() override {
        world.Shutdown();  // its sound system saves on quit: into this test's folder, not the user's
        // The query is static, and one test installs a lambda that refers to its own local
        // variable, so it must not stay set for the next test.
        SoundSystem::SetOtherAudioQuery(nullptr);
        // The store is closed after the shutdown above has saved into it and before the path is
        // reset, so nothing from this test stays open for the next one.
        engine::Preferences::CloseDefault();
        engine::Paths::SetPersistentDataPath("");
        engine::Log::SetEcho(true);
    }

    // A sound system whose table holds a silent clip of `seconds` for every identifier, named
    // after it; its first frame has run (settings read, mixer set).
    SoundSystem* Make(double seconds = 0.5) {
        engine::GameObject* object = world.CreateObject("SoundSystem");
        // Kept inactive until every field is filled in, so that the first frame finds the mixer,
        // the players and the clips in place.
        object->SetActive(false);
        auto* sound = object->AddComponent<SoundSystem>();
        sound->Mixer = engine::AudioMixer::CreateDefault();
        engine::GameObject* music = world.CreateObject("Music", &object->transform());
        auto* musicSource = music->AddComponent<AudioSource>();
        musicSource->outputGroup = "Music";
        // Music has one fixed player that is a child of the sound system, while effects and
        // ambience get theirs from templates on demand. A later test counts on this being the only
        // child at the start.
        sound->MusicPlayer = musicSource;
        sound->SFXPlayerTemplate = PlayerTemplate("SFX");
        sound->AmbPlayerTemplate = PlayerTemplate("Ambience");
        // The position in the list is the sound identifier, so clips must be added in table order
        // without gaps.
        for (int id = 0; id < SOUND_TABLE_SIZE; ++id)
            sound->clips.push_back(AudioClip::Silent(std::string(SoundName(id)), seconds));
        object->SetActive(true);
        // This frame reads the stored settings, so a test that wants other settings has to store
        // them before calling Make.
        world.Step();
        return sound;
    }

    float Mixer(SoundSystem& sound, const char* parameter) {
        // Starts at a value outside the -80 to 0 range used by the mixer, so a failed read cannot
        // pass for a real level.
        float db = 1;
        EXPECT_TRUE(sound.Mixer->GetFloat(parameter, db)) << parameter;
        return db;
    }

    // Counts the voices of the whole world, not of one sound system, so a test that loops over
    // several must destroy each before the next.
    std::size_t Voices() { return engine::AudioSystem::Of(world).voices().size(); }

    // Declared before the world and therefore destroyed after it, so the folder outlasts
    // everything the world may still write.
    TempDir dir;
    engine::World world{NoFiles()};
};

TEST_F(SoundSystemTest, TheTableKeepsItsOrderAndNames) {
    EXPECT_EQ(SOUND_TABLE_SIZE, 61);
    EXPECT_EQ(SoundName(0), "SFX_SONIC_BRAND");
    EXPECT_EQ(SoundName(1), "BGM");
    EXPECT_EQ(SoundName(19), "SFX_CLANK");
    EXPECT_EQ(SoundName(60), "SFX_SPIKES_SPIN_LOOP");
    // One below and one past the valid 0 to 60 give an empty name instead of reading outside the
    // table.
    EXPECT_EQ(SoundName(-1), "");
    EXPECT_EQ(SoundName(61), "");
    int members = 0;
    // An identifier's number is its row in the table, so an entry that is added, moved or renamed
    // on one side only fails here. EMPTY is counted but has no row to compare: 1 + 60 = 61.
    for (const auto& n : EnumNames(ExSoundIDs{})) {
        ++members;
        if (n.value != ExSoundIDs::EMPTY) {
            EXPECT_EQ(SoundName(static_cast<int>(n.value)), n.name);
        }
    }
    EXPECT_EQ(members, 61) << "EMPTY and 1..60; 0 belongs to SoundIDs";
}

TEST_F(SoundSystemTest, IdentifiersOutsideTheTablePlayNothing) {
    SoundSystem* sound = Make();
    EXPECT_EQ(sound->PlaySFX(ExSoundIDs::EMPTY), nullptr);
    EXPECT_EQ(sound->PlaySFX(SoundIDs::EMPTY), nullptr);
    EXPECT_EQ(sound->PlaySFX(SOUND_TABLE_SIZE), nullptr);
    EXPECT_EQ(sound->PlayBGM(-7), nullptr);
    EXPECT_EQ(Voices(), 0u);
    // Row 0 is a real sound, so a check that treated 0 as "no sound" would fail here.
    AudioSource* brand = sound->PlaySFX(SoundIDs::SFX_SONIC_BRAND);
    ASSERT_NE(brand, nullptr);
    EXPECT_EQ(brand->clip->name(), "SFX_SONIC_BRAND");
}

TEST_F(SoundSystemTest, RandomRangeIncludesBothEnds) {
    SoundSystem* sound = Make();
    std::set<std::string> heard;
    // With three equally likely sounds, the chance of missing one in 200 draws is far below one in
    // a billion, so the test does not depend on luck.
    for (int i = 0; i < 200; ++i) {
        AudioSource* s = sound->PlayRandomSFX(ExSoundIDs::SFX_IMPACT_HARD_1, ExSoundIDs::SFX_IMPACT_HARD_3);
        ASSERT_NE(s, nullptr);
        heard.insert(s->clip->name());
        // Stopping each sound before the next draw frees its player, which is why 200 plays need
        // only one.
        s->Stop();
    }
    EXPECT_EQ(heard, (std::set<std::string>{"SFX_IMPACT_HARD_1", "SFX_IMPACT_HARD_2", "SFX_IMPACT_HARD_3"}));
    EXPECT_EQ(sound->sfxPool.size(), 1u) << "a stopped player is taken again";
}

TEST_F(SoundSystemTest, PoolsGrowOnlyAsFarAsSoundsOverlap) {
    // The clip is shorter than the 0.4 seconds stepped below, so both effects have ended by then
    // while the looping ambience still holds its player.
    SoundSystem* sound = Make(0.25);
    AudioSource* a = sound->PlaySFX(ExSoundIDs::SFX_POP_BUBBLE);
    AudioSource* b = sound->PlaySFX(ExSoundIDs::SFX_POP_BUBBLE);
    AudioSource* c = sound->PlayAmbience(ExSoundIDs::AMB_FIRE_LOOP);
    ASSERT_TRUE(a && b && c);
    EXPECT_NE(a, b) << "a player that still sounds is not taken";
    EXPECT_EQ(a->outputGroup, "SFX");
    EXPECT_EQ(c->outputGroup, "Ambience");
    EXPECT_TRUE(c->loop) << "the game's ambience sounds always loop";
    EXPECT_EQ(a->mixer, sound->Mixer) << "players go through the sound system's mixer";
    EXPECT_EQ(&a->transform().parent()->gameObject(), &sound->gameObject());

    world.Step(Frames(0.4));
    // Free players are taken in pool order, so the first request gets a and the second, made while
    // a sounds, gets b.
    EXPECT_EQ(sound->PlaySFX(ExSoundIDs::SFX_ANVIL), a);
    EXPECT_EQ(sound->PlaySFX(ExSoundIDs::SFX_ANVIL), b);
    EXPECT_EQ(sound->sfxPool.size(), 2u);
    EXPECT_EQ(sound->ambPool.size(), 1u);

    // A level item that borrowed a player and went away took the player with it.
    world.DestroyImmediate(&a->gameObject());
    world.Step(Frames(0.4));
    AudioSource* d = sound->PlaySFX(ExSoundIDs::SFX_ANVIL);
    // The destroyed player must be passed over. By now b has finished its sound, so it is reused
    // instead of a new player being made.
    EXPECT_EQ(d, b);
    EXPECT_EQ(sound->ambPool.size(), 1u);
}

TEST_F(SoundSystemTest, ReturnedPlayersComeBackUnderTheSoundSystem) {
    SoundSystem* sound = Make();
    AudioSource* s = sound->PlaySFX(ExSoundIDs::SFX_CLANK);
    engine::GameObject* pin = world.CreateObject("Pin");
    pin->transform().SetLocalPosition({3, 4, 0});
    // Puts the player under a level object, as a borrower would, so that the return has a parent
    // to undo.
    s->transform().SetParent(&pin->transform(), false);
    sound->ReturnAudioSource(&s->transform());
    EXPECT_EQ(&s->transform().parent()->gameObject(), &sound->gameObject());
    // Returning nothing must be harmless; the check is that this call comes back.
    sound->ReturnAudioSource(nullptr);
}

TEST_F(SoundSystemTest, PlayerTemplateWithoutAnAudioSourceIsLoggedAndPlaysNothing) {
    struct Case {
        SoundType type;
        const char* message;
    };
    for (const Case& c : {Case{SoundType::SFX, "[SoundSystem]SFXPlayerTemplate had issue"},
                          Case{SoundType::AMBIENCE, "[SoundSystem]AmbPlayerTemplate had issue"}}) {
        SCOPED_TRACE(c.message);
        SoundSystem* sound = Make();
        // The two templates fail in different ways: this one can be instantiated but has no
        // AudioSource, while the ambience one is absent. Both must log and play nothing.
        sound->SFXPlayerTemplate = PlayerTemplate("SFX", false);
        sound->AmbPlayerTemplate = nullptr;
        engine::LogCapture log;
        EXPECT_EQ(sound->Play(c.type, ExSoundIDs::SFX_CLANK, false), nullptr);
        EXPECT_TRUE(log.Contains(c.message)) << log.Text();
        // Lets a frame end, so that an object made from the bad template and marked for
        // destruction is really gone before the children are counted.
        world.Step();
        EXPECT_EQ(sound->transform().childCount(), 1u) << "only the music player: no useless objects pile up";
        // Removed at once, so the next row does not set up its sound system beside this one.
        world.DestroyImmediate(&sound->gameObject());
    }
}

TEST_F(SoundSystemTest, MissingClipIsLoggedOnceAndTheGameGoesOn) {
    SoundSystem* sound = Make();
    // Empties one slot and keeps the list length, so only this sound is affected.
    sound->clips[static_cast<int>(ExSoundIDs::SFX_CLANK)] = nullptr;
    engine::LogCapture log;
    EXPECT_EQ(sound->PlaySFX(ExSoundIDs::SFX_CLANK), nullptr);
    EXPECT_EQ(sound->PlaySFX(ExSoundIDs::SFX_CLANK), nullptr);
    // Two requests but one error: a missing clip in a sound that plays often must not fill the
    // log.
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.Contains("[SoundSystem]No clip for sound SFX_CLANK")) << log.Text();
    EXPECT_NE(sound->PlaySFX(ExSoundIDs::SFX_ANVIL), nullptr);
}

TEST_F(SoundSystemTest, MissingClipFileStillLetsTheSceneLoad) {
    TempDir assets;
    // The stream is a temporary that ends with this statement, so the file is written and closed
    // before the scene is loaded.
    std::ofstream(assets / "Sound.json")
        << R"({"objects": [{"name": "Sound", "components": [{"type": "SoundSystem",
               "clips": ["Audio/Sounds/SFX_SONIC_BRAND.wav", "Audio/Sounds/NotThere.wav"]}]}]})";
    engine::World::Options options = NoFiles();
    options.assetsDir = assets.path().string();
    engine::World files(options);
    engine::LogCapture log;
    ASSERT_TRUE(files.scenes().LoadScene("Sound"));
    files.Step(2);
    SoundSystem* sound = SoundSystem::Instance();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(log.Contains("NotThere.wav")) << log.Text();
    // The missing file keeps its slot. If it were dropped, every later identifier would play its
    // neighbour's clip.
    EXPECT_EQ(sound->clips.size(), 2u);
    EXPECT_EQ(sound->PlayBGM(ExSoundIDs::BGM), nullptr);
    files.Step();
}

// The shared level sounds, one row each: how a level item starts and stops it, and whether it
// is a one-shot (forgotten once it has ended by itself) or a counted loop.
struct SharedSound {
    const char* name;
    ExSoundIDs id;
    // Pointers to members let one test body run for each row; a new shared sound needs only a row
    // here.
    void (SoundSystem::*start)();
    void (SoundSystem::*stop)();
    // A Ref reads as empty once it is cleared or its source is destroyed, which the tests use to
    // see that a sound was forgotten.
    engine::Ref<AudioSource> SoundSystem::*source;
    int SoundSystem::*count;  // nullptr for the one-shots
};

// These play once through the SFX group, and that includes the lava sound despite the LOOP in its
// identifier.
const SharedSound kOneShots[] = {
    {"lava", ExSoundIDs::AMB_LAVA_LOOP, &SoundSystem::PlaySingleLavaSFX, &SoundSystem::ForceStopLavaSFX,
     &SoundSystem::lavaSource, nullptr},
    {"water", ExSoundIDs::SFX_WATER, &SoundSystem::PlaySingleWaterSFX, &SoundSystem::ForceStopWaterSFX,
     &SoundSystem::waterSource, nullptr},
};
// These loop through the Ambience group although their identifiers start with SFX, and each start
// must be paired with one stop.
const SharedSound kLoops[] = {
    {"gas", ExSoundIDs::SFX_GAS_1, &SoundSystem::PlaySingleGasAmb, &SoundSystem::StopSingleGas,
     &SoundSystem::gasSource, &SoundSystem::gasLinkedCount},
    {"spikes", ExSoundIDs::SFX_SPIKES_SPIN_LOOP, &SoundSystem::PlaySingleSpikeSpinLoop,
     &SoundSystem::StopSpikeLoop, &SoundSystem::spikeSpinLoop, &SoundSystem::spikeSpinCount},
};

TEST_F(SoundSystemTest, OneShotLevelSoundPlaysOnceAtATimeAndReplaysAfterItEnded) {
    for (const SharedSound& s : kOneShots) {
        SCOPED_TRACE(s.name);
        SoundSystem* sound = Make(0.5);
        (sound->*s.start)();
        AudioSource* first = (sound->*s.source).Get();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->clip->name(), SoundName(static_cast<int>(s.id)));
        EXPECT_FALSE(first->loop);
        EXPECT_EQ(first->outputGroup, "SFX");
        world.Step(Frames(0.2));
        (sound->*s.start)();
        EXPECT_EQ(Voices(), 1u) << "a request while it sounds does nothing";
        // A restart would put the time back near 0; the tolerance of 0.03 allows for whole frames.
        EXPECT_NEAR(first->time(), 0.2, 0.03) << "and does not restart it";

        // 0.2 + 0.5 = 0.7 seconds is past the end of the 0.5 second clip, so the sound has ended
        // without a stop call.
        world.Step(Frames(0.5));
        EXPECT_FALSE(sound->*s.source) << "forgotten once it ended by itself";
        (sound->*s.start)();
        ASSERT_TRUE(sound->*s.source);
        EXPECT_TRUE((sound->*s.source)->IsPlaying()) << "played again";

        (sound->*s.stop)();
        EXPECT_FALSE(sound->*s.source);
        EXPECT_EQ(Voices(), 0u);
        (sound->*s.stop)();  // stopping twice is harmless
        world.DestroyImmediate(&sound->gameObject());
    }
}

TEST_F(SoundSystemTest, CountedLoopRunsUntilItsLastUserStops) {
    for (const SharedSound& s : kLoops) {
        SCOPED_TRACE(s.name);
        SoundSystem* sound = Make(0.5);
        (sound->*s.start)();
        (sound->*s.start)();
        AudioSource* loop = (sound->*s.source).Get();
        ASSERT_NE(loop, nullptr);
        EXPECT_TRUE(loop->loop);
        EXPECT_EQ(loop->outputGroup, "Ambience");
        EXPECT_EQ(Voices(), 1u) << "two emitters, one loop";
        EXPECT_EQ(sound->*s.count, 2);

        // More than two lengths of the 0.5 second clip, so only a source that really loops can
        // still be playing.
        world.Step(Frames(1.2));
        (sound->*s.stop)();
        EXPECT_TRUE(loop->IsPlaying()) << "the second emitter still wants it";
        EXPECT_EQ(sound->*s.count, 1);
        (sound->*s.stop)();
        EXPECT_FALSE(loop->IsPlaying());
        EXPECT_FALSE(sound->*s.source);
        EXPECT_EQ(sound->*s.count, 0);
        (sound->*s.stop)();
        // If the count fell to -1, the next start would only bring it back to 0 and the loop would
        // be out of step with its users.
        EXPECT_EQ(sound->*s.count, 0) << "a third stop leaves the count at 0";

        (sound->*s.start)();
        EXPECT_TRUE((sound->*s.source) && (sound->*s.source)->IsPlaying()) << "starts again from nothing";
        world.DestroyImmediate(&sound->gameObject());
    }
}

TEST_F(SoundSystemTest, DecibelMappingIsLinearInDecibels) {
    // The volume is first held to 0..1 and then mapped as (volume - 1) * 80: 0.25 gives -60, 2
    // counts as 1 and gives 0, and -1 counts as 0 and gives -80.
    const std::pair<float, float> cases[] = {{1.f, 0.f},     {0.5f, -40.f}, {0.f, -80.f},
                                             {0.25f, -60.f}, {2.f, 0.f},    {-1.f, -80.f}};
    for (auto [volume, db] : cases)
        EXPECT_FLOAT_EQ(SoundSystem::ToDecibels(volume), db) << volume;
}

TEST_F(SoundSystemTest, FreshInstallationStartsWithEverythingOnAtFullVolume) {
    SoundSystem* sound = Make();
    EXPECT_EQ(sound->setting, AudioSetting{});
    EXPECT_TRUE(sound->IsMusicEnable() && sound->IsSFXEnable() && sound->IsAmbEnable());
    for (const char* p : {SoundSystem::MASTER_VOLUME, SoundSystem::MUSIC_VOLUME, SoundSystem::SFX_VOLUME,
                          SoundSystem::AMB_VOLUME})
        EXPECT_EQ(Mixer(*sound, p), 0.f) << p;
}

TEST_F(SoundSystemTest, DefaultSettingsAreStoredAsJsonInFieldOrder) {
    Make();
    EXPECT_FALSE(OfflineData::ContainsKey("AUDIO_SETTING")) << "nothing is written before a pause";
    // The notification is delivered by the next Step, so the record can be read only after that.
    world.NotifyPause(true);
    world.Step();
    const std::string text = OfflineData::GetString("AUDIO_SETTING");
    // The ordered parser keeps the keys as they stand in the text; the ordinary one sorts them by
    // name and would hide a change of order.
    const auto json = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"sfxVolume", "musicVolume", "ambVolume", "musicEnabled",
                                              "sfxEnabled", "ambEnabled"}))
        << text;
    EXPECT_EQ(json["musicVolume"], 1);
    EXPECT_EQ(json["ambEnabled"], true);
}

TEST_F(SoundSystemTest, MusicSwitchAndVolume) {
    SoundSystem* sound = Make();
    sound->OnEnableMusic(false);
    EXPECT_EQ(Mixer(*sound, "MusicVolume"), -80.f);
    sound->OnMusicVolumeChange(0.5f, true);
    // Only the mixer stays silent. The new volume goes into the settings, so switching music on
    // later gives (0.5 - 1) * 80 = -40.
    EXPECT_EQ(Mixer(*sound, "MusicVolume"), -80.f) << "the volume is kept while music is off";
    EXPECT_EQ(sound->setting.musicVolume, 0.5f);
    sound->OnSoundStatusChanged(SoundType::MUSIC, true);
    EXPECT_EQ(Mixer(*sound, "MusicVolume"), -40.f) << "switching on applies the stored volume";
    EXPECT_EQ(Mixer(*sound, "SFXVolume"), 0.f) << "the other channels are untouched";
}

TEST_F(SoundSystemTest, TemporaryReductionsFollowTheStoredVolumesAndAreNeverStored) {
    SoundSystem* sound = Make();
    sound->OnVolumeChanged(SoundType::MUSIC, 0.5f);
    sound->OnVolumeChanged(SoundType::AMBIENCE, 0.25f);
    sound->OnEnableAmb(true);

    sound->ReduceLoopTypeVolume();
    // The reduction multiplies the stored volume by 0.8: music goes from 0.5 to 0.4, or -48 dB,
    // and ambience from 0.25 to 0.2, or -64 dB.
    EXPECT_FLOAT_EQ(Mixer(*sound, "MusicVolume"), SoundSystem::ToDecibels(0.4f));
    EXPECT_FLOAT_EQ(Mixer(*sound, "AmbienceVolume"), SoundSystem::ToDecibels(0.2f));
    sound->ResumeLoopTypeVolume();
    EXPECT_FLOAT_EQ(Mixer(*sound, "MusicVolume"), -40.f);
    EXPECT_FLOAT_EQ(Mixer(*sound, "AmbienceVolume"), -60.f);

    // Lowered under an advertisement relative to the player's own volume, never above it.
    sound->LowerBGMVolume();
    // Here the factor is 0.75: 0.5 becomes 0.375, which is -50 dB.
    EXPECT_FLOAT_EQ(Mixer(*sound, "MusicVolume"), SoundSystem::ToDecibels(0.375f));
    sound->ResumeBGMVolume();
    EXPECT_FLOAT_EQ(Mixer(*sound, "MusicVolume"), -40.f);

    // The last argument decides whether the result is stored. With false only the mixer changes,
    // and the setting stays at 1.
    sound->OnVolumeChangeByPercent(SoundType::SFX, 0.5f, false);
    EXPECT_FLOAT_EQ(Mixer(*sound, "SFXVolume"), -40.f);
    EXPECT_EQ(sound->setting.sfxVolume, 1.f);
    // The percentage applies to the stored volume, not to the level now heard: 1 * 0.5 = 0.5.
    // Working from the lowered level would give 0.25.
    sound->OnVolumeChangeByPercent(SoundType::SFX, 0.5f, true);
    EXPECT_EQ(sound->setting.sfxVolume, 0.5f);

    // Pausing while the reduction is active is the risky moment: the record must hold 0.5 and
    // 0.25, not 0.4 and 0.2.
    sound->ReduceLoopTypeVolume();
    world.NotifyPause(true);
    world.Step();
    const auto stored = engine::JsonRecord::FromText<AudioSetting>(OfflineData::GetString("AUDIO_SETTING"));
    EXPECT_EQ(stored.musicVolume, 0.5f);
    EXPECT_EQ(stored.ambVolume, 0.25f);
    EXPECT_EQ(stored.sfxVolume, 0.5f);
}

TEST_F(SoundSystemTest, VolumesOutsideTheRangeAreHeldToIt) {
    SoundSystem* sound = Make();
    sound->OnSFXVolumeChange(3.f, true);
    EXPECT_EQ(sound->setting.sfxVolume, 1.f);
    // NaN compares false with both ends of the range, so a plain clamp would let it through; the
    // previous volume has to stay.
    sound->OnSFXVolumeChange(std::numeric_limits<float>::quiet_NaN(), true);
    EXPECT_EQ(sound->setting.sfxVolume, 1.f) << "NaN is refused";
    sound->OnSFXVolumeChange(-2.f, true);
    EXPECT_EQ(Mixer(*sound, "SFXVolume"), -80.f);
}

TEST_F(SoundSystemTest, StoredSettingsAreReadAtStartAndBadOnesGiveTheDefaults) {
    struct Case {
        const char* name;
        const char* stored;
        AudioSetting expected;
        bool logged;
    };
    // Shared by the first two rows: the second row leaves out only keys whose defaults equal the
    // values written in the first.
    AudioSetting quietNoMusic;
    quietNoMusic.musicVolume = 0.25f;
    quietNoMusic.musicEnabled = false;
    // Expected after clamping: an SFX volume of 7 is held to 1 and an ambience volume of -3 to 0,
    // while the other fields keep their defaults.
    AudioSetting held;
    held.sfxVolume = 1.f;
    held.ambVolume = 0.f;
    const Case cases[] = {
        {"written by an earlier run", R"({"sfxVolume":1,"musicVolume":0.25,"ambVolume":1,
           "musicEnabled":false,"sfxEnabled":true,"ambEnabled":true})",
         quietNoMusic, false},
        {"some keys only", R"({"musicVolume":0.25,"musicEnabled":false})", quietNoMusic, false},
        {"volumes outside 0..1", R"({"sfxVolume":7,"ambVolume":-3})", held, false},
        {"not JSON", "{sfxVolume", AudioSetting{}, true},
        {"JSON null", "null", AudioSetting{}, true},
        {"an array", "[1, 2]", AudioSetting{}, true},
        {"a wrong type", R"({"musicVolume":"loud"})", AudioSetting{}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored before Make, because the first frame inside Make is when the settings are read.
        OfflineData::SetString("AUDIO_SETTING", c.stored);
        engine::LogCapture log;
        SoundSystem* sound = Make();
        EXPECT_EQ(sound->setting, c.expected);
        // Volumes out of range are corrected silently; only a record that cannot be read as
        // settings is logged.
        EXPECT_EQ(log.Contains("[SoundSystem]"), c.logged) << log.Text();
        // With music off the mixer shows -80, not the -60 that the stored 0.25 would give.
        EXPECT_EQ(Mixer(*sound, "MusicVolume"),
                  c.expected.musicEnabled ? SoundSystem::ToDecibels(c.expected.musicVolume) : -80.f);
        world.DestroyImmediate(&sound->gameObject());
    }
}

TEST_F(SoundSystemTest, AChangeIsWrittenWhenTheWindowClosesWithoutAPause) {
    // Plays one run of the game: a world of its own, one frame, some action, then shutdown. The
    // preferences stay open between calls, which is how one run sees what an earlier one stored.
    // The sound system has no clips or mixer assigned here.
    auto run = [](const std::function<void(SoundSystem&)>& play) {
        engine::World world(NoFiles());
        SoundSystem* sound = world.CreateObject("SoundSystem")->AddComponent<SoundSystem>();
        world.Step();
        play(*sound);
        world.Shutdown();
    };
    // A temporary reduction is not a change of settings, so closing must not write a record.
    run([](SoundSystem& sound) { sound.ReduceLoopTypeVolume(); });
    EXPECT_FALSE(OfflineData::ContainsKey("AUDIO_SETTING")) << "nothing changed: nothing written";
    run([](SoundSystem& sound) {  // the window closes without a pause
        sound.OnEnableSFX(false);
        // The switch alone does not write; the record appears when the run shuts down.
        EXPECT_FALSE(OfflineData::ContainsKey("AUDIO_SETTING"));
    });
    const auto stored = engine::JsonRecord::FromText<AudioSetting>(OfflineData::GetString("AUDIO_SETTING"));
    EXPECT_FALSE(stored.sfxEnabled);
    run([](SoundSystem& sound) { EXPECT_FALSE(sound.IsSFXEnable()) << "read back by the next run"; });
}

// Makes the sound system late in a frame, as a scene set up by game code would: its first frame is
// the next one, but the frame's application notifications reach it already.
class LateSpawner : public engine::Component {
  public:
    SoundSystem* made = nullptr;
    void OnLateUpdate() override {
        // OnLateUpdate runs every frame, so the check keeps it to one sound system.
        if (!made) made = world().CreateObject("SoundSystem")->AddComponent<SoundSystem>();
    }
};

TEST_F(SoundSystemTest, APauseBeforeTheFirstFrameKeepsTheStoredSettings) {
    const std::string stored = R"({"sfxVolume":0.5,"musicVolume":0.5,"ambVolume":0.5,"musicEnabled":false,)"
                               R"("sfxEnabled":true,"ambEnabled":true})";
    OfflineData::SetString("AUDIO_SETTING", stored);
    engine::World run(NoFiles());
    auto* spawner = run.CreateObject("Spawner")->AddComponent<LateSpawner>();
    // Waits for the Step below, in which the spawner makes the sound system. The pause therefore
    // reaches a component that still holds default settings.
    run.NotifyPause(true);  // minimised while loading
    run.Step();
    ASSERT_NE(spawner->made, nullptr);
    // Confirms the situation under test: the pause has been handled, but the first frame, which
    // reads the settings, has not run.
    EXPECT_FALSE(spawner->made->WasStarted());
    EXPECT_EQ(OfflineData::GetString("AUDIO_SETTING"), stored) << "the defaults must not replace them";
    // The first frame of the sound system: now the stored values are read, unharmed by the earlier
    // pause.
    run.Step();
    EXPECT_EQ(spawner->made->setting.musicVolume, 0.5f);
    EXPECT_FALSE(spawner->made->IsMusicEnable());
}

TEST_F(SoundSystemTest, MasterVolumeFollowsOtherAudioAtStartAndResume) {
    bool otherPlaying = true;
    // The lambda refers to the variable, so changing it later changes the answer without
    // installing a new query.
    SoundSystem::SetOtherAudioQuery([&] { return otherPlaying; });
    SoundSystem* sound = Make();
    EXPECT_EQ(Mixer(*sound, "MasterVolume"), -80.f);
    otherPlaying = false;
    world.NotifyPause(true);
    // Only coming back from a pause asks again; other audio that ends while the game runs is not
    // what is tested here.
    world.NotifyPause(false);
    world.Step();
    EXPECT_EQ(Mixer(*sound, "MasterVolume"), 0.f);
}

TEST_F(SoundSystemTest, DestructionIsVisibleToShutdownCode) {
    SoundSystem* sound = Make();
    // Must be false for a living sound system, even when earlier tests in the same process have
    // destroyed theirs.
    EXPECT_FALSE(SoundSystem::IsDestroy());
    world.DestroyImmediate(&sound->gameObject());
    EXPECT_TRUE(SoundSystem::IsDestroy());
    EXPECT_EQ(SoundSystem::Instance(), nullptr);
}

TEST_F(SoundSystemTest, SoundTriggerPlaysItsSoundUnlessEmpty) {
    SoundSystem* sound = Make();
    auto* trigger = world.CreateObject("Button")->AddComponent<SoundTrigger>();
    // A new trigger has no sound chosen, so this call must play nothing.
    trigger->TriggerSFX();
    EXPECT_EQ(Voices(), 0u);
    trigger->ID = ExSoundIDs::UI_ACCEPT;
    // The result is the number of receivers, so 1 means that the method was found by its name and
    // called once.
    EXPECT_EQ(engine::Registry::SendMessage(trigger->gameObject(), "TriggerSFX"), 1) << "callable from data";
    ASSERT_EQ(sound->sfxPool.size(), 1u);
    EXPECT_EQ(sound->sfxPool[0]->clip->name(), "UI_ACCEPT");
}

}  // namespace

namespace {

// The 16-bit samples of a mono PCM WAV clip.
std::vector<int> Samples(const AudioClip& clip) {
    const auto& b = clip.bytes();
    std::vector<int> out;
    // Skips the 12-byte RIFF header and walks the chunks. Each begins with a four-letter name and
    // a four-byte size, so at least 8 bytes must remain.
    for (std::size_t p = 12; p + 8 <= b.size();) {
        const std::string id(b.begin() + static_cast<long>(p), b.begin() + static_cast<long>(p) + 4);
        // The size is little-endian: bytes 16, 39, 0, 0 give 16 + 39 * 256 = 10000. The top byte
        // is widened before the shift, because 24 bits up could overflow an int.
        const std::size_t size =
            b[p + 4] | b[p + 5] << 8 | b[p + 6] << 16 | static_cast<std::size_t>(b[p + 7]) << 24;
        if (id == "data") {
            // Bounded by the chunk's size and by the real length of the data, so a cut-off file
            // ends early and a single leftover byte is ignored. The cast restores the sign: bytes
            // 255, 255 become -1.
            for (std::size_t i = p + 8; i + 1 < p + 8 + size && i + 1 < b.size(); i += 2)
                out.push_back(static_cast<std::int16_t>(b[i] | b[i + 1] << 8));
            break;
        }
        // Chunks are padded to an even length, so a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        // Without the padding the next name would be read one byte off.
        p += 8 + size + (size & 1);
    }
    return out;
}

// The jump from the last sample back to the first, against the largest jumps inside the clip:
// a click at the seam stands out above all of them.
void ExpectSeamless(const std::string& name, const std::vector<int>& s) {
    // Also catches a clip without a data chunk, which gives no samples, and guards the front and
    // back calls below.
    ASSERT_GT(s.size(), 100u) << name;
    std::vector<int> steps;
    for (std::size_t i = 1; i < s.size(); ++i)
        steps.push_back(std::abs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    // The step that 99.9 percent of all steps do not exceed: of 44099 sorted steps it is number
    // 44054, leaving 44 larger ones out. With 1000 steps or fewer it is simply the largest.
    const int usual = steps[steps.size() * 999 / 1000];
    EXPECT_LE(std::abs(s.front() - s.back()), usual) << name << " clicks where it loops";
}

TEST(ShippedSoundsTest, EverySoundOfTheTableHasItsClip) {
    engine::Log::SetEcho(false);
    TempDir data;  // the sound system stores its settings on quit: never in the user's own folder
    engine::Paths::SetPersistentDataPath(data.path().string());
    engine::World::Options options;
    options.assetsDir = BOLTFALL_ASSETS_DIR;
    engine::World world(options);
    engine::LogCapture log;
    engine::GameObject* object = world.Instantiate("Templates/Audio/SoundSystem");
    ASSERT_NE(object, nullptr) << log.Text();
    SoundSystem* sound = object->GetComponent<SoundSystem>();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
    ASSERT_EQ(sound->clips.size(), static_cast<std::size_t>(SOUND_TABLE_SIZE));
    for (int id = 0; id < SOUND_TABLE_SIZE; ++id) {
        SCOPED_TRACE(std::string(SoundName(id)));
        const auto& clip = sound->clips[static_cast<std::size_t>(id)];
        ASSERT_NE(clip, nullptr);
        // Clips loaded from files are named by their path, and the slash makes the whole file name
        // match, not just its ending.
        EXPECT_TRUE(clip->name().ends_with("/" + std::string(SoundName(id)) + ".wav")) << clip->name();
        // Samples reads the data as a single channel, so a stereo clip would make the seam check
        // compare the wrong values.
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_GT(clip->length(), 0.05);
        const std::string name(SoundName(id));
        // Picks the clips that get looped. SFX_GAS_1 is listed by name because the shared gas
        // sound loops it although nothing in its name says so.
        if (name == "BGM" || name.starts_with("AMB_") || name.ends_with("_LOOP") || name == "SFX_GAS_1") {
            ExpectSeamless(name, Samples(*clip));
        }
    }
    EXPECT_GE(sound->clips[static_cast<std::size_t>(ExSoundIDs::BGM)]->length(), 30.0);
    ASSERT_TRUE(sound->MusicPlayer);
    // Runs the first frame, so the settings are read and the mixer is set before anything plays.
    world.Step();
    AudioSource* music = sound->PlayBGM(ExSoundIDs::BGM);
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->loop);
    EXPECT_EQ(music->outputGroup, "Music");
    AudioSource* clank = sound->PlaySFX(ExSoundIDs::SFX_CLANK);
    ASSERT_NE(clank, nullptr);
    EXPECT_EQ(clank->outputGroup, "SFX");
    EXPECT_EQ(clank->mixer, sound->Mixer);
    AudioSource* wind = sound->PlayAmbience(ExSoundIDs::AMB_ICE_WIND_LOOP);
    ASSERT_NE(wind, nullptr);
    EXPECT_EQ(wind->outputGroup, "Ambience");
    sound->OnEnableSFX(false);
    EXPECT_EQ(clank->EffectiveGain(), 0.f) << "the switch reaches the players through the mixer";
    // Music has its own channel, so switching effects off must leave it near full gain.
    EXPECT_GT(music->EffectiveGain(), 0.9f);
    // Same order as in the fixture: the save on quit needs the store open and the path still set
    // to the temporary folder.
    world.Shutdown();
    engine::Preferences::CloseDefault();
    engine::Paths::SetPersistentDataPath("");
    engine::Log::SetEcho(true);
}

}  // namespace
