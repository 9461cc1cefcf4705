#pragma once

#include <map>
#include <memory>

#include "engine/audio/AudioSystem.h"

struct Mix_Chunk;

namespace engine {

// Plays through SDL2_mixer, one mixer channel per voice (the channel count grows on demand).
// When no audio device can be opened the failure is logged once and the backend keeps time like
// the null backend, so the game runs on without sound.
class SdlAudioBackend : public AudioSystem {
  public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    AudioBackendKind kind() const override { return AudioBackendKind::Sdl; }
    bool deviceOpen() const { return open_; }

  protected:
    bool StartVoice(Voice& voice) override;
    void StopVoice(Voice& voice) override;
    void ApplyGain(Voice& voice, float gain) override;
    bool BackendFinished(const Voice& voice) const override;
    bool BackendTracksEnd(const Voice& voice) const override { return open_ && voice.channel >= 0; }

  private:
    Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip);

    struct Decoded {
        std::weak_ptr<AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
    };
    std::map<const AudioClip*, Decoded> chunks_;
    bool open_ = false;
    int channels_ = 0;
};

}  // namespace engine
