/*
 * Passes each button press to SoundManager: to soundObject with playSoundKey when an object is
 * set, otherwise to all players, where the key is not used. The two flags hold what was last asked
 * for and are not read back from the channels.
 */
#include "game/sound/SoundTestUI.h"

#include "game/sound/SoundManager.h"

void SoundTestUI::OnClickMute() {
    // Flipped before the manager is looked up, so the flag changes even when there is no manager.
    mute = !mute;
    SoundManager* sounds = SoundManager::Instance();
    if (!sounds) return;
    if (soundObject)
        sounds->MuteSound(soundObject.get(), mute, playSoundKey);
    else
        sounds->AllMuteSound(mute);
}

void SoundTestUI::OnClickPause() {
    pause = !pause;
    SoundManager* sounds = SoundManager::Instance();
    if (!sounds) return;
    if (soundObject)
        sounds->PauseSound(soundObject.get(), pause, playSoundKey);
    else
        sounds->AllPasueSound(pause);
}

void SoundTestUI::OnClickStop() {
    SoundManager* sounds = SoundManager::Instance();
    if (!sounds) return;
    if (soundObject)
        sounds->StopSound(soundObject.get(), playSoundKey);
    else
        sounds->AllStopSound();
}

void SoundTestUI::OnClickPlay() {
    SoundManager* sounds = SoundManager::Instance();
    if (!sounds) return;
    if (soundObject)
        sounds->PlaySound(soundObject.get(), playSoundKey);
    else
        sounds->AllPlaySound();
}
