#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "src/core/SoundIDs.h"
#include "src/core/SoundSystem.h"

namespace engine::test {

// The name of the silent clip that stands for sound `id` in a SilentSoundSystem.
inline std::string SilentClipName(int id) {
    return "sound " + std::to_string(id);
}

// A sound system for level tests: its table holds a silent clip of `clipMilliseconds` for every
// sound, so that what the level plays can be seen playing (and stopping) by clip name.
inline Zandor::SoundSystem* AddSilentSoundSystem(World& world, int clipMilliseconds) {
    auto playerTemplate = [](const char* group) {
        auto t = std::make_shared<TemplateData>();
        t->path = std::string("Templates/Test/") + group;
        t->file = t->path + ".json";
        t->root = {{"name", std::string(group) + " player"},
                   {"components", {{{"type", "AudioSource"}, {"outputGroup", group}}}}};
        return t;
    };
    GameObject* object = world.CreateObject("SoundSystem");
    object->SetActive(false);
    auto* sound = object->AddComponent<Zandor::SoundSystem>();
    sound->Mixer = AudioMixer::CreateDefault();
    sound->SFXPlayerTemplate = playerTemplate("SFX");
    sound->AmbPlayerTemplate = playerTemplate("Ambience");
    for (int id = 0; id < Zandor::SOUND_TABLE_SIZE; ++id)
        sound->clips.push_back(AudioClip::Silent(SilentClipName(id), clipMilliseconds));
    object->SetActive(true);
    return sound;
}

}  // namespace engine::test
