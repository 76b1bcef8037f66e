/*
 * Turns a sound's enum value into the text that HCSoundManager uses both to look among its loaded
 * clips and, after "HCAudioEnum/", as the address to load. A changed string here therefore asks
 * for a different asset.
 */
#include "framework/sound/HCAudioEnum.h"

namespace HALCY::Common {

std::string ToString(HCAudioEnum value) {
    switch (value) {
        case HCAudioEnum::bgm_none: return "bgm_none";
        case HCAudioEnum::bgm_end: return "bgm_end";
        case HCAudioEnum::fx_none: return "fx_none";
        case HCAudioEnum::fx_back: return "fx_back";
        case HCAudioEnum::fx_box_reward: return "fx_box_reward";
        case HCAudioEnum::fx_cal_page: return "fx_cal_page";
        case HCAudioEnum::fx_card_tap: return "fx_card_tap";
        case HCAudioEnum::fx_character_eat: return "fx_character_eat";
        case HCAudioEnum::fx_character_rotate: return "fx_character_rotate";
        case HCAudioEnum::fx_click: return "fx_click";
        case HCAudioEnum::fx_level_exp: return "fx_level_exp";
        case HCAudioEnum::fx_message_re: return "fx_message_re";
        case HCAudioEnum::fx_message_send: return "fx_message_send";
        case HCAudioEnum::fx_opendoor: return "fx_opendoor";
        case HCAudioEnum::fx_popup_lvup: return "fx_popup_lvup";
        case HCAudioEnum::fx_popup_photocard: return "fx_popup_photocard";
        case HCAudioEnum::fx_turn: return "fx_turn";
        case HCAudioEnum::s_movie_end: return "s_movie_end";
        case HCAudioEnum::s_movie_start: return "s_movie_start";
        case HCAudioEnum::s_photo: return "s_photo";
        case HCAudioEnum::fx_end: return "fx_end";
    }
    // The switch has no default, so compilers can warn about an enumerator left out. A number cast
    // to the type without being listed, such as 1005, falls through to here.
    return "";
}

}  // namespace HALCY::Common
