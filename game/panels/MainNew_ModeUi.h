#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Button;
class Text;
}  // namespace platform
namespace Brimwell::Localization {
class LocalizationText;
}
class MainLobby;

// A mode card of the lobby: open (pressing starts the mode, the best score shows), locked
// (pressing explains the unlock) or, once per installation, unlocking (the lock icon plays its
// clip for 2.5 seconds while the card cannot be pressed).
class MainNew_ModeUi : public platform::Behaviour {
    JB_COMPONENT(MainNew_ModeUi)
public:
    enum class E_PlayMode { Classic = 0, TimeAttack = 1, Infinite = 2 };
    static constexpr const char* kLockClip = "Lobby_Mode_Lock";
    static constexpr const char* kUnlockClip = "Lobby_Mode_UnLock";

    platform::Ref<platform::SceneObject> mGoNormalBtn;
    platform::Ref<platform::SceneObject> mGoDisableBtn;
    platform::Ref<platform::SceneObject> mGoLock_AniIcon;  // carries the lock and unlock clips
    platform::Ref<platform::Text> mTxtBestScore;
    platform::Ref<Brimwell::Localization::LocalizationText> txtClassicGameLevel;
    platform::Ref<Brimwell::Localization::LocalizationText> txtInfiniteModeEntranceLevel;
    E_PlayMode m_E_PlayMode = E_PlayMode::Classic;
    platform::Ref<platform::Button> mOnClickBtn;  // the button on the card's own object when empty
    platform::Ref<MainLobby> m_ScriptMainLobby;
    bool mIsOn = false;

    void Init();
    void AllOff();
    void OnOpen();
    void OnLock();
    void OnClickBtn();
    void OnClick_UnlockAniTest();

private:
    platform::Routine UnlockFlow();
    void SetButtonEnabled(bool enabled);
};
