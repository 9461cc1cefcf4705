/*
 * Keeps the list of sounding voices and runs their life cycle, leaving the actual output to the
 * backend hooks. A start request checks the clip, lets the backend accept the voice, stores it and
 * then sends its first gain. BeginFrame advances positions and removes finished or ownerless
 * voices, and EndFrame sends gains that changed since. IsPlaying and Position read the same list,
 * so a voice counts as playing until it is erased.
 */
#include "engine/audio/AudioSystem.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// The first call settles the backend: once the null one is in place, a later Install for SDL logs
// an error and keeps it. Install must therefore come before the first sound is started.
AudioSystem& AudioSystem::Of(World& world) {
    if (auto* existing = world.GetSystem<AudioSystem>()) return *existing;
    return world.GetOrAddSystem<NullAudioBackend>();
}

AudioSystem& AudioSystem::Install(World& world, AudioBackendKind kind) {
    if (auto* existing = world.GetSystem<AudioSystem>()) {
        if (existing->kind() != kind)
            Log::Error("AudioSystem: an audio backend is already installed; keeping it");
        return *existing;
    }
    if (kind == AudioBackendKind::Sdl) return world.GetOrAddSystem<SdlAudioBackend>();
    return world.GetOrAddSystem<NullAudioBackend>();
}

void AudioSystem::Start(AudioSource& source, std::shared_ptr<AudioClip> clip, bool loop, bool oneShot,
                        float scale) {
    const std::string who = "AudioSource on '" + source.gameObject().name() + "'";
    if (!clip) {
        Log::Error(who + ": no clip to play");
        return;
    }
    // Refusing such clips also keeps the divisor of the fmod in BeginFrame above zero.
    if (clip->length() <= 0) {
        Log::Warning(who + ": clip '" + clip->name() + "' is empty; nothing plays");
        return;
    }
    Voice v;
    v.id = nextId_++;
    v.owner = Ref<AudioSource>(&source);
    v.clip = std::move(clip);
    v.loop = loop;
    v.oneShot = oneShot;
    v.volumeScale = scale;
    if (!StartVoice(v)) return;  // the backend logged why
    // A backend channel serves one voice: a voice whose channel was handed out again has ended.
    if (v.channel >= 0)
        for (auto& other : voices_)
            if (other.channel == v.channel) other.channel = -2;
    voices_.push_back(std::move(v));
    // Applied to the stored element, not to v, which has been moved from; appliedGain must be
    // recorded where ApplyGains will compare it.
    ApplyGain(voices_.back(), voices_.back().owner->EffectiveGain() * scale);
}

void AudioSystem::StartMain(AudioSource& source, std::shared_ptr<AudioClip> clip, bool loop) {
    // Runs before the clip is checked, so starting with no clip or an empty one still silences the
    // previous one.
    StopMain(source);
    Start(source, std::move(clip), loop, false, 1.f);
}

void AudioSystem::StartOneShot(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale) {
    Start(source, std::move(clip), false, true, volumeScale);
}

void AudioSystem::EndVoice(std::size_t index) {
    // A voice marked -2 has lost its channel to a newer voice; halting by number here would cut
    // off that newer sound.
    if (voices_[index].channel >= 0) StopVoice(voices_[index]);
    voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
}

void AudioSystem::StopMain(const AudioSource& source) {
    // Walks from the back because EndVoice erases the element, which shifts those behind it.
    for (std::size_t i = voices_.size(); i-- > 0;)
        if (!voices_[i].oneShot && voices_[i].owner == &source) EndVoice(i);
}

void AudioSystem::StopAll(const AudioSource& source) {
    for (std::size_t i = voices_.size(); i-- > 0;)
        if (voices_[i].owner == &source) EndVoice(i);
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    for (const auto& v : voices_)
        if (v.owner == &source) return true;
    return false;
}

double AudioSystem::Position(const AudioSource& source) const {
    for (const auto& v : voices_)
        if (!v.oneShot && v.owner == &source) return v.position;
    return 0;
}

void AudioSystem::BeginFrame(World& world) {
    // Sound runs on wall time: a paused or slowed game clock does not stretch it.
    const double dt = world.clock().unscaledDelta;
    for (std::size_t i = voices_.size(); i-- > 0;) {
        Voice& v = voices_[i];
        if (!v.owner) {  // its source was destroyed without stopping it
            EndVoice(i);
            continue;
        }
        v.position += dt;
        const double length = v.clip->length();
        if (v.loop) {
            // Keeps the overshoot: in a 2 s clip, position 1.9 plus a 0.3 s frame gives 2.2, which
            // wraps to 0.2.
            v.position = std::fmod(v.position, length);
        } else if (v.position >= length && !BackendTracksEnd(v)) {
            EndVoice(i);
            continue;
        }
        if (BackendFinished(v)) EndVoice(i);
    }
}

void AudioSystem::ApplyGains() {
    for (auto& v : voices_) {
        if (!v.owner) continue;
        const float gain = v.owner->EffectiveGain() * v.volumeScale;
        if (gain != v.appliedGain) ApplyGain(v, gain);
    }
}

void AudioSystem::EndFrame(World&) {
    ApplyGains();
}

}  // namespace engine
