// Clips from WAV and Ogg files: lengths, and clear errors for missing or malformed files.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "tests/audio/WavWriter.h"

using namespace engine;
using audiotest::MakeWav;

namespace {

// Builds small sound files in memory, decodes them with AudioClip::FromMemory and checks either
// the clip's counts and length or the error text that comes back with a null clip. The malformed
// inputs are patched copies of one valid file, so their byte offsets rely on the header MakeWav
// writes: fmt chunk up to byte 36, samples from byte 44. Loading from disk is checked separately,
// where a failure shows up in the log.
struct WavCase {
    int frequency, channels, bits, frames;
    double seconds;
};

TEST(AudioClipTest, WavLengthsFollowRateAndFrames) {
    const WavCase cases[] = {
        {44100, 1, 16, 44100, 1.0},
        {22050, 2, 16, 11025, 0.5},
        {48000, 2, 24, 12000, 0.25},
        {8000, 1, 8, 800, 0.1},
    };
    for (const auto& c : cases) {
        std::string error;
        auto clip = AudioClip::FromMemory("tone", MakeWav(c.frequency, c.channels, c.bits, c.frames), &error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->format(), AudioClip::Format::Wav);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.frequency);
        // A sample here is one frame, whatever the channel count: the stereo case with 11025
        // frames expects 11025, and 11025 / 22050 Hz gives 0.5 s.
        EXPECT_EQ(clip->samples(), c.frames);
        EXPECT_NEAR(clip->length(), c.seconds, 1e-9);
    }
}

TEST(AudioClipTest, WavWithExtraChunksAndATruncatedDataChunk) {
    auto wav = MakeWav(1000, 1, 16, 1000);
    // A "LIST" chunk of odd size (padded) between fmt and data.
    const std::vector<std::uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Byte 36 is where the data chunk starts. The chunk declares 3 bytes but occupies 4, so a
    // reader that ignores the pad byte would miss the data chunk after it.
    wav.insert(wav.begin() + 36, list.begin(), list.end());
    auto clip = AudioClip::FromMemory("list", wav);
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length(), 1.0, 1e-9);

    auto cut = MakeWav(1000, 1, 16, 1000);
    cut.resize(44 + 500 * 2);  // the header still claims 1000 frames
    auto partial = AudioClip::FromMemory("cut", cut);
    ASSERT_NE(partial, nullptr);
    EXPECT_NEAR(partial->length(), 0.5, 1e-9) << "only the samples present count";
}

TEST(AudioClipTest, MalformedFilesGiveAReasonAndNoClip) {
    auto good = MakeWav(1000, 1, 16, 100);
    // Patches a 16-bit field in a copy of the valid file, low byte first as WAV stores it. Offset
    // 20 holds the encoding and 22 the channel count.
    auto withFormat = [&](int offset, std::uint16_t value) {
        auto b = good;
        b[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(value);
        b[static_cast<std::size_t>(offset) + 1] = static_cast<std::uint8_t>(value >> 8);
        return b;
    };
    auto noData = good;
    noData.resize(36);
    auto dataFirst = good;
    std::memcpy(dataFirst.data() + 12, "data", 4);
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
        {"unknown sound format", {}},
        {"unknown sound format", {'M', 'T', 'h', 'd', 0, 0}},
        {"not a RIFF/WAVE file", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}},
        {"unsupported WAV encoding 2", withFormat(20, 2)},
        {"zero channels", withFormat(22, 0)},
        {"no data chunk", noData},
        {"before the format chunk", dataFirst},
        {"not a readable Ogg Vorbis stream", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0}},
    };
    for (const auto& [reason, bytes] : cases) {
        std::string error;
        EXPECT_EQ(AudioClip::FromMemory("bad", bytes, &error), nullptr) << reason;
        // The reason only has to occur somewhere in the message, so the text around it may change.
        EXPECT_NE(error.find(reason), std::string::npos) << "expected '" << reason << "' in: " << error;
    }
}

TEST(AudioClipTest, MissingFileIsLoggedWithItsPath) {
    LogCapture log;
    EXPECT_EQ(AudioClip::Load("/nonexistent/boom.wav"), nullptr);
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.Contains("/nonexistent/boom.wav"));

    const std::string path = audiotest::WriteTemp("clips/tone.wav", MakeWav(8000, 1, 16, 4000));
    auto clip = AudioClip::Load(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length(), 0.5, 1e-9);
}

}  // namespace
