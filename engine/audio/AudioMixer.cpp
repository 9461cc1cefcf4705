/*
 * Keeps a tree of volume groups and works out how loud each one ends up. OnLoaded repairs the data
 * first: it clamps volumes, clears unknown parents and cuts cycles. After that SetFloat and
 * GetFloat reach a group's decibels through a parameter name, and GroupGain multiplies the gains
 * from a group up to its top. OnLoaded and each successful SetFloat raise the revision; writing to
 * the public groups directly skips both the clamping and the revision.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"

namespace engine {

ENGINE_REGISTER_ASSET(AudioMixer, "AudioMixer");

namespace {
std::string Describe(const AudioMixer& m) {
    return m.assetPath().empty() ? std::string("AudioMixer (made in code)")
                                 : "AudioMixer '" + m.assetPath() + "'";
}
}  // namespace

float AudioMixer::DecibelsToGain(float decibels) {
    if (!(decibels > kMinVolume)) return 0.f;  // -80 and below (and NaN) are silence
    // -20 dB gives 10^-1 = 0.1, and anything above 0 dB counts as 0 dB, a gain of 1.
    return std::pow(10.f, std::min(decibels, kMaxVolume) / 20.f);
}

std::shared_ptr<AudioMixer> AudioMixer::CreateDefault() {
    auto mixer = std::make_shared<AudioMixer>();
    mixer->groups = {
        {"Master", "", 0.f}, {"Music", "Master", 0.f}, {"SFX", "Master", 0.f}, {"Ambience", "Master", 0.f}};
    mixer->exposedParameters = {{"MasterVolume", "Master"},
                                {"MusicVolume", "Music"},
                                {"SFXVolume", "SFX"},
                                {"AmbienceVolume", "Ambience"}};
    // Runs the same checks as for a loaded file and moves the revision from 0 to 1.
    mixer->OnLoaded();
    return mixer;
}

void AudioMixer::OnLoaded() {
    const std::string where = Describe(*this) + ": ";
    for (std::size_t i = 0; i < groups.size(); ++i) {
        auto& g = groups[i];
        if (g.name.empty()) Log::Error(where + "a group has no name");
        // Compares with earlier groups only, so a pair is reported once. FindGroup returns the
        // first match, so a later duplicate cannot be reached by name.
        for (std::size_t k = 0; k < i; ++k)
            if (groups[k].name == g.name) Log::Error(where + "group '" + g.name + "' is defined twice");
        if (!g.parent.empty() && !FindGroup(g.parent)) {
            Log::Error(where + "group '" + g.name + "' feeds unknown group '" + g.parent +
                       "'; it becomes a top group");
            g.parent.clear();
        }
        // Written as a negated comparison so that NaN also becomes -80 dB.
        if (!(g.volume >= kMinVolume)) g.volume = kMinVolume;
        g.volume = std::min(g.volume, kMaxVolume);
    }
    // A cycle would make gain lookups endless: cut it where it closes.
    for (auto& g : groups) {
        std::size_t steps = 0;
        // A walk without a cycle cannot take more steps than there are groups. With A and B
        // feeding each other, the walk from A visits B, A, B; the third step exceeds 2, so A loses
        // its parent and B still feeds A.
        for (const AudioMixerGroup* p = FindGroup(g.parent); p; p = FindGroup(p->parent))
            if (++steps > groups.size()) {
                Log::Error(where + "group '" + g.name + "' is part of a cycle; it becomes a top group");
                g.parent.clear();
                break;
            }
    }
    for (const auto& p : exposedParameters)
        if (!FindGroup(p.group))
            Log::Error(where + "parameter '" + p.name + "' controls unknown group '" + p.group + "'");
    ++revision_;
}

const AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (const auto& g : groups)
        if (g.name == name) return &g;
    return nullptr;
}

AudioMixerGroup* AudioMixer::FindGroupMutable(std::string_view name) {
    return const_cast<AudioMixerGroup*>(FindGroup(name));
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    for (const auto& p : exposedParameters) {
        if (p.name != parameter) continue;
        AudioMixerGroup* g = FindGroupMutable(p.group);
        if (!g) return false;  // reported at load
        if (std::isnan(decibels)) {
            Log::Error(Describe(*this) + ": parameter '" + std::string(parameter) +
                       "' set to NaN; value kept");
            return false;
        }
        g->volume = std::clamp(decibels, kMinVolume, kMaxVolume);
        // Raised even when the new value equals the old one.
        ++revision_;
        return true;
    }
    Log::Error(Describe(*this) + ": no exposed parameter '" + std::string(parameter) + "'");
    return false;
}

// Leaves decibels untouched when it returns false and, unlike SetFloat, logs nothing.
bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    for (const auto& p : exposedParameters)
        if (p.name == parameter)
            if (const AudioMixerGroup* g = FindGroup(p.group)) {
                decibels = g->volume;
                return true;
            }
    return false;
}

float AudioMixer::GroupGain(std::string_view group) const {
    float gain = 1.f;
    std::size_t steps = 0;
    // Music at -20 dB under Master at -20 dB gives 0.1 * 0.1 = 0.01, and one silent ancestor makes
    // the result 0. The step limit ends the walk even if code has since made a cycle in the public
    // groups.
    for (const AudioMixerGroup* g = FindGroup(group); g && steps <= groups.size();
         g = FindGroup(g->parent), ++steps)
        gain *= DecibelsToGain(g->volume);
    return gain;
}

}  // namespace engine
