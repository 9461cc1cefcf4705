#pragma once

#include <string_view>

namespace Zandor {

// The library name that record files carry for every record class of the game. Files written by
// earlier installations may carry other names; readers match records by member names instead.
inline constexpr std::string_view kRecordLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

}  // namespace Zandor
