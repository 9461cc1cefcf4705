/*
 * Maps voices to SDL2_mixer channels and keeps decoded clips in a cache so that repeated plays
 * share one chunk. StartVoice fetches the chunk and takes a channel, whose number the other hooks
 * use to set volume, halt it or see whether it went quiet. Everything depends on open_: while it
 * is false the hooks leave the mixer alone, and the base class ends voices by position.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kInitialChannels = 32;
}

SdlAudioBackend::SdlAudioBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error(std::string("SdlAudioBackend: no audio subsystem (") + SDL_GetError() +
                   "); playing silently");
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(48000, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Error(std::string("SdlAudioBackend: cannot open the audio device (") + Mix_GetError() +
                   "); playing silently");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    channels_ = Mix_AllocateChannels(kInitialChannels);
    open_ = true;
}

SdlAudioBackend::~SdlAudioBackend() {
    // A constructor that failed has already undone its own steps, so there is nothing to close.
    if (!open_) return;
    // Channels are halted first because they read from the chunks freed next.
    Mix_HaltChannel(-1);
    for (auto& [key, decoded] : chunks_)
        Mix_FreeChunk(decoded.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The cache is keyed by clip address and holds weak references, so it does not keep clips alive.
// Dead entries are swept on each call, before the lookup.
Mix_Chunk* SdlAudioBackend::ChunkFor(const std::shared_ptr<AudioClip>& clip) {
    // Drop decoded clips whose clip is gone, so a freed clip's address cannot alias a new one.
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        if (it->second.clip.expired()) {
            bool inUse = false;
            // Freeing a chunk halts the channels playing it, so an entry that still sounds waits
            // for a later sweep. Mix_Playing is asked as well because Mix_GetChunk also returns
            // the chunk a quiet channel played last.
            for (int c = 0; c < channels_; ++c)
                if (Mix_Playing(c) && Mix_GetChunk(c) == it->second.chunk) inUse = true;
            if (!inUse) {
                Mix_FreeChunk(it->second.chunk);
                it = chunks_.erase(it);
                continue;
            }
        }
        ++it;
    }
    if (auto it = chunks_.find(clip.get()); it != chunks_.end() && !it->second.clip.expired())
        return it->second.chunk;
    const auto& bytes = clip->bytes();
    if (bytes.empty()) return nullptr;  // a generated clip has nothing to decode
    // The stream reads the clip's bytes in place without copying them. The 1 passed to the loader
    // makes it close the stream, on failure too.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        Log::Error("SdlAudioBackend: cannot decode clip '" + clip->name() + "': " + Mix_GetError());
        return nullptr;
    }
    chunks_[clip.get()] = Decoded{clip, chunk};
    return chunk;
}

bool SdlAudioBackend::StartVoice(Voice& voice) {
    if (!open_) return true;  // silent, but time still runs
    Mix_Chunk* chunk = ChunkFor(voice.clip);
    if (!chunk) return voice.clip->bytes().empty();  // generated silence keeps time; decode failures end it
    // The first -1 picks a free channel; the last argument counts repeats, so -1 loops without end
    // and 0 plays once.
    int channel = Mix_PlayChannel(-1, chunk, voice.loop ? -1 : 0);
    // The first overflow takes the pool from 32 channels to 64, and sounds already playing keep
    // their channels.
    if (channel < 0) {
        // Every channel is busy: grow the pool rather than drop the sound.
        channels_ = Mix_AllocateChannels(channels_ * 2);
        channel = Mix_PlayChannel(-1, chunk, voice.loop ? -1 : 0);
    }
    if (channel < 0) {
        Log::Error(std::string("SdlAudioBackend: cannot play clip '") + voice.clip->name() +
                   "': " + Mix_GetError());
        return false;
    }
    voice.channel = channel;
    return true;
}

void SdlAudioBackend::StopVoice(Voice& voice) {
    if (open_ && voice.channel >= 0) Mix_HaltChannel(voice.channel);
    voice.channel = -1;
}

void SdlAudioBackend::ApplyGain(Voice& voice, float gain) {
    // The gain is stored unclamped so that it equals what ApplyGains computes next frame. With 1.5
    // the mixer gets its maximum of 128, yet 1.5 is remembered and not sent again.
    voice.appliedGain = gain;
    if (open_ && voice.channel >= 0)
        Mix_Volume(voice.channel, static_cast<int>(std::lround(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

bool SdlAudioBackend::BackendFinished(const Voice& voice) const {
    if (!open_) return false;
    if (voice.channel == -2) return true;  // its channel went to a newer voice
    // A voice at -1, such as a generated clip, has no channel to ask about, so its position ends
    // it.
    return voice.channel >= 0 && !Mix_Playing(voice.channel);
}

}  // namespace engine
