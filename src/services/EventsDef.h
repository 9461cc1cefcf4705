/*
 * Holds event names as compile-time C strings in a struct without state, so code that names an
 * event uses an identifier the compiler checks instead of a loose text. The members are static
 * constexpr, hence implicitly inline since C++17, and the header can be included in several source
 * files without a separate definition. They are plain pointers: compare them by content, since ==
 * on two const char* compares addresses.
 */
#pragma once

namespace Zandor {

// Names of the tracked events.
struct EventsDef {
    static constexpr const char* IMPRESSION_INTERSTITIAL = "impression_interstitial";
    static constexpr const char* IMPRESSION_BANNER = "impression_banner";
    // The identifier leaves out the word "video" that the text carries; the text keeps the
    // rewarded_video form of the loaded, clicked and closed events.
    static constexpr const char* IMPRESSION_REWARDED = "impression_rewarded_video";
    static constexpr const char* CLICKED_BANNER = "clicked_banner";
    // Identifier and text are spelled differently here, as in LOADED_INTERSTITAL; a search for one
    // does not find the other.
    static constexpr const char* CLICKED_INTERSTITAL = "clicked_interstitial";
    static constexpr const char* LOADED_INTERSTITAL = "loaded_interstitial";
    static constexpr const char* LOADED_REWARDED_VIDEO = "loaded_rewarded_video";
    static constexpr const char* LOADED_BANNER = "loaded_banner";
    static constexpr const char* CLOSED_INTERSTITIAL = "closed_interstitial";
    static constexpr const char* CLOSED_REWARDED_VIDEO = "closed_rewarded_video";
    static constexpr const char* CLICKED_REWARDED_VIDEO = "clicked_rewarded_video";
    static constexpr const char* REFRESHING_BANNER = "refreshing_banner";
    // This text and the next begin with video_reward, so a filter on "rewarded_video" does not
    // match them.
    static constexpr const char* REWARD_RECEIVED = "video_reward_received";
    static constexpr const char* REWARDED_AVAILABILITY = "video_reward_availability";
    static constexpr const char* OPEN = "open";
    static constexpr const char* FIRST_OPEN = "first_open";
    static constexpr const char* LOADING_START = "loading_start";
    static constexpr const char* LOADING_END = "loading_end";
    static constexpr const char* LEVEL_ATTEMPTS = "level_attempts";
    static constexpr const char* COMPLETED_LEVEL = "completed_level";
    static constexpr const char* IAP_INITIALIZATION_SUCCESS = "iap_initialization_success";
    static constexpr const char* IAP_INITIALIZATION_FAILED = "iap_initialization_failed";
    static constexpr const char* IAP_RESTORE_PURCHASE = "iap_restore_purchase";
    static constexpr const char* IAP_BUY_PACK = "iap_buy_pack";
    // Differs from the next name only by its prefix, so a substring search for
    // "iap_success_payment" finds both; match whole names.
    static constexpr const char* ZD_IAP_SUCCESS_PAYMENT = "zd_iap_success_payment";
    static constexpr const char* IAP_SUCCESS_PAYMENT = "iap_success_payment";
    static constexpr const char* IAP_FAILED_PAYMENT = "iap_failed_payment";
    // Unlike the login and logout texts, this one has no fb_ prefix.
    static constexpr const char* FACEBOOK_INVITE_FRIENDS = "invite_friends";
    static constexpr const char* FACEBOOK_LOGIN = "fb_login";
    static constexpr const char* FACEBOOK_LOGOUT = "fb_logout";
    static constexpr const char* CLICKED_CROSS_PROMO = "clicked_cross_promo";
    static constexpr const char* IMPRESSION_CROSS_PROMO = "impression_cross_promo";
    static constexpr const char* CLICKED_VIP_BUTTON = "clicked_vip_button";
    static constexpr const char* SOUND_MODE = "sound_mode";
    static constexpr const char* AUTHORIZATION_TRACKING_STATUS = "authorization_tracking_status";
    static constexpr const char* PRESS_UPDATEGAME_BUTTON = "press_update_game";
    static constexpr const char* PRESS_RATING = "press_rating";
};

}  // namespace Zandor
