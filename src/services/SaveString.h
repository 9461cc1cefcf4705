#pragma once

namespace Zandor {

// The preference keys of the maker services and the parts around them; each key is owned by the
// part that writes it.
struct SaveString {
    static constexpr const char* CFGID = "CFGID";
    static constexpr const char* TURN_OFF_ADS = "TurnOffAds";
    static constexpr const char* ZDUID = "ZDUID";
    static constexpr const char* CONFIG_URL = "ConfigURL";
    static constexpr const char* FBUID = "FBUID";
    static constexpr const char* SAVE_GAME_DATA = "SAVE_GAME_DATA";
    static constexpr const char* AUDIO_SETTING = "AUDIO_SETTING";
    static constexpr const char* FIRST_INIT_PUSHCORE = "FIRST_INIT_PUSHCORE";
    static constexpr const char* FIRST_LOGIN = "FIRST_LOGIN";
    static constexpr const char* BUILD_NUMBER = "BUILD_NUMBER";
    static constexpr const char* LANGUAGE = "LANGUAGE";
    static constexpr const char* DAILY_LEVEL_PLAYING = "DAILY_LEVEL_PLAYING";
    static constexpr const char* DAILY_LEVEL_LAST_PLAYED_DAY = "DAILY_LEVEL_LAST_PLAYED_DAY";
    static constexpr const char* VEXO_LTV = "VEXO_LTV";
    static constexpr const char* NEED_ATHEN = "need_authen";
    static constexpr const char* INSTALL_TIME = "INSTALL_TIME";
    static constexpr const char* PLAY_APART = "play_apart";
};

}  // namespace Zandor
