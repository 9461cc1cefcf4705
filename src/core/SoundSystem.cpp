#include "src/core/SoundSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/records/JsonRecord.h"
#include "src/core/Logger.h"
#include "src/core/OfflineData.h"

namespace Zandor {

ENGINE_REGISTER_COMPONENT(SoundSystem, "SoundSystem");

namespace {

// A shared level sound counts as live while its player still sounds that sound's clip: a player
// that stopped and was taken again for another sound in the same frame is not that sound any more.
bool StillSounds(const engine::Ref<engine::AudioSource>& source,
                 const std::shared_ptr<engine::AudioClip>& clip) {
    return source && source->IsPlaying() && source->clip == clip;
}

// Volumes from the player's controls or the preference store: NaN is refused, the rest is held to 0..1.
bool CleanVolume(float& value) {
    if (std::isnan(value)) {
        Logger::Error("Refused a volume that is not a number", SoundSystem::TAG);
        return false;
    }
    value = std::clamp(value, 0.f, 1.f);
    return true;
}

}  // namespace

float SoundSystem::ToDecibels(float volume) {
    if (std::isnan(volume)) return MIN_MIXER_VALUE;
    return std::clamp(volume, 0.f, 1.f) * 80.f + MIN_MIXER_VALUE;
}

std::function<bool()>& SoundSystem::OtherAudioQuery() {
    static std::function<bool()> query;
    return query;
}

void SoundSystem::SetOtherAudioQuery(std::function<bool()> query) {
    OtherAudioQuery() = std::move(query);
}

void SoundSystem::OnCreate() {
    SingletonPersistent<SoundSystem>::OnCreate();
    if (IsDuplicate()) return;
    isDestroy = false;
    if (!Mixer) {
        Logger::Error("No mixer set; using the default mixer", TAG);
        Mixer = engine::AudioMixer::CreateDefault();
    }
    if (MusicPlayer) Route(*MusicPlayer);
    if (clips.size() != static_cast<std::size_t>(SOUND_TABLE_SIZE))
        Logger::Error("The sound table has " + std::to_string(clips.size()) + " clips instead of " +
                          std::to_string(SOUND_TABLE_SIZE) + "; the sounds without one stay silent",
                      TAG);
}

void SoundSystem::OnStart() {
    if (IsDuplicate()) return;
    LoadSetting();
    CheckMasterVolume();
    OnEnableMusic(setting.musicEnabled);
    OnEnableSFX(setting.sfxEnabled);
}

void SoundSystem::OnUpdate() {
    // Lava and water are one-shots: once one has ended by itself the next request plays it anew.
    if (lavaSource && !StillSounds(lavaSource, Clip(ToInt(ExSoundIDs::AMB_LAVA_LOOP)))) lavaSource.Reset();
    if (waterSource && !StillSounds(waterSource, Clip(ToInt(ExSoundIDs::SFX_WATER)))) waterSource.Reset();
}

void SoundSystem::OnApplicationPause(bool paused) {
    if (IsDuplicate()) return;
    // Before the first frame the settings are not read yet: storing them would wipe the player's.
    if (paused && loaded_)
        SaveSetting();
    else if (!paused)
        CheckMasterVolume();
}

void SoundSystem::OnApplicationQuit() {
    // A desktop window is usually closed without being paused first, which would lose a change;
    // settings that did not change since they were read or stored are not written again.
    if (!IsDuplicate() && loaded_ && engine::JsonRecord::ToText(setting) != storedText_) SaveSetting();
}

void SoundSystem::OnDestroy() {
    if (!IsDuplicate()) isDestroy = true;
}

// --- playing ---

std::shared_ptr<engine::AudioClip> SoundSystem::Clip(int id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= clips.size()) return nullptr;
    return clips[static_cast<std::size_t>(id)];
}

engine::AudioSource* SoundSystem::Play(SoundType type, int id, bool loop) {
    if (id < 0 || static_cast<std::size_t>(id) >= clips.size()) return nullptr;
    const auto& clip = clips[static_cast<std::size_t>(id)];
    if (!clip) {
        // Reported once per sound: a level may ask for it every frame.
        if (missingReported_.size() < clips.size()) missingReported_.resize(clips.size(), false);
        if (!missingReported_[static_cast<std::size_t>(id)]) {
            missingReported_[static_cast<std::size_t>(id)] = true;
            std::string name(SoundName(id));
            if (name.empty()) name = std::to_string(id);
            Logger::Error("No clip for sound " + name + "; it stays silent", TAG);
        }
        return nullptr;
    }
    engine::AudioSource* player = nullptr;
    switch (type) {
        case SoundType::MUSIC:
            player = MusicPlayer.Get();
            if (!player) Logger::Error("No music player set", TAG);
            break;
        case SoundType::SFX:
            player = FreePlayer(sfxPool, SFXPlayerTemplate, "SFXPlayerTemplate had issue");
            break;
        case SoundType::AMBIENCE:
            player = FreePlayer(ambPool, AmbPlayerTemplate, "AmbPlayerTemplate had issue");
            break;
    }
    if (!player) return nullptr;
    player->loop = loop;
    player->clip = clip;
    player->Play();
    return player;
}

engine::AudioSource* SoundSystem::PlayRandomSFX(int from, int to) {
    if (to < from) std::swap(from, to);
    return PlaySFX(world().random().RangeInclusive(from, to));
}

engine::AudioSource* SoundSystem::FreePlayer(std::vector<engine::Ref<engine::AudioSource>>& pool,
                                             const engine::TemplateRef& tmpl, const char* problem) {
    for (auto& entry : pool) {
        engine::AudioSource* source = entry.Get();
        if (!source || source->IsPlaying()) continue;
        source->transform().SetParent(&transform(), false);
        // A borrowed player may come back switched off by the object that held it.
        if (!source->gameObject().activeSelf()) source->gameObject().SetActive(true);
        return source;
    }
    engine::GameObject* made = tmpl ? world().Instantiate(*tmpl, &transform()) : nullptr;
    engine::AudioSource* source = made ? made->GetComponent<engine::AudioSource>() : nullptr;
    if (!source) {
        Logger::Error(problem, TAG);
        // Without this every later request would add another useless object.
        if (made) world().Destroy(made);
        return nullptr;
    }
    source->transform().SetParent(&transform(), false);
    Route(*source);
    pool.emplace_back(source);
    return source;
}

void SoundSystem::Route(engine::AudioSource& source) const {
    // Every player goes through the sound system's mixer, so the volume settings reach it.
    if (source.mixer != Mixer) source.mixer = Mixer;
}

void SoundSystem::ReturnAudioSource(engine::Transform* player) {
    if (player) player->SetParent(&transform(), false);
}

// --- shared level sounds ---

void SoundSystem::PlaySingleLavaSFX() {
    const int id = ToInt(ExSoundIDs::AMB_LAVA_LOOP);
    if (!StillSounds(lavaSource, Clip(id))) lavaSource = Play(SoundType::SFX, id, false);
}

void SoundSystem::ForceStopLavaSFX() {
    if (StillSounds(lavaSource, Clip(ToInt(ExSoundIDs::AMB_LAVA_LOOP)))) lavaSource->Stop();
    lavaSource.Reset();
}

void SoundSystem::PlaySingleWaterSFX() {
    const int id = ToInt(ExSoundIDs::SFX_WATER);
    if (!StillSounds(waterSource, Clip(id))) waterSource = Play(SoundType::SFX, id, false);
}

void SoundSystem::ForceStopWaterSFX() {
    if (StillSounds(waterSource, Clip(ToInt(ExSoundIDs::SFX_WATER)))) waterSource->Stop();
    waterSource.Reset();
}

// Counted loops:
//   count 0, no loop --Play--> count 1, loop sounds --Play--> count n+1 (loop untouched)
//   count n > 1 --Stop--> count n-1 (loop untouched)
//   count <= 1 --Stop--> count 0, loop stopped and forgotten
void SoundSystem::StartCounted(engine::Ref<engine::AudioSource>& source, int& count, ExSoundIDs id) {
    if (!source) source = Play(SoundType::AMBIENCE, ToInt(id), true);
    ++count;
}

void SoundSystem::StopCounted(engine::Ref<engine::AudioSource>& source, int& count) {
    if (count > 1) {
        --count;
        return;
    }
    count = 0;
    if (source && source->IsPlaying()) source->Stop();
    source.Reset();
}

void SoundSystem::PlaySingleGasAmb() {
    StartCounted(gasSource, gasLinkedCount, ExSoundIDs::SFX_GAS_1);
}

void SoundSystem::StopSingleGas() {
    StopCounted(gasSource, gasLinkedCount);
}

void SoundSystem::PlaySingleSpikeSpinLoop() {
    StartCounted(spikeSpinLoop, spikeSpinCount, ExSoundIDs::SFX_SPIKES_SPIN_LOOP);
}

void SoundSystem::StopSpikeLoop() {
    StopCounted(spikeSpinLoop, spikeSpinCount);
}

// --- settings and volumes ---

void SoundSystem::SetMixer(const char* parameter, float volume) {
    if (Mixer) Mixer->SetFloat(parameter, ToDecibels(volume));
}

void SoundSystem::OnEnableMusic(bool enable) {
    setting.musicEnabled = enable;
    SetMixer(MUSIC_VOLUME, enable ? setting.musicVolume : 0.f);
}

void SoundSystem::OnEnableSFX(bool enable) {
    setting.sfxEnabled = enable;
    SetMixer(SFX_VOLUME, enable ? setting.sfxVolume : 0.f);
}

void SoundSystem::OnEnableAmb(bool enable) {
    setting.ambEnabled = enable;
    SetMixer(AMB_VOLUME, enable ? setting.ambVolume : 0.f);
}

void SoundSystem::OnMusicVolumeChange(float value, bool settingChange) {
    if (!CleanVolume(value)) return;
    if (settingChange) setting.musicVolume = value;
    if (setting.musicEnabled) SetMixer(MUSIC_VOLUME, value);
}

void SoundSystem::OnSFXVolumeChange(float value, bool settingChange) {
    if (!CleanVolume(value)) return;
    if (settingChange) setting.sfxVolume = value;
    if (setting.sfxEnabled) SetMixer(SFX_VOLUME, value);
}

void SoundSystem::OnAmbVolumeChange(float value, bool settingChange) {
    if (!CleanVolume(value)) return;
    if (settingChange) setting.ambVolume = value;
    if (setting.ambEnabled) SetMixer(AMB_VOLUME, value);
}

void SoundSystem::OnSoundStatusChanged(SoundType type, bool enable) {
    switch (type) {
        case SoundType::MUSIC:
            return OnEnableMusic(enable);
        case SoundType::SFX:
            return OnEnableSFX(enable);
        case SoundType::AMBIENCE:
            return OnEnableAmb(enable);
    }
}

void SoundSystem::OnVolumeChanged(SoundType type, float volume) {
    ApplyVolume(type, volume, true);
}

void SoundSystem::OnVolumeChangeByPercent(SoundType type, float percent, bool forceSettingChange) {
    ApplyVolume(type, StoredVolume(type) * percent, forceSettingChange);
}

void SoundSystem::ApplyVolume(SoundType type, float value, bool settingChange) {
    switch (type) {
        case SoundType::MUSIC:
            return OnMusicVolumeChange(value, settingChange);
        case SoundType::SFX:
            return OnSFXVolumeChange(value, settingChange);
        case SoundType::AMBIENCE:
            return OnAmbVolumeChange(value, settingChange);
    }
}

float SoundSystem::StoredVolume(SoundType type) const {
    switch (type) {
        case SoundType::MUSIC:
            return setting.musicVolume;
        case SoundType::SFX:
            return setting.sfxVolume;
        case SoundType::AMBIENCE:
            return setting.ambVolume;
    }
    return 1.f;
}

void SoundSystem::ReduceLoopTypeVolume() {
    OnVolumeChangeByPercent(SoundType::AMBIENCE, 0.8f, false);
    OnVolumeChangeByPercent(SoundType::MUSIC, 0.8f, false);
}

void SoundSystem::ResumeLoopTypeVolume() {
    OnVolumeChangeByPercent(SoundType::AMBIENCE, 1.f, false);
    OnVolumeChangeByPercent(SoundType::MUSIC, 1.f, false);
}

// Relative to the player's own music volume: a fixed 0.75 and 1.0 would turn quiet music up while
// it is meant to be lowered, and leave it at full volume afterwards.
void SoundSystem::LowerBGMVolume() {
    OnVolumeChangeByPercent(SoundType::MUSIC, 0.75f, false);
}

void SoundSystem::ResumeBGMVolume() {
    OnVolumeChangeByPercent(SoundType::MUSIC, 1.f, false);
}

void SoundSystem::OnMasterVolumeChange(float value) {
    SetMixer(MASTER_VOLUME, value);
}

void SoundSystem::CheckMasterVolume() {
    const auto& query = OtherAudioQuery();
    OnMasterVolumeChange(query && query() ? 0.f : 1.f);
}

// --- stored settings ---

void SoundSystem::LoadSetting() {
    loaded_ = true;
    setting = AudioSetting{};
    storedText_ = engine::JsonRecord::ToText(setting);
    if (!OfflineData::ContainsKey(SETTING_KEY)) return;
    const std::string text = OfflineData::GetString(SETTING_KEY);
    try {
        const auto json = engine::JsonRecord::Parse(text);
        if (!json.is_object()) {
            Logger::Error("Stored audio settings are not a record; using the defaults", TAG);
            return;
        }
        AudioSetting read;
        engine::JsonRecord::FromJson(json, read);
        for (float* volume : {&read.sfxVolume, &read.musicVolume, &read.ambVolume})
            if (!CleanVolume(*volume)) *volume = 1.f;
        setting = read;
        storedText_ = engine::JsonRecord::ToText(setting);
    } catch (const std::exception& e) {
        Logger::Error(std::string("Stored audio settings unreadable (") + e.what() + "); using the defaults",
                      TAG);
    }
}

void SoundSystem::SaveSetting() {
    storedText_ = engine::JsonRecord::ToText(setting);
    OfflineData::SetString(SETTING_KEY, storedText_);
}

}  // namespace Zandor
