// Audio sources in the null backend (playback time, is-playing, gains through the mixer), from
// data files, and through SDL2_mixer on SDL's dummy audio driver.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/audio/WavWriter.h"

using namespace engine;

namespace {

// Plays AudioSource components in a headless world and reads the result from the source itself and
// from the voice list of the world's AudioSystem. Most tests use silent in-memory clips on the
// null backend, where stepping the world moves playback on. AudioDataTest loads sources from
// templates in a scratch assets folder, and the last test plays through SDL_mixer. Volume and
// mixer changes reach a voice during a step, so tests change a value, step, then read the applied
// gain.
World::Options NoFiles() {
    World::Options o;
    o.loadSettings = false;
    return o;
}

// Frames of the headless interval covering `seconds`.
int Frames(double seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame; without it a quotient of 11.9999
    // would become 11 frames instead of 12.
    return static_cast<int>(seconds / World::kHeadlessInterval + 0.5);
}

class NullBackendTest : public ::testing::Test {
  protected:
    // Sets up a source without starting it, so a test can still choose mixer, group and volume
    // before Play. The clip is taken by value, so the fixture keeps its own reference and several
    // sources can share one clip. The returned pointer is good only while its object lives in the
    // world.
    AudioSource* MakeSource(const std::string& name, std::shared_ptr<AudioClip> clip, bool loop = false) {
        AudioSource* s = world.CreateObject(name)->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->loop = loop;
        return s;
    }
    World world{NoFiles()};
    std::shared_ptr<AudioClip> quarter = AudioClip::Silent("quarter", 0.25);
    std::shared_ptr<AudioClip> second = AudioClip::Silent("second", 1.0);
};

TEST_F(NullBackendTest, OneShotClipStopsOnceItsLengthHasPassed) {
    AudioSource* s = MakeSource("sfx", quarter);
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(AudioSystem::Of(world).kind(), AudioBackendKind::Null)
        << "headless worlds get the null backend";
    world.Step(Frames(0.2));
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->time(), 0.2, 0.02);
    // 0.3 s have now passed, more than the clip's 0.25 s. The position then reads 0, not the
    // clip's length.
    world.Step(Frames(0.1));
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->time(), 0);
}

TEST_F(NullBackendTest, LoopingClipKeepsPlayingAndWrapsItsPosition) {
    AudioSource* s = MakeSource("amb", quarter, true);
    s->Play();
    world.Step(Frames(2.1));
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_LT(s->time(), 0.25);
    // Eight full passes of 0.25 s take 2.0 s, which leaves 0.1 s of the 2.1 s.
    EXPECT_NEAR(s->time(), 0.1, 0.02);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(NullBackendTest, PlayOneShotOverlapsAndCountsAsPlaying) {
    AudioSource* s = MakeSource("sfx", second);
    // The one-shot plays the clip it is given, not the source's own one-second clip.
    s->PlayOneShot(quarter);
    s->PlayOneShot(quarter);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(AudioSystem::Of(world).voices().size(), 2u) << "one-shots do not cut each other";
    world.Step(Frames(0.15));
    s->Play();  // the clip starts; the one-shots go on
    EXPECT_EQ(AudioSystem::Of(world).voices().size(), 3u);
    world.Step(Frames(0.15));
    // The one-shots are 0.3 s old and over; the source's own clip is at 0.15 s of 1.0 s and is the
    // voice that remains.
    EXPECT_EQ(AudioSystem::Of(world).voices().size(), 1u) << "both one-shots ended";
    EXPECT_TRUE(s->IsPlaying());
    world.Step(Frames(1.0));
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(NullBackendTest, PlayAgainRestartsTheClip) {
    AudioSource* s = MakeSource("sfx", quarter);
    s->Play();
    world.Step(Frames(0.2));
    s->Play();
    EXPECT_EQ(s->time(), 0);
    world.Step(Frames(0.2));
    EXPECT_TRUE(s->IsPlaying()) << "0.4 s after the first start, but only 0.2 s after the restart";
    // Play replaces the source's running voice, while PlayOneShot adds one.
    EXPECT_EQ(AudioSystem::Of(world).voices().size(), 1u);
}

TEST_F(NullBackendTest, AudioRunsOnWallTimeNotGameTime) {
    AudioSource* s = MakeSource("sfx", quarter);
    world.clock().SetTimeScale(0);
    s->Play();
    world.Step(Frames(0.3));
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(NullBackendTest, DeactivatingDisablingOrDestroyingStopsTheSource) {
    // The clips loop, so a voice can't disappear just because it reached its end.
    AudioSource* a = MakeSource("a", second, true);
    AudioSource* b = MakeSource("b", second, true);
    AudioSource* c = MakeSource("c", second, true);
    for (auto* s : {a, b, c})
        s->Play();
    a->gameObject().SetActive(false);
    b->SetEnabled(false);
    world.DestroyImmediate(&c->gameObject());
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_FALSE(b->IsPlaying());
    // Covers c as well, whose component went with its object and must not be read any more.
    EXPECT_TRUE(AudioSystem::Of(world).voices().empty());

    LogCapture log;
    a->Play();  // inactive: refused with a warning
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_EQ(log.Warnings(), 1);
}

TEST_F(NullBackendTest, PlayingWithoutAClipIsAnErrorNotACrash) {
    AudioSource* s = MakeSource("sfx", nullptr);
    LogCapture log;
    s->Play();
    s->PlayOneShot(nullptr);
    EXPECT_FALSE(s->IsPlaying());
    // One error from each of the two calls.
    EXPECT_EQ(log.Errors(), 2);
    EXPECT_TRUE(log.Contains("no clip to play"));
}

TEST_F(NullBackendTest, MixerParametersChangeTheGainOfSourcesInThatGroup) {
    auto mixer = AudioMixer::CreateDefault();
    struct Routed {
        const char* group;
        float volume;
    };
    const Routed routes[] = {{"Music", 1.f}, {"SFX", 0.5f}, {"Ambience", 1.f}, {"", 0.8f}};
    std::vector<AudioSource*> sources;
    for (const auto& r : routes) {
        AudioSource* s = MakeSource(std::string("src-") + r.group, second, true);
        s->mixer = mixer;
        s->outputGroup = r.group;
        s->volume = r.volume;
        s->Play();
        sources.push_back(s);
    }
    // Returns the gain last applied to the voice of source i. -1 stands for no voice; it can't be
    // mistaken for a real gain, so a lost voice fails the checks, even those that expect 0.
    auto applied = [&](std::size_t i) {
        for (const auto& v : AudioSystem::Of(world).voices())
            if (v.owner == sources[i]) return v.appliedGain;
        return -1.f;
    };
    struct Step {
        const char* parameter;
        float db;
        float music, sfx, ambience, direct;
    };
    // The steps build on each other, as each changes one parameter and keeps the rest. SFX starts
    // at volume 0.5 * group 0.5 = 0.25 and falls to 0.025 once the master drops to 0.1. In the
    // last step Music returns to 0 dB but reaches only 0.1, because the master is still at -20 dB.
    const Step steps[] = {
        {"SFXVolume", -6.0206f, 1.f, 0.25f, 1.f, 0.8f},
        {"MusicVolume", -80.f, 0.f, 0.25f, 1.f, 0.8f},
        {"MasterVolume", -20.f, 0.f, 0.025f, 0.1f, 0.8f},  // no group: the mixer does not touch it
        {"MusicVolume", 0.f, 0.1f, 0.025f, 0.1f, 0.8f},
    };
    for (const auto& st : steps) {
        ASSERT_TRUE(mixer->SetFloat(st.parameter, st.db));
        world.Step(1);  // gains reach the backend at the end of the frame
        EXPECT_NEAR(applied(0), st.music, 1e-5) << st.parameter;
        EXPECT_NEAR(applied(1), st.sfx, 1e-5) << st.parameter;
        EXPECT_NEAR(applied(2), st.ambience, 1e-5) << st.parameter;
        EXPECT_NEAR(applied(3), st.direct, 1e-5) << st.parameter;
        EXPECT_NEAR(sources[1]->EffectiveGain(), st.sfx, 1e-5);
    }
    sources[1]->mute = true;
    world.Step(1);
    // Exactly 0 and not -1: a muted source keeps its voice.
    EXPECT_EQ(applied(1), 0.f);
}

TEST_F(NullBackendTest, UnknownOutputGroupIsReportedOnce) {
    AudioSource* s = MakeSource("sfx", quarter);
    s->mixer = AudioMixer::CreateDefault();
    s->outputGroup = "Voices";
    LogCapture log;
    s->Play();
    s->Play();
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.Contains("no group 'Voices'"));
    EXPECT_TRUE(s->IsPlaying()) << "it still plays, at its own volume";
    EXPECT_FLOAT_EQ(s->EffectiveGain(), 1.f);
}

// A scratch assets folder with a mixer, a sound and a template that uses them.
class AudioDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // One folder per test: ctest runs the tests of this fixture in parallel processes.
        dirName =
            std::string("audio_assets_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        root = std::filesystem::path(::testing::TempDir()) / dirName;
        // Clears what an earlier run left behind; copy_file below fails when its target already
        // exists.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Audio");
        std::filesystem::copy_file(std::filesystem::path(BOLTFALL_ASSETS_DIR) / "Audio/MainMixer.json",
                                   root / "Audio/MainMixer.json");
        // 2000 frames at 8000 Hz make a clip of 0.25 s.
        audiotest::WriteTemp(dirName + "/Sounds/blip.wav", audiotest::MakeWav(8000, 1, 16, 2000));
    }
    // Writes a template with a single AudioSource that starts playing when enabled. Both arguments
    // go into the JSON unescaped, so they must not contain quotes or backslashes. The stream is a
    // temporary, so the file is flushed and closed when the statement ends, before a world reads
    // it.
    void WriteTemplate(const std::string& name, const std::string& clipPath) {
        std::filesystem::create_directories(root / "Templates");
        std::ofstream(root / "Templates" / (name + ".json")) << R"({"name": ")" << name
                                                             << R"(", "components": [
            {"type": "AudioSource", "clip": ")" << clipPath << R"(", "mixer": "Audio/MainMixer",
             "outputGroup": "SFX", "volume": 0.5, "playOnEnable": true}]})";
    }
    World::Options Options() const {
        World::Options o;
        o.assetsDir = root.string();
        o.loadSettings = false;
        return o;
    }
    std::string dirName;
    std::filesystem::path root;
};

TEST_F(AudioDataTest, TemplateSourcePlaysItsClipThroughTheMixerGroup) {
    WriteTemplate("Blip", "Sounds/blip.wav");
    World world(Options());
    GameObject* o = world.Instantiate("Templates/Blip");
    ASSERT_NE(o, nullptr);
    AudioSource* s = o->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->clip, nullptr);
    EXPECT_NEAR(s->clip->length(), 0.25, 1e-9);
    EXPECT_TRUE(s->IsPlaying()) << "playOnEnable";
    // Changes the mixer through the asset cache, not through the source. The gain of 0.5 volume *
    // 0.5 group = 0.25 comes out only if both refer to the same object.
    world.assets().Load<AudioMixer>("Audio/MainMixer")->SetFloat("SFXVolume", -6.0206f);
    EXPECT_NEAR(s->EffectiveGain(), 0.25f, 1e-5) << "the template's mixer is the shared asset";
    world.Step(Frames(0.3));
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioDataTest, MissingClipFileIsReportedAndTheObjectStillLoads) {
    WriteTemplate("Broken", "Sounds/missing.wav");
    WriteTemplate("Escaping", "../outside.wav");
    World world(Options());
    LogCapture log;
    GameObject* o = world.Instantiate("Templates/Broken");
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(log.Contains("missing.wav")) << log.Text();
    EXPECT_EQ(o->GetComponent<AudioSource>()->clip, nullptr);
    EXPECT_FALSE(o->GetComponent<AudioSource>()->IsPlaying());

    // Drops the messages of the first template, so the check below sees only those of the second.
    log.Clear();
    EXPECT_EQ(world.Instantiate("Templates/Escaping"), nullptr)
        << "a path out of the assets folder is a data fault";
    EXPECT_TRUE(log.Contains("leaves the assets folder")) << log.Text();
}

TEST(SdlBackendTest, PlaysThroughSdlMixerOnTheDummyDriver) {
    // SDL reads this variable when it opens audio, so it has to be set before the backend is
    // installed.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    World world(NoFiles());
    auto& system = AudioSystem::Install(world, AudioBackendKind::Sdl);
    auto* backend = dynamic_cast<SdlAudioBackend*>(&system);
    ASSERT_NE(backend, nullptr);
    if (!backend->deviceOpen()) GTEST_SKIP() << "no SDL audio device, not even the dummy one";

    // Two seconds of sound, so the clip is still playing after the single step below.
    auto clip = AudioClip::FromMemory("tone", audiotest::MakeWav(48000, 2, 16, 48000 * 2));
    ASSERT_NE(clip, nullptr);
    AudioSource* s = world.CreateObject("player")->AddComponent<AudioSource>();
    s->clip = clip;
    s->volume = 0.5f;
    s->Play();
    ASSERT_TRUE(s->IsPlaying());
    const int channel = system.voices().front().channel;
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(Mix_Playing(channel));
    // A volume of -1 makes Mix_Volume return the current value without changing it. MIX_MAX_VOLUME
    // is 128, so 0.5 gives 64 and 0.25 later gives 32.
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);
    s->volume = 0.25f;
    world.Step(1);
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 4);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_FALSE(Mix_Playing(channel));
}

}  // namespace
