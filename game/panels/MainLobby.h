#pragma once
#include "game/panels/BasePopup.h"
#include "game/play/ObjectType.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Image;
}
class MainNew_ModeUi;

// The lobby: the title logo in the current language, the mode cards with their best scores, the
// option and ranking buttons.
class MainLobby : public BasePopup {
    JB_COMPONENT(MainLobby)
public:
    platform::Ref<platform::SceneObject> lobbyJellyGroup;
    platform::Ref<platform::SceneObject> lobbyjellyObjectClone;
    platform::Ref<platform::SceneObject> m_goBestScoreEffect;
    platform::Ref<platform::Image> imgBi;
    SpriteRef spriteBiEn, spriteBiJp;
    platform::Ref<MainNew_ModeUi> mModeUi_Classic;
    platform::Ref<MainNew_ModeUi> mModeUi_Infinite;
    platform::Ref<MainNew_ModeUi> mModeUi_TimeAttack;
    platform::Ref<platform::SceneObject> Tip;  // removed 10 seconds after the lobby opens

    void OnEnable() override { UpdateLocalization(); }

    void InitUI();
    void OnHide() override;
    void UpdateLocalization();
    void SetBestScoreEffect(bool isActive);

    void GameStart_Classic();
    void GameStart_TimeAttack();
    void GameStart_Infinite();
    void OnClickOption();
    void OnClickBtnRanking();
};
