#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine {

// A player on a scene object: one clip at a time (Play replaces what it played), plus any number
// of overlapping one-shots. Its output goes through one group of a mixer, whose gain multiplies
// the source's own volume.
//
// IsPlaying is true while the clip or any one-shot of this source still sounds; a clip without
// loop stops by itself once its length has passed. Deactivating the object or disabling the
// component stops everything it plays.
class AudioSource : public Component {
  public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1.f;  // linear, 0 to 1
    bool mute = false;
    std::shared_ptr<AudioMixer> mixer;  // none: straight to the output
    std::string outputGroup;            // a group of mixer
    bool playOnEnable = false;

    template <class V>
    void Reflect(V& v) {
        v("clip", clip);
        v("loop", loop);
        v("volume", volume);
        v("mute", mute);
        v("mixer", mixer);
        v("outputGroup", outputGroup);
        v("playOnEnable", playOnEnable);
    }

    void Play();
    void Stop();
    bool IsPlaying() const;
    // Plays a clip over whatever plays, at volume × volumeScale; it ends by itself.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.f);
    // Playback position of the clip in seconds (0 when it does not play).
    double time() const;

    // What the output hears: volume × the gain of the output group and its ancestors (0 muted).
    float EffectiveGain() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    bool CheckOutput() const;
    mutable std::string reportedGroup_;  // last unknown group reported, to log it once
};

}  // namespace engine
