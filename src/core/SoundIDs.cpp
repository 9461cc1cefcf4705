/*
 * Finds a sound's name by scanning the enum table, with index 0 answered first.
 */
#include "src/core/SoundIDs.h"

namespace Zandor {

std::string_view SoundName(int id) {
    if (id == static_cast<int>(SoundIDs::SFX_SONIC_BRAND)) return "SFX_SONIC_BRAND";
    // Keeps -1 from matching EMPTY in the table.
    if (id < 0) return {};
    for (const auto& n : EnumNames(ExSoundIDs{}))
        if (static_cast<int>(n.value) == id) return n.name;
    return {};
}

}  // namespace Zandor
