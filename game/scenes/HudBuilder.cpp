/*
 * Builds the in-game HUD in code and hands its parts to an InGamePopup. Place positions each
 * element, and AddImage, AddText and RoundButton put the visible parts on it. BuildHudPanel stores
 * the resulting objects in the popup's fields, binds the button clicks to its methods and adds a
 * dimming layer beside the panel. Sibling order decides what is drawn on top, so the order of
 * creation matters.
 */
#include "game/scenes/internal/HudBuilder.h"

#include "game/play/ComboEffect.h"
#include "game/play/InGamePopup.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

// Rectangles in the 750 x 1334 design, anchored to the top-left corner: (x, y) of the top-left.
RectTransform* Place(SceneObject& parent, const std::string& name, float x, float y, float w, float h) {
    RectTransform* rt = RectTransform::Create(&parent, name);
    rt->SetAnchors({0, 1}, {0, 1});
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = {w, h};
    // The pivot is the centre and y points up, so half the size is added and y is negated.
    // ScoreBox at (24, 24) with size 300 x 96 gets the anchored position (174, -72). Coordinates
    // are relative to the parent, not to the screen.
    rt->SetAnchoredPosition({x + w / 2, -(y + h / 2)});
    return rt;
}

Image* AddImage(SceneObject& o, const std::string& sprite, Color color = Color::white()) {
    auto* img = o.AddComponent<Image>();
    // An empty path leaves the sprite unset, as for the goal and preview icons below.
    if (!sprite.empty()) img->sprite = Sprite::Load(sprite);
    img->color = color;
    // Decoration must not catch touches, or it would block the buttons it overlaps.
    img->raycastTarget = false;
    return img;
}

Text* AddText(SceneObject& o, int size, Color color, TextAnchor align = TextAnchor::MiddleCenter) {
    auto* t = o.AddComponent<Text>();
    t->fontSize = size;
    t->color = color;
    t->alignment = align;
    t->raycastTarget = false;
    return t;
}

Button* RoundButton(SceneObject& parent, const std::string& name, const std::string& sprite, float x, float y,
                    float size) {
    SceneObject* o = Place(parent, name, x, y, size, size)->gameObject();
    auto* img = AddImage(*o, sprite);
    // AddImage switched this off; the button needs its image as a target to receive touches.
    img->raycastTarget = true;
    return o->AddComponent<Button>();
}

const Color kInk = Color::FromRGBA8(92, 58, 84);

}  // namespace

HudPanel BuildHudPanel(SceneObject& canvas, SceneObject* playField) {
    HudPanel out;
    RectTransform* root = RectTransform::Create(&canvas, "InGame");
    root->Stretch();
    SceneObject* panel = root->gameObject();
    auto* play = panel->AddComponent<InGamePopup>();
    out.panel = panel;
    out.popup = play;

    // Score and stage, top left.
    SceneObject* scoreBox = Place(*panel, "ScoreBox", 24, 24, 300, 96)->gameObject();
    AddImage(*scoreBox, "sprites/ui/hud_box");
    Text* score = AddText(*Place(*scoreBox, "Score", 0, 18, 300, 60)->gameObject(), 44, kInk);
    play->m_txtScore = score;
    SceneObject* levelRoot = Place(*panel, "LevelRoot", 24, 124, 300, 48)->gameObject();
    // The text sits on the root object itself, so hiding mGoLevelTextRoot hides it too.
    play->m_txtLevel = AddText(*levelRoot, 30, kInk);
    play->mGoLevelTextRoot = levelRoot;

    // Goal: icon and counter.
    SceneObject* goal = Place(*panel, "Goal", 336, 24, 170, 96)->gameObject();
    AddImage(*goal, "sprites/ui/hud_box");
    // Goal and preview icons are shown at their native size (120 reference pixels), scaled to fit.
    SceneObject* goalIcon = Place(*goal, "Icon", 10, 12, 72, 72)->gameObject();
    play->m_ImgClearJellyTop = AddImage(*goalIcon, "");
    // 120 x 0.6 = 72, the size of the icon's slot. Scaling works around the centred pivot, so the
    // icon stays in the middle of the slot.
    goalIcon->localScale = {0.6f, 0.6f, 1};
    play->m_txtClearJellyTop = AddText(*Place(*goal, "Count", 84, 20, 80, 56)->gameObject(), 34, kInk);
    play->mGoGoalJelly = goal;
    // Ends flush with the goal's right edge (110 + 60 = 170), while the negative y lifts it 10
    // units above the top.
    SceneObject* check = Place(*goal, "GoalCheck", 110, -10, 60, 60)->gameObject();
    AddImage(*check, "sprites/ui/check");
    play->m_goGoalCheckImg = check;

    // Next jelly preview, top right.
    SceneObject* next = Place(*panel, "Next", 518, 24, 110, 110)->gameObject();
    AddImage(*next, "sprites/ui/hud_box");
    SceneObject* preview = Place(*next, "Preview", 15, 15, 80, 80)->gameObject();
    play->m_imgNextJelly = AddImage(*preview, "");
    preview->localScale = {0.67f, 0.67f, 1};
    SceneObject* bubbleMark = Place(*next, "BubbleMark", 5, 5, 100, 100)->gameObject();
    AddImage(*bubbleMark, "sprites/ui/bubble_mark");
    // The mark lies over the preview and starts hidden, so a plain next jelly needs no extra step.
    bubbleMark->SetActive(false);
    play->mGoNextJellyBubble = bubbleMark;

    // Timer (Time Attack).
    SceneObject* time = Place(*panel, "Time", 336, 24, 170, 96)->gameObject();
    AddImage(*time, "sprites/ui/hud_box");
    play->mTxtTimesUpText = AddText(*Place(*time, "Label", 0, 16, 170, 64)->gameObject(), 48, kInk);
    // Reaches 10 units past the timer box on every side: 170 + 20 = 190 wide and 96 + 20 = 116
    // high.
    SceneObject* warning = Place(*time, "Warning", -10, -10, 190, 116)->gameObject();
    AddImage(*warning, "sprites/ui/hud_box", Color{1, 0.3f, 0.3f, 0.45f});
    play->mGoTimesUpWarning = warning;
    play->mGoTime = time;

    // Buttons: exit, info, hammer with its count.
    Button* exit = RoundButton(*panel, "BtnExit", "sprites/ui/btn_round_home", 644, 24, 84);
    // The handler holds the popup by pointer; the popup sits on the panel that is this button's
    // parent, so the two belong to one hierarchy.
    exit->onClick += platform::MakeAction(play, &InGamePopup::OnClickBtnExit);
    play->mGoBtnExit = exit->gameObject();
    Button* info = RoundButton(*panel, "BtnInfo", "sprites/ui/btn_round_info", 644, 118, 84);
    info->onClick += platform::MakeAction(play, &InGamePopup::ShowInfoPopup);
    play->m_goInfoBtn = info->gameObject();
    Button* hammer = RoundButton(*panel, "BtnHammer", "sprites/ui/btn_round_hammer", 24, 1210, 100);
    hammer->onClick += platform::MakeAction(play, &InGamePopup::DropPoke);
    // An x of 100 equals the button's width, which puts the count just to the right of the hammer.
    play->mTxtPokeCount =
        AddText(*Place(*hammer->gameObject(), "Count", 100, 28, 60, 44)->gameObject(), 34, kInk);
    play->mGoPokeItem = hammer->gameObject();

    // Start banner: stage, goal icon and sentence.
    SceneObject* banner = Place(*panel, "StartBanner", 75, 460, 600, 300)->gameObject();
    AddImage(*banner, "sprites/ui/panel_ribbon");
    play->m_txtStartAniLevel = AddText(*Place(*banner, "Level", 0, 40, 600, 70)->gameObject(), 52, kInk);
    SceneObject* bannerIcon = Place(*banner, "Icon", 260, 110, 80, 80)->gameObject();
    play->m_ImgClearJellyStart = AddImage(*bannerIcon, "");
    bannerIcon->localScale = {0.67f, 0.67f, 1};
    play->m_txtClearJellyStart = AddText(*Place(*banner, "Goal", 0, 192, 600, 44)->gameObject(), 30, kInk);
    // The banner would cover the middle of the box, so it stays hidden until it is switched on.
    banner->SetActive(false);
    play->m_goStartBtn = banner;

    // Combo announcements, in an effects group the exit question hides.
    SceneObject* effects = Place(*panel, "Effects", 75, 300, 600, 300)->gameObject();
    auto* combo = Place(*effects, "Combo", 0, 0, 600, 300)->gameObject()->AddComponent<ComboEffect>();
    // Each language list gets nine pictures in level order, so the index is the level minus 3:
    // level 7 is at index 4, as "combo_07_en" or "combo_07_jp". Changing the first level shifts
    // every index.
    for (int level = 3; level <= 11; ++level)
        for (const char* lang : {"en", "jp"}) {
            char name[24];
            // %02d pads to two digits, so level 3 gives "combo_03_en", which must match the
            // sprite's file name.
            std::snprintf(name, sizeof name, "combo_%02d_%s", level, lang);
            SceneObject* pic = Place(*combo->gameObject(), name, 0, 0, 600, 300)->gameObject();
            AddImage(*pic, std::string("sprites/ui/combo/") + name)->preserveAspect = true;
            pic->SetActive(false);
            (std::string(lang) == "en" ? combo->m_listEffectEn : combo->m_listEffectJp).emplace_back(pic);
        }
    // Extends 60 units beyond the announcement on each side: 600 + 120 = 720 by 300 + 120 = 420.
    SceneObject* extra = Place(*combo->gameObject(), "combo_extra", -60, -60, 720, 420)->gameObject();
    AddImage(*extra, "sprites/ui/combo/combo_extra")->preserveAspect = true;
    extra->SetActive(false);
    extra->SetSiblingIndex(0);  // behind the announcement
    combo->m_ComboEffectC = extra;
    play->comboEffect = combo;
    out.effectGroup = effects;

    // The dimming layer sits above the play panel and below every later panel.
    RectTransform* fade = RectTransform::Create(&canvas, "Fade");
    fade->Stretch();
    auto* fadeImage = fade->gameObject()->AddComponent<Image>();
    fadeImage->color = {0, 0, 0, 0.55f};
    // While active, the full-screen layer also catches touches, so the HUD buttons beneath it
    // cannot be pressed.
    fadeImage->raycastTarget = true;
    fade->gameObject()->SetActive(false);
    out.fade = fade->gameObject();

    play->playField = playField;
    // Hidden only once everything is wired; nothing on the panel shows until it is activated.
    panel->SetActive(false);
    return out;
}
