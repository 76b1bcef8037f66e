/*
 * Keeps the scene manager's SceneController slot in step with the controller that woke last. Awake
 * overwrites the slot without a check, and OnDestroy empties it only when no other live controller
 * holds it. The type is merely stored and logged, with ToString giving its readable name.
 */
#include "framework/scene/HCSceneController.h"

#include "framework/log/HCLogUtility.h"
#include "framework/scene/HCSceneManager.h"

namespace HALCY::Common {

std::string ToString(HCSceneController::eSceneControllerType type) {
    using T = HCSceneController::eSceneControllerType;
    switch (type) {
        case T::None: return "None";
        case T::LoginScene: return "LoginScene";
        case T::CreateAvatar: return "CreateAvatar";
        case T::MainLobby: return "MainLobby";
        case T::MainScene: return "MainScene";
        case T::ClosetRoom: return "ClosetRoom";
        case T::TakephotoScene: return "TakephotoScene";
        case T::Collection: return "Collection";
        case T::TutorialIntro: return "TutorialIntro";
        case T::LoadingToMainhome: return "LoadingToMainhome";
        case T::GachaShopMainScene: return "GachaShopMainScene";
    }
    // Reached only by a value outside the enumerators, such as a cast from 42, which gives "42".
    return std::to_string(static_cast<int>(type));
}

void HCSceneController::SetSceneControllerType(eSceneControllerType type) {
    InnerSceneControllerType = type;
    HCLogUtility::Log("<color=#ec7d38>SceneControllerType = {0}</color>", ToString(type));
}

void HCSceneController::Awake() {
    if (HCSceneManager* manager = HCSceneManager::Instance()) manager->SceneController = this;
}

void HCSceneController::OnDestroy() {
    if (!HCSceneManager::IsCreateSingleton()) return;
    HCSceneManager* manager = HCSceneManager::Instance();
    // If scene B's controller woke before scene A's is destroyed, the slot already points to B,
    // and A must leave it alone.
    if (manager && (manager->SceneController == this || !manager->SceneController))
        manager->SceneController.reset();
}

}  // namespace HALCY::Common
