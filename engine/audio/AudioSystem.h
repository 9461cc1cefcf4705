#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/System.h"

namespace engine {

class AudioSource;
class World;

enum class AudioBackendKind { Null, Sdl };

// The world's audio engine: it owns every sounding voice (a clip started by an AudioSource),
// advances their playback positions each frame, ends voices whose clip has run out, and hands
// their gains to the backend after the frame's game code ran.
//
// Backends: the SDL2_mixer one plays through the sound card (windowed runs); the null one plays
// nothing but keeps time exactly the same way, so headless runs and tests see the same IsPlaying.
class AudioSystem : public System {
  public:
    SystemKind systemKind() const override { return SystemKind::Audio; }
    struct Voice {
        std::uint64_t id = 0;
        Ref<AudioSource> owner;
        std::shared_ptr<AudioClip> clip;
        bool loop = false;
        bool oneShot = false;
        float volumeScale = 1.f;
        double position = 0;     // seconds into the clip
        float appliedGain = -1;  // last gain handed to the backend
        int channel = -1;        // backend's handle
    };

    // The world's audio system; installs the null backend when none was installed.
    static AudioSystem& Of(World& world);
    static AudioSystem& Install(World& world, AudioBackendKind kind);

    ~AudioSystem() override = default;

    // Called by AudioSource.
    void StartMain(AudioSource& source, std::shared_ptr<AudioClip> clip, bool loop);
    void StartOneShot(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale);
    void StopAll(const AudioSource& source);
    bool IsPlaying(const AudioSource& source) const;
    double Position(const AudioSource& source) const;

    const std::vector<Voice>& voices() const { return voices_; }
    virtual AudioBackendKind kind() const = 0;

    void BeginFrame(World& world) override;  // time moves on; finished voices end
    void EndFrame(World& world) override;    // gains of this frame's changes reach the backend

  protected:
    // Backend hooks. StartVoice returns false (logged) when the voice cannot sound.
    virtual bool StartVoice(Voice& voice) = 0;
    virtual void StopVoice(Voice& voice) = 0;
    virtual void ApplyGain(Voice& voice, float gain) = 0;
    // The backend's own view of a voice's end (SDL: the channel went quiet); the null backend
    // relies on the position alone.
    virtual bool BackendFinished(const Voice& voice) const { return false; }
    // True while the backend itself reports the voice's end; its position then does not end it,
    // so the sound's tail (still in the device's buffer) is not cut off.
    virtual bool BackendTracksEnd(const Voice& voice) const { return false; }
    void ApplyGains();

  private:
    void Start(AudioSource& source, std::shared_ptr<AudioClip> clip, bool loop, bool oneShot, float scale);
    void StopMain(const AudioSource& source);
    void EndVoice(std::size_t index);

    std::vector<Voice> voices_;
    std::uint64_t nextId_ = 1;
};

// Plays nothing; advances positions by each frame's unscaled interval.
class NullAudioBackend : public AudioSystem {
  public:
    AudioBackendKind kind() const override { return AudioBackendKind::Null; }

  protected:
    bool StartVoice(Voice&) override { return true; }
    void StopVoice(Voice&) override {}
    void ApplyGain(Voice& voice, float gain) override { voice.appliedGain = gain; }
};

}  // namespace engine
