/*
 * Plays effects and music by name through two scene objects, "SoundPlayerFX" and "SoundPlayerBGM".
 * BuildSoundPlayers creates them with their sounds; playback then finds them by object name,
 * caches the reference and passes the object and sound name to SoundManager. A play request makes
 * no sound when the player or the manager is absent. The requested tracks are recorded so that
 * BgmStop knows what to stop.
 */
#include "game/sound/EffectManager.h"

#include <algorithm>
#include <array>

#include "game/sound/SoundManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

using platform::SceneObject;

namespace {

// Indexed by the value of E_SoundFX, so the order must follow the enum. A list that is too short
// still compiles and leaves null entries at its end.
constexpr std::array<const char*, EffectManager::kSoundFXCount> kSoundFXNames = {
    "fx_jelly_bounce",
    "fx_jelly_bounce_re",
    "fx_jelly_bounce_rere",
    "fx_jelly_button",
    "fx_jelly_drop",
    "fx_jelly_levelclear",
    "fx_jelly_merge",
    "fx_jelly_newrecord",
    "fx_jelly_over",
    "fx_jelly_start",
    "fx_jelly_cool",
    "fx_jelly_bingo",
    "fx_jelly_awesome",
    "fx_jelly_beautiful",
    "fx_jelly_incredible",
    "fx_jelly_unbelievable",
    "fx_jelly_amazing",
    "fx_jelly_fantastic",
    "fx_jelly_gorgeous",
    "fx_jelly_barrelcrash",
    "fx_timealert",
    "fx_ranking",
    "fx_hammer",
};

// Searches depth first, a parent before its children. An inactive object ends its branch, since
// nothing below it can be active in the hierarchy.
SceneObject* FindActive(const SceneObject& o, const std::string& name) {
    if (!o.activeInHierarchy()) return nullptr;
    if (o.name == name) return const_cast<SceneObject*>(&o);
    for (SceneObject* child : o.children())
        if (SceneObject* found = FindActive(*child, name)) return found;
    return nullptr;
}

// The first active object of that name in the loaded scenes.
SceneObject* FindActiveObject(const std::string& name) {
    for (platform::Scene* scene : platform::Engine::Get().scenes())
        for (SceneObject* root : scene->roots())
            if (SceneObject* found = FindActive(*root, name)) return found;
    return nullptr;
}

// Walks the scenes only while the cached reference is empty. A miss isn't remembered, so the next
// call searches again and can find a player created since.
SoundPlayer* FindPlayer(platform::Ref<SoundPlayer>& cached, const char* objectName) {
    if (!cached)
        if (SceneObject* o = FindActiveObject(objectName)) cached = o->GetComponent<SoundPlayer>();
    return cached.get();
}

// One name serves as key and file: "fx_hammer" loads "sounds/fx_hammer".
SoundPlayerData Sound(const std::string& name, bool loop) {
    SoundPlayerData sound;
    sound.soundKey = name;
    sound.loopSound = loop;
    sound.soundClip = platform::AudioClip::Load("sounds/" + name);
    return sound;
}

}  // namespace

// A cue outside the table makes at() throw std::out_of_range.
const char* EffectManager::SoundName(E_SoundFX cue) { return kSoundFXNames.at(static_cast<size_t>(cue)); }

const char* EffectManager::SoundName(E_SoundBGM track) {
    switch (track) {
        case E_SoundBGM::BGM_play: return "BGM_play";
    }
    return "";
}

// Level 5 in Japanese gives "fx_jelly_combo_5_jp". BuildSoundPlayers registers the combo sounds
// through this same function, so keys and requests stay equal.
std::string EffectManager::ComboSoundName(int chainLevel, bool japanese) {
    return "fx_jelly_combo_" + std::to_string(chainLevel) + (japanese ? "_jp" : "_en");
}

SoundPlayer* EffectManager::FxPlayer() { return FindPlayer(soundPlayerFx, "SoundPlayerFX"); }
SoundPlayer* EffectManager::BgmPlayer() { return FindPlayer(soundPlayerBGM, "SoundPlayerBGM"); }

void EffectManager::SoundPlay(const std::string& soundName) {
    if (SoundPlayer* player = FxPlayer())
        if (SoundManager* sounds = SoundManager::Instance())
            sounds->PlaySound(player->gameObject(), soundName);
}

void EffectManager::SoundPlay(E_SoundFX cue) { SoundPlay(std::string(SoundName(cue))); }

void EffectManager::SoundPlay(E_SoundFX cue, float delay) { StartRoutine(DelaySoundPlay(cue, delay)); }

// The parameters are taken by value because the routine outlives the call that started it. The
// player is looked up after the wait, not before.
platform::Routine EffectManager::DelaySoundPlay(E_SoundFX cue, float delay) {
    co_await platform::WaitSeconds(delay);
    SoundPlay(cue);
}

void EffectManager::BGMPlay(E_SoundBGM track) {
    if (SoundPlayer* player = BgmPlayer())
        if (SoundManager* sounds = SoundManager::Instance())
            sounds->PlaySound(player->gameObject(), SoundName(track));
    // Records a track once however often it is played, and even if no player was found.
    if (std::find(m_ListBgmPlayList.begin(), m_ListBgmPlayList.end(), track) == m_ListBgmPlayList.end())
        m_ListBgmPlayList.push_back(track);
}

void EffectManager::BgmStop() {
    SoundPlayer* player = BgmPlayer();
    SoundManager* sounds = SoundManager::Instance();
    // Returns before the clear, so the recorded tracks are kept for a later call if the player or
    // the manager is absent.
    if (!player || !sounds || m_ListBgmPlayList.empty()) return;
    for (E_SoundBGM track : m_ListBgmPlayList) sounds->StopSound(player->gameObject(), SoundName(track));
    m_ListBgmPlayList.clear();
}

// Empties the record without a call to SoundManager; a BgmStop right after it finds no tracks and
// returns.
void EffectManager::BGM_ALL_Stop() { m_ListBgmPlayList.clear(); }

namespace {
// A player wakes, making its channels, only once its sounds are in: it is built inactive.
void NewPlayer(SceneObject& parent, const char* name, std::vector<SoundPlayerData> sounds) {
    SceneObject* o = parent.CreateChild(name);
    o->SetActive(false);
    auto* player = o->AddComponent<SoundPlayer>();
    player->soundPlayerData = std::move(sounds);
    o->SetActive(true);
}
}  // namespace

// Each combo level adds two sounds, Japanese then English, so a count of 3 adds six; zero adds
// none. Only the music track is set to loop.
void EffectManager::BuildSoundPlayers(SceneObject& parent, int comboAnnouncementCount) {
    std::vector<SoundPlayerData> effects;
    for (const char* name : kSoundFXNames) effects.push_back(Sound(name, false));
    for (int i = 0; i < comboAnnouncementCount; ++i)
        for (bool japanese : {true, false})
            effects.push_back(Sound(ComboSoundName(kFirstComboLevel + i, japanese), false));
    NewPlayer(parent, "SoundPlayerFX", std::move(effects));
    NewPlayer(parent, "SoundPlayerBGM", {Sound(SoundName(E_SoundBGM::BGM_play), true)});
}
