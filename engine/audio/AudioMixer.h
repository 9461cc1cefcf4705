#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DataAsset.h"

namespace engine {

// One group of the mixer: its own volume in decibels and the group it feeds into.
struct AudioMixerGroup {
    std::string name;
    std::string parent;  // empty for the top group
    float volume = 0.f;  // decibels, -80 (silent) to 0

    template <class V>
    void Reflect(V& v) {
        v("name", name);
        v("parent", parent);
        v("volume", volume);
    }
};

// A named handle on one group's volume that game code may set at run time.
struct AudioMixerParameter {
    std::string name;
    std::string group;

    template <class V>
    void Reflect(V& v) {
        v("name", name);
        v("group", group);
    }
};

// The mixer data asset: groups in a tree (Master at the top; Music, SFX and Ambience under it in
// the shipped mixer) and exposed volume parameters in decibels. A group's gain is the product of
// the linear gains 10^(dB/20) of the group and all its ancestors; -80 dB is silence (gain 0).
//
// Data file: {"type": "AudioMixer", "groups": [{"name": "Master"}, {"name": "Music",
//   "parent": "Master"}, ...], "exposedParameters": [{"name": "MusicVolume", "group": "Music"}]}
class AudioMixer : public DataAsset {
  public:
    static constexpr float kMinVolume = -80.f;
    static constexpr float kMaxVolume = 0.f;

    std::vector<AudioMixerGroup> groups;
    std::vector<AudioMixerParameter> exposedParameters;

    template <class V>
    void Reflect(V& v) {
        v("groups", groups);
        v("exposedParameters", exposedParameters);
    }

    // Master, Music, SFX, Ambience with "MasterVolume", "MusicVolume", "SFXVolume" and
    // "AmbienceVolume", all at 0 dB.
    static std::shared_ptr<AudioMixer> CreateDefault();

    // Checks the tree: unique names, known parents, no cycles, parameters on known groups.
    // Faults are logged; a group with a bad parent is treated as a top group.
    void OnLoaded() override;

    // Sets an exposed parameter, clamped to -80..0 dB. False (logged) for an unknown name or NaN.
    bool SetFloat(std::string_view parameter, float decibels);
    // The parameter's current value; false when there is no such parameter.
    bool GetFloat(std::string_view parameter, float& decibels) const;

    const AudioMixerGroup* FindGroup(std::string_view name) const;
    // Linear gain of a group including its ancestors; 1 for the empty name (straight to the
    // output). An unknown group also gives 1; callers check FindGroup first to report it.
    float GroupGain(std::string_view group) const;

    // Bumped by every change, so that players can skip re-applying unchanged gains.
    std::uint64_t revision() const { return revision_; }

    static float DecibelsToGain(float decibels);

  private:
    AudioMixerGroup* FindGroupMutable(std::string_view name);
    std::uint64_t revision_ = 0;
};

}  // namespace engine
