#pragma once
#include <memory>

#include "framework/ui/HCUIPopup.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace platform {
class Image;
class SceneObject;
class Sprite;
}  // namespace platform

// The logo shown at start-up, in the framework language's version (Japanese or, for every other
// language, English); two seconds after it starts it raises ClickConnect, as its hidden connect
// button would.
class SplashPopup : public HALCY::Common::HCUIPopup {
    JB_COMPONENT(SplashPopup)
public:
    static constexpr const char* kTemplate = "UI/Prefab/SplashPopup";
    static constexpr float kConnectDelay = 2.0f;
    using ClickConnectEventHandler = platform::Event<>;

    platform::Ref<platform::SceneObject> _connectButton;
    platform::Ref<platform::Image> mImgLogo;
    std::shared_ptr<const platform::Sprite> mSpriteLogoEn;
    std::shared_ptr<const platform::Sprite> mSpriteLogoJp;
    ClickConnectEventHandler ClickConnect;

    void Start() override;
    void SetLocalImg();
    void OnClickConnect();
};
