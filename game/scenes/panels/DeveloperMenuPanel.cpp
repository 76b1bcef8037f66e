/*
 * Puts a square button in the top-left corner of the canvas and hands its image and object to an
 * EasterEggCustom component, whose host object stays inactive until both are set.
 */
#include "game/devmenu/EasterEggCustom.h"
#include "game/scenes/internal/PanelBuilders.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

void BuildDeveloperMenu(SceneObject& canvas) {
    RectTransform* root = RectTransform::Create(&canvas, "EasterEgg");
    root->Stretch();
    SceneObject* menuObject = root->gameObject();
    // Its fields are set before it wakes up.
    menuObject->SetActive(false);
    auto* menu = menuObject->AddComponent<Brimwell::EasterEgg::EasterEggCustom>();
    RectTransform* button = RectTransform::Create(menuObject, "BTN_EasterEgg");
    button->SetAnchors({0, 1}, {0, 1});
    button->SetSize({kDeveloperButtonSize, kDeveloperButtonSize});
    // The anchor is the corner itself, so half a side right and half a side down brings the square
    // fully on screen.
    button->SetAnchoredPosition({kDeveloperButtonSize / 2, -kDeveloperButtonSize / 2});
    menu->imgButton = button->gameObject()->AddComponent<Image>();
    button->gameObject()->AddComponent<Button>();
    menu->easterButton = button->gameObject();
    menuObject->SetActive(true);
}
