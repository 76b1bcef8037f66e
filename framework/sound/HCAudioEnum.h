#pragma once
#include <string>

namespace HALCY::Common {

// Named sounds; a value's name is its clip's name (loaded from "HCAudioEnum/<name>"). The music
// values 1001 to 1008 belong to other titles built on the framework and have no name here.
enum class HCAudioEnum {
    bgm_none = 1000,
    bgm_end = 1009,
    fx_none = 2000,
    fx_back = 2001,
    fx_box_reward = 2002,
    fx_cal_page = 2003,
    fx_card_tap = 2004,
    fx_character_eat = 2005,
    fx_character_rotate = 2006,
    fx_click = 2007,
    fx_level_exp = 2008,
    fx_message_re = 2009,
    fx_message_send = 2010,
    fx_opendoor = 2011,
    fx_popup_lvup = 2012,
    fx_popup_photocard = 2013,
    fx_turn = 2014,
    s_movie_end = 2015,
    s_movie_start = 2016,
    s_photo = 2017,
    fx_end = 2018,
};

// The value's name; empty for a number without one.
std::string ToString(HCAudioEnum value);

struct HCAudioDefine {
    static constexpr HCAudioEnum defaultClickAudio = HCAudioEnum::fx_click;
};

}  // namespace HALCY::Common
