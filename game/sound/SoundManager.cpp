/*
 * Turns each request into one call per SoundPlayer. The object-bound methods search one subtree
 * and the All methods search by type, both afresh at each call, so a request reaches just the
 * players that exist at that moment. No request is remembered here. The key is passed on as it is,
 * and the player decides which of its sounds it selects.
 */
#include "game/sound/SoundManager.h"

#include "framework/sound/HCSoundManager.h"
#include "game/sound/SoundPlayer.h"
#include "platform/core/FindObjects.h"
#include "platform/core/SceneObject.h"

namespace {

// Each player found gets the call, so when two players under one object both list the key, both of
// them act on it.
template <class F>
void OnPlayersUnder(platform::SceneObject* player, F&& f) {
    if (!player) return;
    for (SoundPlayer* p : player->GetComponentsInChildren<SoundPlayer>(false)) f(*p);
}

template <class F>
void OnAllPlayers(F&& f) {
    for (SoundPlayer* p : platform::FindObjectsOfType<SoundPlayer>()) f(*p);
}

}  // namespace

void SoundManager::PlaySound(platform::SceneObject* player, const std::string& soundkey) {
    OnPlayersUnder(player, [&](SoundPlayer& p) { p.Play(soundkey); });
}
void SoundManager::PauseSound(platform::SceneObject* player, bool pause, const std::string& soundkey) {
    OnPlayersUnder(player, [&](SoundPlayer& p) { p.Pause(pause, soundkey); });
}
void SoundManager::StopSound(platform::SceneObject* player, const std::string& soundkey) {
    OnPlayersUnder(player, [&](SoundPlayer& p) { p.Stop(soundkey); });
}
void SoundManager::MuteSound(platform::SceneObject* player, bool mute, const std::string& soundkey) {
    OnPlayersUnder(player, [&](SoundPlayer& p) { p.Mute(mute, soundkey); });
}
void SoundManager::SetVolume(platform::SceneObject* player, float volume, const std::string& soundkey) {
    OnPlayersUnder(player, [&](SoundPlayer& p) { p.SetVolume(volume, soundkey); });
}

void SoundManager::AllPlaySound() {
    // The empty key selects a player's whole list, so this starts up to one channel for each
    // sound, music and effects together.
    OnAllPlayers([](SoundPlayer& p) { p.Play(""); });
}
void SoundManager::AllPasueSound(bool pause) {
    OnAllPlayers([pause](SoundPlayer& p) { p.Pause(pause, ""); });
}
void SoundManager::AllStopSound() {
    OnAllPlayers([](SoundPlayer& p) { p.Stop(""); });
}
void SoundManager::AllSetVolume(float volum) {
    OnAllPlayers([volum](SoundPlayer& p) { p.SetVolume(volum, ""); });
}
void SoundManager::AllMuteSound(bool mute) {
    OnAllPlayers([mute](SoundPlayer& p) { p.AllMute(mute); });
    // The framework's interface sounds follow the same setting: one mute for all the player hears.
    if (auto* framework = HALCY::Common::HCSoundManager::Instance()) framework->MuteSound(mute);
}
