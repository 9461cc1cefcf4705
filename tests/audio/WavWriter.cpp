/*
 * Builds a PCM WAV image in memory, a 44-byte header followed by interleaved sine samples, and
 * saves byte vectors to disk for tests that need a real file. The Put helpers append each field
 * lowest byte first by shifting, so the result does not depend on the host's byte order.
 */
#include "tests/audio/WavWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace audiotest {

namespace {
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutTag(std::vector<std::uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(tag[i]));
}
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
}  // namespace

std::vector<std::uint8_t> MakeWav(int frequency, int channels, int bits, int frames) {
    const int bytesPerSample = bits / 8;
    const std::uint32_t dataSize = static_cast<std::uint32_t>(frames * channels * bytesPerSample);
    std::vector<std::uint8_t> b;
    b.reserve(44 + dataSize);
    PutTag(b, "RIFF");
    // The RIFF size leaves out the tag and the size field themselves: 44 - 8 = 36, plus the
    // samples.
    Put32(b, 36 + dataSize);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, static_cast<std::uint16_t>(channels));
    Put32(b, static_cast<std::uint32_t>(frequency));
    Put32(b, static_cast<std::uint32_t>(frequency * channels * bytesPerSample));
    Put16(b, static_cast<std::uint16_t>(channels * bytesPerSample));
    Put16(b, static_cast<std::uint16_t>(bits));
    PutTag(b, "data");
    Put32(b, dataSize);
    for (int i = 0; i < frames; ++i) {
        const double s = 0.3 * std::sin(2 * M_PI * 440.0 * i / frequency);
        for (int c = 0; c < channels; ++c) {
            // Full scale for 16 bits is 32767, so the 0.3 amplitude peaks near 9830.
            const auto v = static_cast<std::int32_t>(s * ((1 << (bits - 1)) - 1));
            // 8-bit WAV samples are unsigned around 128, so a peak of 38 is stored as 166; wider
            // ones are signed.
            if (bits == 8)
                b.push_back(static_cast<std::uint8_t>(v + 128));
            else
                for (int k = 0; k < bytesPerSample; ++k)
                    b.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
        }
    }
    return b;
}

std::string WriteTemp(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const auto path = std::filesystem::path(::testing::TempDir()) / name;
    // The name may contain subfolders, which the stream would not create.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

}  // namespace audiotest
