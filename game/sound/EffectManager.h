#pragma once
#include <string>
#include <vector>

#include "brimwell/Utility/Singleton.h"
#include "game/sound/SoundPlayer.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class SceneObject;
}

// The game's sound cues. A cue's name is its enumerator's name; it is played on the effects
// player (the object "SoundPlayerFX") or, for music, on the music player ("SoundPlayerBGM"),
// through SoundManager. Without a player the request is skipped silently.
class EffectManager : public Brimwell::Utility::Singleton<EffectManager> {
    JB_COMPONENT(EffectManager)
public:
    enum class E_SoundFX {
        fx_jelly_bounce = 0,
        fx_jelly_bounce_re = 1,
        fx_jelly_bounce_rere = 2,
        fx_jelly_button = 3,
        fx_jelly_drop = 4,
        fx_jelly_levelclear = 5,
        fx_jelly_merge = 6,
        fx_jelly_newrecord = 7,
        fx_jelly_over = 8,
        fx_jelly_start = 9,
        fx_jelly_cool = 10,
        fx_jelly_bingo = 11,
        fx_jelly_awesome = 12,
        fx_jelly_beautiful = 13,
        fx_jelly_incredible = 14,
        fx_jelly_unbelievable = 15,
        fx_jelly_amazing = 16,
        fx_jelly_fantastic = 17,
        fx_jelly_gorgeous = 18,
        fx_jelly_barrelcrash = 19,
        fx_timealert = 20,
        fx_ranking = 21,
        fx_hammer = 22,
    };
    static constexpr int kSoundFXCount = 23;
    enum class E_SoundBGM { BGM_play = 0 };

    static const char* SoundName(E_SoundFX cue);
    static const char* SoundName(E_SoundBGM track);
    // The spoken combo call of a chain level: "fx_jelly_combo_<level>_jp" or "..._en".
    static std::string ComboSoundName(int chainLevel, bool japanese);
    static constexpr int kFirstComboLevel = 3;

    platform::Ref<SoundPlayer> soundPlayerFx;   // found by name on first use
    platform::Ref<SoundPlayer> soundPlayerBGM;  // found by name on first use
    std::vector<E_SoundBGM> m_ListBgmPlayList;  // music started so far, each once

    void SoundPlay(const std::string& soundName);
    void SoundPlay(E_SoundFX cue);
    // Plays the cue after `delay` seconds of game time.
    void SoundPlay(E_SoundFX cue, float delay);
    void BGMPlay(E_SoundBGM track);
    // Stops every listed track on the music player, then forgets them.
    void BgmStop();
    void BGM_ALL_Stop();

    // Scene set-up: makes the players "SoundPlayerFX" (every cue, one-shot, plus the combo calls
    // of the first `comboAnnouncementCount` chain levels in both languages) and "SoundPlayerBGM"
    // (the looping music) under `parent`, with clips from "sounds/<name>". A missing clip is
    // logged and its sound plays nothing.
    static void BuildSoundPlayers(platform::SceneObject& parent, int comboAnnouncementCount);

private:
    platform::Routine DelaySoundPlay(E_SoundFX cue, float delay);
    SoundPlayer* FxPlayer();
    SoundPlayer* BgmPlayer();
};
