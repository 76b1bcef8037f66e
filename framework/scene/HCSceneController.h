#pragma once
#include <string>

#include "platform/core/Behaviour.h"

namespace HALCY::Common {

// Placed in a scene: names which scene this is. It registers itself with the scene manager when
// it wakes and is forgotten there when it goes.
class HCSceneController : public platform::Behaviour {
    JB_COMPONENT(HCSceneController)
public:
    enum class eSceneControllerType {
        None = 0,
        LoginScene = 1,
        CreateAvatar = 2,
        MainLobby = 3,
        MainScene = 4,
        ClosetRoom = 5,
        TakephotoScene = 6,
        Collection = 7,
        TutorialIntro = 8,
        LoadingToMainhome = 9,
        GachaShopMainScene = 10,
    };
    enum class eMessagingDelivererType { None = 0, ResetAvatarEvent = 1, ShowPopup = 2 };

    eSceneControllerType SceneControllerType() const { return InnerSceneControllerType; }
    void SetSceneControllerType(eSceneControllerType type);

    void Awake() override;
    void OnDestroy() override;

private:
    eSceneControllerType InnerSceneControllerType = eSceneControllerType::None;
};

std::string ToString(HCSceneController::eSceneControllerType type);

// The one-slot mailbox from one scene to the next.
struct HCMessagingDeliverer {
    HCSceneController::eSceneControllerType SendSceneType = HCSceneController::eSceneControllerType::None;
    HCSceneController::eSceneControllerType TargetSceneType = HCSceneController::eSceneControllerType::None;
    HCSceneController::eMessagingDelivererType MssageDelivererType =
        HCSceneController::eMessagingDelivererType::None;
    std::string MessageDelivererData;
};

}  // namespace HALCY::Common
