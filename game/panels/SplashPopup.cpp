/*
 * Start picks the logo, hides the button and schedules OnClickConnect, which raises the event for
 * whoever listens.
 */
#include "game/panels/SplashPopup.h"

#include "framework/localization/HCLocalizationManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"

using HALCY::Common::HCLocalizationManager;
using HALCY::Common::LanguageType;

void SplashPopup::Start() {
    SetLocalImg();
    if (_connectButton) _connectButton->SetActive(false);
    Invoke("OnClickConnect", kConnectDelay, [this] { OnClickConnect(); });
}

void SplashPopup::SetLocalImg() {
    if (!mImgLogo) return;
    HCLocalizationManager* loc = HCLocalizationManager::Instance();
    // Without a localization manager the English logo is used.
    const bool japanese = loc && loc->CurrentLanguageType() == LanguageType::jp;
    mImgLogo->sprite = japanese ? mSpriteLogoJp : mSpriteLogoEn;
    mImgLogo->SetNativeSize();
}

void SplashPopup::OnClickConnect() {
    // With no handler attached, the delayed call does nothing.
    if (!ClickConnect.empty()) ClickConnect();
}
