#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/Object.h"
#include "src/core/HapticFeedback.h"
#include "src/core/SingletonPersistent.h"
#include "src/core/SoundIDs.h"

namespace engine {
class Transform;
}

namespace Zandor {

// The player's audio settings: three switches and three linear volumes. Stored as JSON text under
// "AUDIO_SETTING"; the keys are the field names in this order.
struct AudioSetting {
    float sfxVolume = 1.f;
    float musicVolume = 1.f;
    float ambVolume = 1.f;
    bool musicEnabled = true;
    bool sfxEnabled = true;
    bool ambEnabled = true;

    template <class V>
    void Reflect(V& v) {
        v("sfxVolume", sfxVolume);
        v("musicVolume", musicVolume);
        v("ambVolume", ambVolume);
        v("musicEnabled", musicEnabled);
        v("sfxEnabled", sfxEnabled);
        v("ambEnabled", ambEnabled);
    }

    bool operator==(const AudioSetting&) const = default;
};

// The one place where the game makes sound. It lives for the whole run (it sits in the boot scene
// and is kept across scene loads) and owns:
//   - the mixer, whose exposed parameters MasterVolume, MusicVolume, SFXVolume and AmbienceVolume
//     take decibels: a linear volume v is set as v * 80 - 80 dB (linear in decibels on purpose);
//   - one music player, and two pools of players for effects and ambience loops that only grow:
//     a player is free again as soon as it stops;
//   - the sound table `clips`, indexed by ExSoundIDs / SoundIDs;
//   - the four shared level sounds, of which at most one instance sounds however many level items
//     ask for it: lava and water (one-shots; a new request while one sounds does nothing), gas and
//     spinning spikes (loops, counted: the loop stops when the last user lets go).
//
// Every Play operation returns the player that sounds, or nullptr: an identifier outside the table
// (EMPTY included), a clip missing from the table, or a player template without an audio source
// plays nothing. A clip that could not be read is logged with the tag "[SoundSystem]" and the game
// goes on without it.
//
// Settings live in memory from the first frame on and are written to the preference store only when
// the application is paused; the temporary reductions (settingChange false) are never stored.
class SoundSystem : public Utilities::SingletonPersistent<SoundSystem> {
  public:
    static constexpr const char* TAG = "[SoundSystem]";
    static constexpr const char* SETTING_KEY = "AUDIO_SETTING";
    static constexpr const char* MASTER_VOLUME = "MasterVolume";
    static constexpr const char* MUSIC_VOLUME = "MusicVolume";
    static constexpr const char* SFX_VOLUME = "SFXVolume";
    static constexpr const char* AMB_VOLUME = "AmbienceVolume";
    static constexpr float MIN_MIXER_VALUE = -80.f;

    std::shared_ptr<engine::AudioMixer> Mixer;
    engine::Ref<engine::AudioSource> MusicPlayer;
    engine::TemplateRef SFXPlayerTemplate;
    engine::TemplateRef AmbPlayerTemplate;
    std::vector<std::shared_ptr<engine::AudioClip>> clips;  // entries may be null: that sound is missing
    std::vector<engine::Ref<engine::AudioSource>> sfxPool;
    std::vector<engine::Ref<engine::AudioSource>> ambPool;
    AudioSetting setting;
    engine::Ref<engine::AudioSource> lavaSource;
    engine::Ref<engine::AudioSource> waterSource;
    engine::Ref<engine::AudioSource> gasSource;
    engine::Ref<engine::AudioSource> spikeSpinLoop;
    int spikeSpinCount = 0;
    int gasLinkedCount = 0;

    // The pools, the settings and the shared sounds are run-time state, not design data.
    template <class V>
    void Reflect(V& v) {
        v("Mixer", Mixer);
        v("MusicPlayer", MusicPlayer);
        v("SFXPlayerTemplate", SFXPlayerTemplate);
        v("AmbPlayerTemplate", AmbPlayerTemplate);
        v("clips", clips);
    }

    // True once the sound system was destroyed, so that code running during shutdown can leave it.
    static bool IsDestroy() { return isDestroy; }

    // Playing.
    engine::AudioSource* Play(SoundType type, int id, bool loop);
    engine::AudioSource* Play(SoundType type, ExSoundIDs id, bool loop) {
        return Play(type, ToInt(id), loop);
    }
    engine::AudioSource* Play(SoundType type, SoundIDs id, bool loop) { return Play(type, ToInt(id), loop); }

    engine::AudioSource* PlaySFX(int id) { return Play(SoundType::SFX, id, false); }
    engine::AudioSource* PlaySFX(ExSoundIDs id) { return PlaySFX(ToInt(id)); }
    engine::AudioSource* PlaySFX(SoundIDs id) { return PlaySFX(ToInt(id)); }

    // One of from..to, both included, drawn from the world's random generator.
    engine::AudioSource* PlayRandomSFX(int from, int to);
    engine::AudioSource* PlayRandomSFX(ExSoundIDs from, ExSoundIDs to) {
        return PlayRandomSFX(ToInt(from), ToInt(to));
    }

    engine::AudioSource* PlayBGM(int id) { return Play(SoundType::MUSIC, id, true); }
    engine::AudioSource* PlayBGM(ExSoundIDs id) { return PlayBGM(ToInt(id)); }
    engine::AudioSource* PlayBGM(SoundIDs id) { return PlayBGM(ToInt(id)); }

    engine::AudioSource* PlayAmbience(int id, bool loop) { return Play(SoundType::AMBIENCE, id, loop); }
    engine::AudioSource* PlayAmbience(SoundIDs id, bool loop) { return PlayAmbience(ToInt(id), loop); }
    // The game's ambience sounds always loop.
    engine::AudioSource* PlayAmbience(ExSoundIDs id) { return PlayAmbience(ToInt(id), true); }

    // The shared level sounds.
    void PlaySingleLavaSFX();
    void ForceStopLavaSFX();
    void PlaySingleWaterSFX();
    void ForceStopWaterSFX();
    void PlaySingleGasAmb();
    void StopSingleGas();
    void PlaySingleSpikeSpinLoop();
    void StopSpikeLoop();

    // Takes a player back under the sound system (its world position is not kept), for level
    // items that borrowed one and are about to go.
    void ReturnAudioSource(engine::Transform* player);

    // Settings and volumes (linear, 0 to 1).
    bool IsMusicEnable() const { return setting.musicEnabled; }
    bool IsSFXEnable() const { return setting.sfxEnabled; }
    bool IsAmbEnable() const { return setting.ambEnabled; }

    void OnEnableMusic(bool enable);
    void OnEnableSFX(bool enable);
    void OnEnableAmb(bool enable);
    // settingChange: store the value as the channel's volume. The mixer follows only while the
    // channel is switched on.
    void OnMusicVolumeChange(float value, bool settingChange);
    void OnSFXVolumeChange(float value, bool settingChange);
    void OnAmbVolumeChange(float value, bool settingChange);
    void OnSoundStatusChanged(SoundType type, bool enable);
    void OnVolumeChanged(SoundType type, float volume);
    void OnVolumeChangeByPercent(SoundType type, float percent, bool forceSettingChange);
    void ReduceLoopTypeVolume();
    void ResumeLoopTypeVolume();
    void LowerBGMVolume();
    void ResumeBGMVolume();
    void OnMasterVolumeChange(float value);

    // The mixer value of a linear volume: v * 80 - 80 dB, v clamped to 0..1.
    static float ToDecibels(float volume);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // Whether another application plays audio (the master volume is muted while it does). The
    // native bridge installs its answer; without one the answer is no.
    static void SetOtherAudioQuery(std::function<bool()> query);

  private:
    template <class E>
    static constexpr int ToInt(E id) {
        return static_cast<int>(id);
    }
    std::shared_ptr<engine::AudioClip> Clip(int id) const;
    engine::AudioSource* FreePlayer(std::vector<engine::Ref<engine::AudioSource>>& pool,
                                    const engine::TemplateRef& tmpl, const char* problem);
    void Route(engine::AudioSource& source) const;
    void StartCounted(engine::Ref<engine::AudioSource>& source, int& count, ExSoundIDs id);
    void StopCounted(engine::Ref<engine::AudioSource>& source, int& count);
    float StoredVolume(SoundType type) const;
    void ApplyVolume(SoundType type, float value, bool settingChange);
    void SetMixer(const char* parameter, float volume);
    void CheckMasterVolume();
    void LoadSetting();
    void SaveSetting();

    static std::function<bool()>& OtherAudioQuery();

    bool loaded_ = false;                // the stored settings were read (first frame)
    std::string storedText_;             // the settings as last read or written
    std::vector<bool> missingReported_;  // per sound: its missing clip was logged
    inline static bool isDestroy = false;
};

}  // namespace Zandor
