/*
 * Builds the play scene in code and gives the loader its builder under the name "MainGame".
 * BuildMainGame gives up at once without a catalogue; otherwise it creates the managers, fills
 * them with templates, sprites and level tables, lays out the box and then builds the interface.
 * Pointers gathered on the way are stored at the end in the managers and in the play screen's
 * InGamePopup. The order is a dependency chain: burst before jellies, field before HUD, HUD before
 * the final wiring.
 */
#include "game/scenes/MainGameScene.h"

#include "brimwell/Utility/InputManager.h"
#include "framework/HCInputManager.h"
#include "game/play/ComboEffect.h"
#include "game/play/InGamePopup.h"
#include "game/play/InGameSettingManager.h"
#include "game/play/MainGameManager.h"
#include "game/play/MainGameUIManager.h"
#include "game/records/DataManager.h"
#include "game/scenes/JellyCatalogue.h"
#include "game/scenes/internal/GameReport.h"
#include "game/scenes/internal/HudBuilder.h"
#include "game/scenes/internal/JellyTemplates.h"
#include "game/scenes/internal/PanelBuilders.h"
#include "game/scenes/internal/PopupStack.h"
#include "game/sound/EffectManager.h"
#include "game/sound/SoundManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/TypeName.h"
#include "platform/physics/Body2D.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

// The box, in world units (1 unit = 75 reference pixels; the screen is 10 x 17.79 units).
constexpr float kBoxHalfWidth = 4.7f;
constexpr float kFloorY = -7.0f;
constexpr float kEndLineY = 4.0f;
constexpr float kHangY = 6.2f;
// Leaves 0.8 units to a wall's inner face at 4.7, so a jelly aimed at the limit is centred short
// of the wall.
constexpr float kAimLimitX = 3.9f;
constexpr int kGameCanvasOrder = -100;

// The size is the full width and height, and the centre is local to the parent. Box and PlayField
// are given no position of their own, so the numbers passed below read as world units.
SceneObject* StaticBox(SceneObject& parent, const std::string& name, Vec2 centre, Vec2 size, bool trigger,
                       const std::string& tag) {
    SceneObject* o = parent.CreateChild(name);
    o->tag = tag;
    o->localPosition = {centre.x, centre.y, 0};
    o->AddComponent<Body2D>(BodyType::Static);
    o->AddComponent<BoxCollider>(size, trigger);
    return o;
}

// The z of `at` is depth; what covers what is set by the sorting order: backgrounds at -100, the
// drop guide at -50, the dead line at 20.
SceneObject* WorldSprite(SceneObject& parent, const std::string& name, const std::string& path, Vec3 at,
                         float scale, int order) {
    SceneObject* o = parent.CreateChild(name);
    o->localPosition = at;
    o->localScale = {scale, scale, 1};
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Load(path);
    r->sortingOrder = order;
    return o;
}

template <class T>
T* Manager(Scene& scene) {
    SceneObject* host = scene.CreateObject(platform::TypeFullName<T>());
    return host->AddComponent<T>();
}

// Every template goes to the resource registry, which owns it, under "Prefabs/<name>".
SceneObject* Register(const std::string& name, std::unique_ptr<SceneObject> proto) {
    // A lambda that captured the unique_ptr itself could not be copied, which a std::function
    // needs, so the pointer sits in a shared holder. The factory gives the object away once; a
    // second call would return an empty pointer.
    auto shared = std::make_shared<std::unique_ptr<SceneObject>>(std::move(proto));
    Resources::RegisterTemplate("Prefabs/" + name, [shared] { return std::move(*shared); });
    return Resources::LoadTemplate("Prefabs/" + name);
}

void BuildMainGame(Scene& scene) {
    auto catalogue = JellyCatalogue::Load();
    if (!catalogue) {
        Debug::LogError(
            "MainGame: the jelly catalogue json/JellyCatalogue is missing or unusable; the scene "
            "stays empty");
        return;
    }
    const JellyCatalogue& cat = *catalogue;
    LoadStringTables();
    // Kept from the boot scene; made here when the play scene starts on its own.
    SetUpPopupStack();

    // Managers, each on its own root (they are kept across scenes).
    auto* input = Manager<Brimwell::Utility::InputManager>(scene);
    // The framework's popups show over the play scene and take the back key while one is open.
    input->SetBackKeyTakenAbove([] {
        // IsCreateSingleton goes first so that asking about the back key does not call Instance()
        // while no framework input manager exists.
        return HALCY::Common::HCInputManager::IsCreateSingleton() &&
               HALCY::Common::HCInputManager::Instance()->TakesBackKey();
    });
    Manager<DataManager>(scene);
    auto* settings = Manager<InGameSettingManager>(scene);
    auto* ui = Manager<MainGameUIManager>(scene);
    Manager<EffectManager>(scene);
    Manager<SoundManager>(scene);
    // One combo call for each chain level from 3 to 11.
    EffectManager::BuildSoundPlayers(*scene.CreateObject("SoundPlayers"), maxJellyLevel - 2);
    auto* mgm = Manager<MainGameManager>(scene);

    // Templates.
    SceneObject* mergeBurst =
        Register("Effects/MergeBurst", JellyTemplates::Burst(cat.mergeBurst, "MergeBurst"));
    // Each jelly template is given the merge burst, hence the burst is registered above. The key
    // comes from the level, the list position from the catalogue's order: an entry of level 3
    // becomes "Prefabs/Jelly/Standard/3" wherever it stands.
    for (const JellySpec& j : cat.jellies)
        settings->listDropJellyOrigin.emplace_back(
            Register("Jelly/Standard/" + std::to_string(j.level), JellyTemplates::Jelly(j, cat, mergeBurst)));
    for (const JellySpec& j : cat.jelliesPastel)
        settings->listDropJellyOrigin_pastel.emplace_back(
            Register("Jelly/Pastel/" + std::to_string(j.level), JellyTemplates::Jelly(j, cat, mergeBurst)));
    for (auto& path : cat.failSprites) settings->m_listJellyFail.push_back(Sprite::Load(path));
    for (auto& path : cat.failSpritesPastel) settings->m_listJellyFail_pastel.push_back(Sprite::Load(path));
    for (auto& path : cat.backgrounds) settings->listBgSprite.push_back(Sprite::Load(path));
    settings->goBarrel = Register("Barrel", JellyTemplates::Barrel(cat));
    settings->goPoke = Register("Poke", JellyTemplates::Poke(cat));
    mgm->m_goMerge_BarrelEffect =
        Register("Effects/BarrelBurst", JellyTemplates::Burst(cat.barrelBurst, "BarrelBurst"));
    mgm->m_goMerge_BubbleEffect =
        Register("Effects/BubbleBurst", JellyTemplates::Burst(cat.bubbleBurst, "BubbleBurst"));
    mgm->m_goEffectResultJelly = Register("Effects/ResultGlow", JellyTemplates::ResultGlow(cat));
    mgm->m_goInfoPopup = Register("UI/InfoPopup", BuildInfoPopupTemplate());

    // Level tables.
    auto text = [](const char* path) { return Resources::LoadText(path).value_or(""); };
    // The text helper turns a missing file into an empty string, so the build goes on without it.
    // Speeds differ: they are parsed here, and when ParseSpeeds gives no value the built-in ones
    // are used.
    mgm->createJson_1 = text("json/createJson_1");
    mgm->createJson_2 = text("json/createJson_2");
    mgm->createJson_3 = text("json/createJson_3");
    mgm->createJson_TimeAttack = text("json/createJson_TimeAttack");
    mgm->createJson_Infinite = text("json/createJson_Infinite");
    mgm->stageClearJson = text("json/stageClearJson");
    mgm->m_ListJellySpeed = LevelTables::ParseSpeeds(text("json/m_ListJellySpeed"), "m_ListJellySpeed")
                                .value_or(LevelTables::BuiltInSpeeds());

    // The world: camera, backgrounds and the box.
    scene.System<PhysicsWorld>();
    SceneObject* cameraObject = scene.CreateObject("Main Camera");
    cameraObject->tag = "MainCamera";  // the popup stack's UI camera must not pass for it
    auto* camera = cameraObject->AddComponent<Camera>();
    SceneObject* field = scene.CreateObject("PlayField");
    // Backgrounds are authored at one image pixel per reference pixel, half the sprites' density.
    SceneObject* bg = WorldSprite(*field, "Background", cat.backgrounds.empty() ? "" : cat.backgrounds[0],
                                  {0, 0, 10}, 2, -100);
    // Has the same position, scale and order as the main background, so it starts inactive to keep
    // the two from competing for the same place.
    SceneObject* bonus = WorldSprite(*field, "BonusBackground", cat.bonusBackground, {0, 0, 10}, 2, -100);
    bonus->SetActive(false);
    mgm->imgBgMain = bg;
    mgm->bgBonus = bonus;

    SceneObject* box = field->CreateChild("Box");
    // The collider is 2 units thick and centred 1 below kFloorY, so its top face is exactly at -7.
    // Its width, 9.4 + 4 = 13.4, reaches 6.7 to each side, the outer faces of the walls, which
    // leaves no gap in the corners.
    StaticBox(*box, "Floor", {0, kFloorY - 1}, {kBoxHalfWidth * 2 + 4, 2}, false, "Bottom");
    // Centre -7.4 and height 1 give a span from -7.9 to -6.9: the trigger stands 0.1 above the
    // solid floor, so a jelly resting there overlaps it. It carries the same tag as the floor.
    StaticBox(*box, "FloorTrigger", {0, kFloorY - 0.4f}, {kBoxHalfWidth * 2, 1}, true, "Bottom");
    // Centred 1 unit outside the half width and 2 units wide, so the inner face is 4.7 from the
    // middle. The height of 40 reaches y = 20, far above the hanging point.
    StaticBox(*box, "WallLeft", {-kBoxHalfWidth - 1, 0}, {2, 40}, false, "Untagged");
    StaticBox(*box, "WallRight", {kBoxHalfWidth + 1, 0}, {2, 40}, false, "Untagged");
    // Spans y from 4.0 to 4.7, with its lower edge at the height of the dead line. The hanging
    // point at 6.2 is 1.5 above its top.
    StaticBox(*box, "EndZone", {0, kEndLineY + 0.35f}, {kBoxHalfWidth * 2, 0.7f}, true, "GameEnd");
    SceneObject* deadLine = WorldSprite(*field, "DeadLine", cat.endLine, {0, kEndLineY, 0}, 1, 20);

    // Filled in once the HUD exists. The world objects below are made first, because BuildHudPanel
    // takes the field, and are handed to the popup at the end.
    InGamePopup* play = nullptr;
    // The sum -7 + 7 + 0.55 puts this parent at y = 0.55, so a barrel at -7 below it is centred at
    // -6.45, which is 0.55 above the floor.
    SceneObject* drops = field->CreateChild("DropClones");
    // Barrels stand at -5, -6 or -7 below this parent: the lowest ones rest on the floor.
    drops->localPosition = {0, kFloorY + 7 + 0.55f, 0};
    SceneObject* queue = field->CreateChild("Queue");
    queue->SetActive(false);
    SceneObject* hang = field->CreateChild("DropPrev");
    hang->localPosition = {0, kHangY, 0};
    SceneObject* left = field->CreateChild("LimitLeft");
    left->localPosition = {-kAimLimitX, kHangY, 0};
    SceneObject* right = field->CreateChild("LimitRight");
    right->localPosition = {kAimLimitX, kHangY, 0};
    SceneObject* guide =
        WorldSprite(*field, "DropArea", cat.dropGuide, {0, (kFloorY + kEndLineY) / 2, 0}, 1, -50);
    SceneObject* centre = field->CreateChild("JellyDropCenter");
    centre->localPosition = {0, (kFloorY + kEndLineY) / 2, 0};

    // The interface: one canvas of the 750 x 1334 design holding the fourteen panels in order.
    SceneObject* canvasObject = scene.CreateObject("UI_Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    // Below the framework's popup layers, whose orders count up from 0.
    canvas->sortingOrder = kGameCanvasOrder;
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {750, 1334};
    scaler->matchWidthOrHeight = 0.5f;
    auto* canvasRect = canvasObject->AddComponent<RectTransform>();
    (void)canvasRect;
    SceneObject* panelRoot = RectTransform::Create(canvasObject, "Panel")->gameObject();
    panelRoot->GetComponent<RectTransform>()->Stretch();

    LobbyPanel lobby = BuildLobbyPanel(*panelRoot);
    TutorialPanel tutorial = BuildTutorialPanel(*panelRoot);
    HudPanel hud = BuildHudPanel(*panelRoot, field);
    play = hud.popup;
    // A braced list is evaluated left to right, so the panels also become children in this order.
    // The list has to follow E_UI: a panel inserted in the middle shifts the index of those after
    // it.
    std::vector<SceneObject*> panels = {lobby.panel,
                                        tutorial.panel,
                                        hud.panel,
                                        BuildGameOverPanel(*panelRoot),
                                        BuildTimesUpPanel(*panelRoot),
                                        BuildTutorialTimeAttackPanel(*panelRoot),
                                        BuildTutorialInfinitePanel(*panelRoot),
                                        BuildResultRankingPanel(*panelRoot),
                                        BuildLobbyRankingPanel(*panelRoot),
                                        BuildResultClearPanel(*panelRoot),
                                        BuildResultFailPanel(*panelRoot),
                                        BuildResultRankingModePanel(*panelRoot),
                                        BuildCommonPopupPanel(*panelRoot),
                                        BuildOptionPopupPanel(*panelRoot)};
    for (SceneObject* p : panels) ui->m_goListUI.emplace_back(p);
    // Built after the panels so that it lies over them, and left out of m_goListUI.
    BuildDeveloperMenu(*panelRoot);
    mgm->m_txt_TimeUp_Number = lobby.timeAttackDuration;
    mgm->m_imgFade = hud.fade;
    mgm->goEffectGroup = hud.effectGroup;
    mgm->ingamePopup = play;

    // The play screen's references into the world.
    play->m_tmDropsClones = drops;
    play->m_goQueueHolder = queue;
    play->tm_dropPrevJelly = hang;
    play->m_tmListTouchLimitPos = {Ref<SceneObject>(left), Ref<SceneObject>(right)};
    play->tm_DropArea = guide;
    play->controlCamera = camera;
    play->uiCamera = camera;
    play->m_goDeadLine = deadLine;
    play->m_goJellyDropCenter = centre;
    play->m_TutorialText_Step1 = tutorial.step1;
    play->m_TutorialText_Step2 = tutorial.step2;
    play->m_TutorialText_Step3 = tutorial.step3;
    play->m_goTutorialHandAni = tutorial.hand;
    play->m_BarrlGoalSprite = Sprite::Load(cat.barrelSprite);
    play->playField = field;

    RegisterGameReport();
}

}  // namespace

// The loader finds the builder by this exact name, the one SplashScene::GDPRArgre asks for, so
// registration has to come before that request.
void RegisterMainGameScene() { SceneLoader::Register("MainGame", BuildMainGame); }
