#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

struct ReadContext;

// A sound read from a WAV (PCM 8/16/24/32-bit or float) or Ogg Vorbis file. The encoded bytes are
// kept so that a playing backend can decode them; the headless backend only needs the length.
class AudioClip {
  public:
    enum class Format { Wav, OggVorbis, Generated };
    // Largest sound file read; only regular files are read at all.
    static constexpr std::size_t kMaxSoundFileBytes = std::size_t{64} << 20;

    // The file's clip, or nullptr with a readable reason in *error (and logged when error is null).
    // The kind is taken from the content, not from the file name.
    static std::shared_ptr<AudioClip> Load(const std::string& file, std::string* error = nullptr);
    static std::shared_ptr<AudioClip> FromMemory(std::string name, std::vector<std::uint8_t> bytes,
                                                 std::string* error = nullptr);
    // A clip of silence with a known length, for code and tests that need no file.
    static std::shared_ptr<AudioClip> Silent(std::string name, double seconds, int frequency = 44100,
                                             int channels = 1);

    const std::string& name() const { return name_; }
    Format format() const { return format_; }
    double length() const { return length_; }  // seconds
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    std::int64_t samples() const { return frames_; }  // per channel
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  private:
    AudioClip() = default;
    std::string name_;
    Format format_ = Format::Generated;
    double length_ = 0;
    int frequency_ = 0;
    int channels_ = 0;
    std::int64_t frames_ = 0;
    std::vector<std::uint8_t> bytes_;
};

// Clips in data files are paths relative to the assets folder, extension included
// ("Sounds/pop.wav"); each file is read once and shared while anything holds it.
void ReadValue(const nlohmann::json& j, std::shared_ptr<AudioClip>& out, ReadContext& ctx);

}  // namespace engine
