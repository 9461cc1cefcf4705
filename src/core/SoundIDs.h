#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/Reflect.h"

namespace Zandor {

// The sound table of the game: each identifier is the index of its clip in SoundSystem::clips.
// Ranges picked from at random are contiguous (impacts 2-4, coins 5-8, girl happy 26-31, girl no
// 34-35, hero sad 38-39, hero cheer 40-41, thief hurt 42-43, thief laugh 44-45): keep the order.
// Index 0 is the brand jingle, named by SoundIDs; it is not a member of ExSoundIDs.
#define BOLTFALL_EX_SOUND_IDS(X)  \
    X(EMPTY, -1)                  \
    X(BGM, 1)                     \
    X(SFX_IMPACT_HARD_1, 2)       \
    X(SFX_IMPACT_HARD_2, 3)       \
    X(SFX_IMPACT_HARD_3, 4)       \
    X(SFX_COLLECT_ITEM_1, 5)      \
    X(SFX_COLLECT_ITEM_2, 6)      \
    X(SFX_COLLECT_ITEM_3, 7)      \
    X(SFX_COLLECT_ITEM_4, 8)      \
    X(SFX_LEVEL_COMPLETED, 9)     \
    X(SFX_CHEER, 10)              \
    X(SFX_THUMPS, 11)             \
    X(SFX_LEVEL_FAILED, 12)       \
    X(UI_ACCEPT, 13)              \
    X(UI_BACK, 14)                \
    X(UI_RESET, 15)               \
    X(SFX_IMPACT_SOFT, 16)        \
    X(SFX_POP_BUBBLE, 17)         \
    X(SFX_ANVIL, 18)              \
    X(SFX_CLANK, 19)              \
    X(SFX_GAS_1, 20)              \
    X(AMB_LAVA_LOOP, 21)          \
    X(AMB_ROLLING_ROCK, 22)       \
    X(SFX_OUH, 23)                \
    X(SFX_TOILET_FLUSH, 24)       \
    X(SFX_WATER, 25)              \
    X(SFX_GIRL_HAPPY_AH_1, 26)    \
    X(SFX_GIRL_HAPPY_AH_2, 27)    \
    X(SFX_GIRL_HAPPY_OOH_1, 28)   \
    X(SFX_GIRL_HAPPY_OOH_2, 29)   \
    X(SFX_GIRL_HAPPY_OOH_3, 30)   \
    X(SFX_GIRL_HAPPY_OOH_4, 31)   \
    X(SFX_GIRL_MAD_1, 32)         \
    X(SFX_GIRL_MAD_2, 33)         \
    X(SFX_GIRL_NO_1, 34)          \
    X(SFX_GIRL_NO_2, 35)          \
    X(SFX_MAN_AH_1, 36)           \
    X(SFX_MAN_HAPPY_1, 37)        \
    X(SFX_MAN_SAD_1, 38)          \
    X(SFX_MAN_SAD_2, 39)          \
    X(SFX_MAN_WOO, 40)            \
    X(SFX_MAN_WOOHOO, 41)         \
    X(SFX_THIEF_HURT_1, 42)       \
    X(SFX_THIEF_HURT_2, 43)       \
    X(SFX_THIEF_LAUGH_1, 44)      \
    X(SFX_THIEF_LAUGH_2, 45)      \
    X(SFX_THIEF_THROW, 46)        \
    X(SFX_ELECTRIC_EXPLOSION, 47) \
    X(AMB_FIRE_LOOP, 48)          \
    X(AMB_ICE_WIND_LOOP, 49)      \
    X(AMB_WATER_LOOP, 50)         \
    X(SFX_TURN_TO_ICE, 51)        \
    X(SFX_WATERPIPE_END, 52)      \
    X(AMB_LASER, 53)              \
    X(SFX_SPRING_BOUNCE, 54)      \
    X(SFX_EXITDOOR, 55)           \
    X(SFX_FLAME_THROWER, 56)      \
    X(SFX_ICE_BLOW, 57)           \
    X(SFX_METALBEAR, 58)          \
    X(SFX_METALTIGER, 59)         \
    X(SFX_SPIKES_SPIN_LOOP, 60)

enum class ExSoundIDs : std::int32_t {
#define BOLTFALL_SOUND_ENUM(name, value) name = value,
    BOLTFALL_EX_SOUND_IDS(BOLTFALL_SOUND_ENUM)
#undef BOLTFALL_SOUND_ENUM
};

#define BOLTFALL_SOUND_NAME(name, value) {#name, ExSoundIDs::name},
// The names data files use for ExSoundIDs ("SFX_CLANK"), as ENGINE_ENUM_NAMES would declare them.
[[maybe_unused]] inline std::span<const engine::EnumName<ExSoundIDs>> EnumNames(ExSoundIDs) {
    static const engine::EnumName<ExSoundIDs> names[] = {BOLTFALL_EX_SOUND_IDS(BOLTFALL_SOUND_NAME)};
    return names;
}
#undef BOLTFALL_SOUND_NAME

// The identifiers outside the game's own table: the brand jingle of the splash screen.
enum class SoundIDs : std::int32_t { EMPTY = -1, SFX_SONIC_BRAND = 0 };
ENGINE_ENUM_NAMES(SoundIDs, {"EMPTY", SoundIDs::EMPTY}, {"SFX_SONIC_BRAND", SoundIDs::SFX_SONIC_BRAND})

// Length of the sound table: one past the highest identifier.
inline constexpr int SOUND_TABLE_SIZE = static_cast<int>(ExSoundIDs::SFX_SPIKES_SPIN_LOOP) + 1;

// The table's name for an index ("SFX_CLANK", "SFX_SONIC_BRAND"), empty for an index outside it.
// The clip files are named after these.
std::string_view SoundName(int id);

enum class SoundType : std::int32_t { MUSIC = 0, SFX = 1, AMBIENCE = 2 };
ENGINE_ENUM_NAMES(SoundType, {"MUSIC", SoundType::MUSIC}, {"SFX", SoundType::SFX},
                  {"AMBIENCE", SoundType::AMBIENCE})

}  // namespace Zandor
