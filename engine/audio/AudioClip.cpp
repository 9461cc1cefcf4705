/*
 * Builds AudioClip objects from WAV and Ogg Vorbis data, taking channels, rate and length from the
 * stream and keeping the encoded bytes, not decoded samples. ReadValue resolves a path from a data
 * file, looks in a cache and on a miss calls Load, which reads the file and hands its bytes to
 * FromMemory; that picks the parser by the first four bytes. The cache holds weak pointers under a
 * mutex, so it never keeps a clip alive by itself. Load and FromMemory report a failure to the
 * caller's string or, without one, to the log.
 */
#include "engine/audio/AudioClip.h"
#include "engine/core/JsonInput.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <cstring>
#include <fstream>
#include <map>
#include <mutex>

#include "engine/core/Assets.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Assembles little-endian bytes one by one, so neither the host's byte order nor the alignment of
// p matters. The casts come before the shifts because a byte promoted to int could overflow when
// shifted by 24.
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

struct WavInfo {
    int channels = 0;
    int frequency = 0;
    std::int64_t frames = 0;
};

// Walks the RIFF chunks; every size is checked against the bytes actually present.
bool ParseWav(const std::vector<std::uint8_t>& b, WavInfo& info, std::string& error) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    bool haveFormat = false;
    int blockAlign = 0;
    std::size_t pos = 12;
    // A full eight-byte chunk header must remain. That also keeps body within the buffer, so the
    // subtraction for available cannot wrap.
    while (pos + 8 <= b.size()) {
        const std::uint8_t* chunk = b.data() + pos;
        const std::uint64_t size = U32(chunk + 4);
        const std::size_t body = pos + 8;
        const std::uint64_t available = b.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Tests both the claimed size and the bytes present, since the fields read below reach
            // up to byte 15 of the body.
            if (size < 16 || available < 16) {
                error = "the format chunk is truncated";
                return false;
            }
            const std::uint16_t tag = U16(b.data() + body);
            info.channels = U16(b.data() + body + 2);
            info.frequency = static_cast<int>(U32(b.data() + body + 4));
            blockAlign = U16(b.data() + body + 12);
            const int bits = U16(b.data() + body + 14);
            // PCM, IEEE float and the extensible header (which wraps either).
            if (tag != 1 && tag != 3 && tag != 0xFFFE) {
                error = "unsupported WAV encoding " + std::to_string(tag) + " (PCM or float expected)";
                return false;
            }
            // A rate above 2147483647 became negative in the cast to int and is caught here too.
            // blockAlign must not be zero because the data size is divided by it.
            if (info.channels <= 0 || info.frequency <= 0 || blockAlign <= 0 || bits <= 0) {
                error = "the format chunk has zero channels, rate or block size";
                return false;
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The frame count needs blockAlign, so the format has to be known by now.
            if (!haveFormat) {
                error = "the data chunk comes before the format chunk";
                return false;
            }
            // Streamed files may claim more than they hold; count what is there.
            const std::uint64_t bytes = std::min(size, available);
            // One frame holds a sample for every channel: 176400 bytes with a block size of 4 make
            // 44100 frames. An incomplete last block is dropped by the division.
            info.frames = static_cast<std::int64_t>(bytes / static_cast<std::uint64_t>(blockAlign));
            return true;
        }
        // RIFF pads chunks of odd size with one byte, so a size of 5 advances by 6. The cap at
        // available keeps pos from passing the end.
        pos = body + static_cast<std::size_t>(std::min<std::uint64_t>(size + (size & 1), available));
        if (size > available) break;
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return false;
}

// Guards the map in ClipCache, which must only be touched with this lock held. Entries of clips
// that are gone stay in the map and are replaced at the next load of that file.
std::mutex g_cacheMutex;
std::map<std::string, std::weak_ptr<AudioClip>>& ClipCache() {
    static std::map<std::string, std::weak_ptr<AudioClip>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromMemory(std::string name, std::vector<std::uint8_t> bytes,
                                                 std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
        const std::string message = "AudioClip '" + name + "': " + why;
        if (error)
            *error = message;
        else
            Log::Error(message);
        return nullptr;
    };
    // The constructor is private, which rules out std::make_shared.
    std::shared_ptr<AudioClip> clip(new AudioClip());
    // Copied, not moved, because fail still uses name for its messages.
    clip->name_ = name;
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) {
        WavInfo info;
        std::string why;
        if (!ParseWav(bytes, info, why)) return fail(why);
        clip->format_ = Format::Wav;
        clip->channels_ = info.channels;
        clip->frequency_ = info.frequency;
        clip->frames_ = info.frames;
    } else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        // The decoder takes the length as an int, so a larger size would not survive the cast.
        if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) return fail("file too large");
        int code = 0;
        stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, nullptr);
        if (!v) return fail("not a readable Ogg Vorbis stream (decoder error " + std::to_string(code) + ")");
        const stb_vorbis_info vi = stb_vorbis_get_info(v);
        clip->format_ = Format::OggVorbis;
        clip->channels_ = vi.channels;
        clip->frequency_ = static_cast<int>(vi.sample_rate);
        clip->frames_ = stb_vorbis_stream_length_in_samples(v);
        // Closed before the check that follows, so that its early return does not leak the
        // decoder.
        stb_vorbis_close(v);
        if (clip->channels_ <= 0 || clip->frequency_ <= 0)
            return fail("the Vorbis stream has no channels or rate");
    } else {
        return fail("unknown sound format (WAV or Ogg Vorbis expected)");
    }
    // Both branches have refused a rate of zero or less, so the division is sound.
    clip->length_ = static_cast<double>(clip->frames_) / clip->frequency_;
    clip->bytes_ = std::move(bytes);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& file, std::string* error) {
    std::string text, why;
    if (!ReadDataFile(file, text, &why, kMaxSoundFileBytes)) {
        const std::string message = "AudioClip: " + why;
        if (error)
            *error = message;
        else
            Log::Error(message);
        return nullptr;
    }
    return FromMemory(file, std::vector<std::uint8_t>(text.begin(), text.end()), error);
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, double seconds, int frequency, int channels) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->format_ = Format::Generated;
    clip->frequency_ = frequency > 0 ? frequency : 44100;
    clip->channels_ = channels > 0 ? channels : 1;
    // Cuts to whole frames, and the length is then worked out from them so that the two agree: 0.5
    // s at 44100 Hz gives 22050 frames. Negative durations count as 0.
    clip->frames_ = static_cast<std::int64_t>(std::max(seconds, 0.0) * clip->frequency_);
    clip->length_ = static_cast<double>(clip->frames_) / clip->frequency_;
    return clip;
}

void ReadValue(const nlohmann::json& j, std::shared_ptr<AudioClip>& out, ReadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) ctx.Fail("expected the path of a sound file (\"Sounds/pop.wav\")");
    // The code below uses ctx.world without another test and so relies on Fail not returning.
    if (!ctx.world) ctx.Fail("sound files cannot be loaded here");
    const std::string path = j.get<std::string>();
    std::string error;
    // Resolve refuses absolute paths and paths that climb out of the assets folder.
    const std::string file = ctx.world->assets().Resolve(path, &error, "");
    if (file.empty()) ctx.Fail(error);
    {
        std::lock_guard lock(g_cacheMutex);
        // On a miss, operator[] adds an empty weak pointer whose lock() gives null. The lock is
        // released before Load, so a slow read does not hold up other users of the cache.
        if (auto cached = ClipCache()[file].lock()) {
            out = std::move(cached);
            return;
        }
    }
    auto clip = AudioClip::Load(file, &error);
    if (!clip) {
        // A missing or broken sound must not keep a level from loading: the source stays silent.
        Log::Error(ctx.file + ": object '" + ctx.objectPath + "': " + error + "; the clip is left empty");
        out = nullptr;
        return;
    }
    std::lock_guard lock(g_cacheMutex);
    ClipCache()[file] = clip;
    out = std::move(clip);
}

}  // namespace engine
