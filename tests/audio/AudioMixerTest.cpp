// The mixer asset: decibel to gain, exposed parameters, gains along the group tree, data files.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Checks how an AudioMixer turns decibel settings into linear gains. SetFloat stores a level under
// an exposed parameter name, and GroupGain multiplies the gains from a group up through its
// parents. Each test works on its own mixer: the default one, the one from the assets folder, or
// one filled by hand with broken data and repaired by OnLoaded.
TEST(AudioMixerTest, DecibelsBecomeLinearGain) {
    const std::pair<float, float> cases[] = {
        {0.f, 1.f},   {-6.0206f, 0.5f}, {-20.f, 0.1f}, {-40.f, 0.01f}, {-79.9f, 1.0116e-4f},
        {-80.f, 0.f}, {-120.f, 0.f},    {12.f, 1.f},  // above the range: clamped to 0 dB
    };
    for (auto [db, gain] : cases)
        EXPECT_NEAR(AudioMixer::DecibelsToGain(db), gain, 1e-5) << db;
    EXPECT_EQ(AudioMixer::DecibelsToGain(std::nanf("")), 0.f);
}

TEST(AudioMixerTest, GroupGainIsTheProductAlongTheParentChain) {
    auto mixer = AudioMixer::CreateDefault();
    struct Case {
        float master, music, sfx;
        float musicGain, sfxGain, ambienceGain;
    };
    const Case cases[] = {
        {0, 0, 0, 1, 1, 1},
        {-20, 0, -6.0206f, 0.1f, 0.05f, 0.1f},
        {0, -80, 0, 0, 1, 1},
        {-80, 0, 0, 0, 0, 0},  // the master silences everything below it
    };
    for (const auto& c : cases) {
        // The mixer is shared by all rows, so each row sets all three parameters and nothing
        // carries over. In the second row SFX gives 0.1 * 0.5 = 0.05, while Ambience has only the
        // master's 0.1.
        ASSERT_TRUE(mixer->SetFloat("MasterVolume", c.master));
        ASSERT_TRUE(mixer->SetFloat("MusicVolume", c.music));
        ASSERT_TRUE(mixer->SetFloat("SFXVolume", c.sfx));
        EXPECT_NEAR(mixer->GroupGain("Music"), c.musicGain, 1e-5);
        EXPECT_NEAR(mixer->GroupGain("SFX"), c.sfxGain, 1e-5);
        EXPECT_NEAR(mixer->GroupGain("Ambience"), c.ambienceGain, 1e-5);
    }
    // The last row left the master at -80 dB, so a gain of 1 here shows that an empty group name
    // bypasses the master too.
    EXPECT_FLOAT_EQ(mixer->GroupGain(""), 1.f) << "no group: straight to the output";
}

TEST(AudioMixerTest, ParametersClampAndUnknownNamesAreReported) {
    auto mixer = AudioMixer::CreateDefault();
    // Starts at a value outside the -80 to 0 range, so reading 0 proves that GetFloat wrote it.
    float db = 1;
    ASSERT_TRUE(mixer->GetFloat("MusicVolume", db));
    EXPECT_EQ(db, 0.f);
    mixer->SetFloat("MusicVolume", -200.f);
    mixer->GetFloat("MusicVolume", db);
    EXPECT_EQ(db, -80.f);
    mixer->SetFloat("MusicVolume", 6.f);
    mixer->GetFloat("MusicVolume", db);
    EXPECT_EQ(db, 0.f);

    LogCapture log;
    const auto before = mixer->revision();
    EXPECT_FALSE(mixer->SetFloat("VoiceVolume", -10.f));
    // The name is valid here; the NaN alone makes the call fail.
    EXPECT_FALSE(mixer->SetFloat("MusicVolume", std::nanf("")));
    EXPECT_EQ(log.Errors(), 2);
    EXPECT_TRUE(log.Contains("VoiceVolume"));
    EXPECT_EQ(mixer->revision(), before) << "failed sets change nothing";
    EXPECT_FALSE(mixer->GetFloat("VoiceVolume", db));
}

TEST(AudioMixerTest, TheShippedMixerFileLoads) {
    World::Options options;
    options.assetsDir = BOLTFALL_ASSETS_DIR;
    options.loadSettings = false;
    World world(options);
    LogCapture log;
    auto mixer = world.assets().Load<AudioMixer>("Audio/MainMixer");
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
    for (const char* p : {"MasterVolume", "MusicVolume", "SFXVolume", "AmbienceVolume"}) {
        float db = 1;
        EXPECT_TRUE(mixer->GetFloat(p, db)) << p;
    }
    ASSERT_TRUE(mixer->FindGroup("SFX"));
    EXPECT_EQ(mixer->FindGroup("SFX")->parent, "Master");
}

TEST(AudioMixerTest, BrokenGroupTreesAreRepairedAndReported) {
    AudioMixer mixer;
    // A and B name each other as parent, and C names a group that does not exist.
    mixer.groups = {{"A", "B", -6.0206f}, {"B", "A", -6.0206f}, {"C", "Nowhere", 0}};
    mixer.exposedParameters = {{"CVolume", "Missing"}};
    LogCapture log;
    mixer.OnLoaded();
    EXPECT_TRUE(log.Contains("cycle"));
    EXPECT_TRUE(log.Contains("unknown group 'Nowhere'"));
    EXPECT_TRUE(log.Contains("unknown group 'Missing'"));
    // Lookups end even though the data had a cycle.
    EXPECT_GT(mixer.GroupGain("A"), 0.f);
    // C's own 0 dB is a gain of 1, and the unknown parent takes nothing away.
    EXPECT_FLOAT_EQ(mixer.GroupGain("C"), 1.f);
}

}  // namespace
