#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audiotest {

// A PCM WAV file of a sine tone (bits 8, 16 or 24), written by hand for tests.
std::vector<std::uint8_t> MakeWav(int frequency, int channels, int bits, int frames);
// Writes bytes to a file under the test's temporary folder; returns its path.
std::string WriteTemp(const std::string& name, const std::vector<std::uint8_t>& bytes);

}  // namespace audiotest
