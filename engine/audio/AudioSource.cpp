/*
 * Turns a scene object's playback requests into calls on the world's AudioSystem, which holds the
 * voices; the component keeps settings and the last group name it reported. Play, Stop and
 * PlayOneShot go through AudioSystem::Of, which installs a system if there is none, while queries
 * and teardown look one up and manage without it. In return the system reads EffectiveGain when a
 * voice starts and again at frame end.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioSource, "AudioSource");

// Both callers ignore the result, so an unknown group is logged but the sound still starts.
// Changing to a different unknown name logs again.
bool AudioSource::CheckOutput() const {
    if (!mixer || outputGroup.empty() || mixer->FindGroup(outputGroup)) return true;
    if (reportedGroup_ != outputGroup) {
        Log::Error("AudioSource on '" + gameObject().name() + "': its mixer has no group '" + outputGroup +
                   "'; playing at the source's own volume");
        reportedGroup_ = outputGroup;
    }
    return false;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + gameObject().name() + "': cannot play while inactive or disabled");
        return;
    }
    CheckOutput();
    AudioSystem::Of(world()).StartMain(*this, clip, loop);
}

void AudioSource::Stop() {
    AudioSystem::Of(world()).StopAll(*this);
}

bool AudioSource::IsPlaying() const {
    auto* system = world().GetSystem<AudioSystem>();
    return system && system->IsPlaying(*this);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + gameObject().name() + "': cannot play while inactive or disabled");
        return;
    }
    CheckOutput();
    AudioSystem::Of(world()).StartOneShot(*this, std::move(oneShot), std::max(volumeScale, 0.f));
}

double AudioSource::time() const {
    auto* system = world().GetSystem<AudioSystem>();
    return system ? system->Position(*this) : 0;
}

float AudioSource::EffectiveGain() const {
    // Muting silences voices without ending them: their positions run on, so unmuting is heard
    // further into the clip.
    if (mute) return 0.f;
    const float own = std::clamp(volume, 0.f, 1.f);
    if (!mixer || outputGroup.empty()) return own;
    return own * mixer->GroupGain(outputGroup);
}

void AudioSource::OnEnable() {
    if (playOnEnable) Play();
}

void AudioSource::OnDisable() {
    if (auto* system = world().GetSystem<AudioSystem>()) system->StopAll(*this);
}

void AudioSource::OnDestroy() {
    if (auto* system = world().GetSystem<AudioSystem>()) system->StopAll(*this);
}

}  // namespace engine
