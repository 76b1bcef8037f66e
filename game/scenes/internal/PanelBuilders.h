#pragma once
#include <memory>

namespace platform {
class SceneObject;
class Text;
}  // namespace platform

// Layouts of the play scene's panels around the play field. Each builder makes its panel as the
// last child of the given canvas object (a full-screen rectangle of the 750 x 1334 design),
// inactive, with its component set up and its buttons bound; the scene builder lists the panels
// in E_UI order for the screen director.

// Loads the string table "json/LocalizationText" into both localization managers (once).
void LoadStringTables();

struct LobbyPanel {
    platform::SceneObject* panel = nullptr;
    platform::Text* timeAttackDuration = nullptr;  // MainGameManager::m_txt_TimeUp_Number
};
LobbyPanel BuildLobbyPanel(platform::SceneObject& canvas);

// The Classic tutorial overlay; its captions and pointing hand are driven by the play field.
struct TutorialPanel {
    platform::SceneObject* panel = nullptr;
    platform::Text* step1 = nullptr;  // InGamePopup::m_TutorialText_Step1 ...
    platform::Text* step2 = nullptr;
    platform::Text* step3 = nullptr;
    platform::SceneObject* hand = nullptr;  // InGamePopup::m_goTutorialHandAni
};
TutorialPanel BuildTutorialPanel(platform::SceneObject& canvas);

platform::SceneObject* BuildGameOverPanel(platform::SceneObject& canvas);
platform::SceneObject* BuildTimesUpPanel(platform::SceneObject& canvas);
platform::SceneObject* BuildTutorialTimeAttackPanel(platform::SceneObject& canvas);
platform::SceneObject* BuildTutorialInfinitePanel(platform::SceneObject& canvas);
platform::SceneObject* BuildResultRankingPanel(platform::SceneObject& canvas);
platform::SceneObject* BuildLobbyRankingPanel(platform::SceneObject& canvas);
platform::SceneObject* BuildResultClearPanel(platform::SceneObject& canvas);
platform::SceneObject* BuildResultFailPanel(platform::SceneObject& canvas);
platform::SceneObject* BuildResultRankingModePanel(platform::SceneObject& canvas);
platform::SceneObject* BuildCommonPopupPanel(platform::SceneObject& canvas);
platform::SceneObject* BuildOptionPopupPanel(platform::SceneObject& canvas);

// The start-up popups of the framework's popup stack, registered with the resource registry:
// the splash logo (SplashPopup::kTemplate, layer "UI") and the message popup
// (CommonPopup::kTemplate, layer "CommonPopup").
void RegisterStartupPopupTemplates();

// The developer menu over every panel, opened by an invisible button in the top-left corner
// (kDeveloperButtonSize design units square); without the developer switch it turns itself off.
inline constexpr float kDeveloperButtonSize = 100;
void BuildDeveloperMenu(platform::SceneObject& canvas);

// The terms viewers the options open ("GDPR/Terms": text, "GDPR/TermsWeb": web page), on the
// layer "CommonPopup", registered with the resource registry.
void RegisterTermsViewerTemplates();

// The paged how-to-play popup, a template (MainGameManager::m_goInfoPopup) that is copied under
// the fade image each time it opens.
std::unique_ptr<platform::SceneObject> BuildInfoPopupTemplate();
