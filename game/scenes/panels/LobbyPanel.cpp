/*
 * Assembles the lobby under the canvas: a drifting background, decoration, logo, three mode cards,
 * a tip board and the option and ranking buttons. ModeCard builds each card from an open face and
 * a locked face, adds the texts its mode needs and stores them in the card's MainNew_ModeUi;
 * BuildLobbyPanel then stores the cards in MainLobby. The panel is inactive from its creation and
 * still so on return, so the fields are set before it is first shown. It is returned together with
 * the Time Attack duration label, which has no text yet.
 */
#include "brimwell/Localization/LocalizationTextBase.h"
#include "game/panels/MainLobby.h"
#include "game/panels/MainNew_ModeUi.h"
#include "game/panels/UVMover.h"
#include "game/scenes/internal/PanelBuilders.h"
#include "game/scenes/panels/internal/PanelKit.h"
#include "platform/anim/Animation.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;
using namespace PanelKit;
using Mode = MainNew_ModeUi::E_PlayMode;

namespace {

constexpr Vec2 kCardSize{560, 235};
// The card art has its mode icon on the left; texts go on the right part.
constexpr float kTextX = 70;
constexpr float kTextWidth = 330;
// The background pattern: its tile's side in reference pixels and its drift in tiles a second.
constexpr float kPatternTile = 128, kPatternSpeed = 0.06f;
constexpr float kDesignWidth = 750, kDesignHeight = 1334;

// Both faces fill root completely and lie on top of each other; neither is hidden here.
struct Card {
    SceneObject* root;
    Image* open;
    Image* locked;
};

Card CardFaces(SceneObject& parent, const std::string& name, const std::string& art, Vec2 centre) {
    SceneObject* root = Node(parent, name, centre, kCardSize)->gameObject();
    Image* open = Picture(*root, "Normal", "sprites/ui/card_" + art + "_open", {0, 0}, kCardSize);
    Image* locked = Picture(*root, "Disable", "sprites/ui/card_" + art + "_locked", {0, 0}, kCardSize);
    // Picture turns touches off, so both faces turn them on again; without this the button on root
    // would get no taps from either face.
    open->raycastTarget = locked->raycastTarget = true;
    return {root, open, locked};
}

Text* Title(SceneObject& face, int id) {
    Text* t = GameLabel(face, "Mode", id, {kTextX, 70}, {kTextWidth, 52}, 40, kInk);
    t->fontStyle = Text::FontStyle::Bold;
    return t;
}

// A text the card fills in itself: the language switch comes from the card, not the table.
Brimwell::Localization::LocalizationText* CardLine(SceneObject& face, const std::string& name, int id,
                                                   float y) {
    Text* t = Label(face, name, {kTextX, y}, {kTextWidth, 40}, 28, kWhite);
    auto* l = t->gameObject()->AddComponent<Brimwell::Localization::LocalizationText>();
    l->StringNumber = id;
    l->SetAutoLocalization(false);
    return l;
}

Text* BestLine(SceneObject& face, int labelId) {
    // Kept above the jellies of the card art, which start 15 points below the middle.
    Text* label = GameLabel(face, "BestLabel", labelId, {kTextX - 95, 2}, {130, 34}, 24, kWhite);
    // The right-aligned label and the left-aligned score meet across a fixed gap: the label spans
    // -90 to 40, the score 60 to 280, which is the right edge of the 560-wide card.
    label->alignment = TextAnchor::MiddleRight;
    Text* score = Label(face, "BestScore", {kTextX + 100, 2}, {220, 36}, 30, kWhite);
    score->fontStyle = Text::FontStyle::Bold;
    score->alignment = TextAnchor::MiddleLeft;
    return score;
}

// The lock icon's two clips: a resting lock, and a shake that swells and fades as it opens.
void LockClips(Animation& a, Vec2 at) {
    AnimationClip lock(MainNew_ModeUi::kLockClip);
    // Sets every property the unlock clip changes, so playing this clip puts scale, opacity and
    // place back after an opening.
    lock.Scale("", 0, {1, 1, 1}).Alpha("", 0, 1).Position("", 0, {at.x, at.y, 0});
    AnimationClip unlock(MainNew_ModeUi::kUnlockClip);
    const float shake[] = {0, 10, -10, 8, -8, 0};
    // Position keys are absolute, so the resting place is added to each. For x = 228 the keys run
    // 228, 238, 218, 236, 220, 228 over 0.75 seconds.
    for (int i = 0; i < 6; ++i) unlock.Position("", 0.15f * i, {at.x + shake[i], at.y, 0});
    unlock.Scale("", 0, {1, 1, 1}).Scale("", 1.2f, {1.3f, 1.3f, 1}).Scale("", 2.4f, {1.6f, 1.6f, 1});
    // Opacity holds until 1.4 seconds, well after the shake has ended, then falls to zero at 2.4
    // as the growth reaches 1.6.
    unlock.Alpha("", 0, 1).Alpha("", 1.4f, 1).Alpha("", 2.4f, 0);
    a.AddClip(lock);
    a.AddClip(unlock);
    a.clip = MainNew_ModeUi::kLockClip;
}

MainNew_ModeUi* ModeCard(SceneObject& parent, const std::string& name, const std::string& art, Mode mode,
                         int titleId, Vec2 centre) {
    Card c = CardFaces(parent, name, art, centre);
    auto* card = c.root->AddComponent<MainNew_ModeUi>();
    card->m_E_PlayMode = mode;
    card->mGoNormalBtn = c.open->gameObject();
    card->mGoDisableBtn = c.locked->gameObject();
    auto* button = c.root->AddComponent<Button>();
    // The button sits on root, which has no image of its own, so its press feedback is pointed at
    // the open face.
    button->targetGraphic = c.open;
    button->onClick += MakeAction(card, &MainNew_ModeUi::OnClickBtn);
    card->mOnClickBtn = button;
    Title(*c.open->gameObject(), titleId);
    Title(*c.locked->gameObject(), titleId);
    // The fields filled depend on the mode. Classic gets a level line and a best score, Time
    // Attack just a best score, and what remains, Infinite here, also gets an unlock line and a
    // lock on the locked face.
    if (mode == Mode::Classic) {
        card->txtClassicGameLevel = CardLine(*c.open->gameObject(), "Level", 4, 34);
        card->mTxtBestScore = BestLine(*c.open->gameObject(), 10);
    } else if (mode == Mode::TimeAttack) {
        card->mTxtBestScore = BestLine(*c.open->gameObject(), 10);
    } else {
        card->txtInfiniteModeEntranceLevel = CardLine(*c.locked->gameObject(), "Unlock", 6, 16);
        card->mTxtBestScore = BestLine(*c.open->gameObject(), 11);
        const Vec2 at{228, -46};
        Image* lock = Picture(*c.locked->gameObject(), "Lock", "sprites/ui/lock_closed", at, {96, 96});
        LockClips(*lock->gameObject()->AddComponent<Animation>(), at);
        card->mGoLock_AniIcon = lock->gameObject();
    }
    return card;
}

}  // namespace

LobbyPanel BuildLobbyPanel(SceneObject& canvas) {
    SceneObject* panel = Panel(canvas, "Lobby");
    auto* lobby = panel->AddComponent<MainLobby>();
    Shade(*panel, kCream);
    // A soft pattern drifting over the cream, one tile every 128 reference pixels.
    {
        RectTransform* back = Fill(*panel, "Pattern");
        auto* pattern = back->gameObject()->AddComponent<RawImage>();
        if (auto tile = Sprite::Load("sprites/ui/lobby_pattern")) pattern->texture = tile->texture();
        pattern->raycastTarget = false;
        // A width or height above 1 repeats the tile: 750 / 128 gives about 5.9 tiles across and
        // 1334 / 128 about 10.4 down at the design size.
        pattern->uvRect = {0, 0, kDesignWidth / kPatternTile, kDesignHeight / kPatternTile};
        back->gameObject()->AddComponent<UVMover>()->speed = kPatternSpeed;
    }

    SceneObject* deco = Fill(*panel, "Decoration")->gameObject();
    Picture(*deco, "Jelly1", "sprites/jelly/jelly_06_normal", {-85, -590}, {100, 100});
    Picture(*deco, "Jelly2", "sprites/jelly/jelly_04_happy", {85, -596}, {90, 90});
    // Holds the jellies the lobby spawns; hidden whenever the lobby is.
    lobby->lobbyJellyGroup = Fill(*panel, "LobbyJellyGroup")->gameObject();

    Image* logo = Picture(*panel, "Logo", "sprites/ui/logo_en", {0, 470});
    lobby->imgBi = logo;
    // The lobby gets both language versions of the logo; the image itself starts with the English
    // one.
    lobby->spriteBiEn = Sprite::Load("sprites/ui/logo_en");
    lobby->spriteBiJp = Sprite::Load("sprites/ui/logo_jp");

    SceneObject* best = LocalizedPicture(*panel, "BestScoreEffect", "sprites/ui/title_bestscore_jp",
                                         "sprites/ui/title_bestscore_en", {0, 345})
                            ->gameObject();
    best->SetActive(false);
    lobby->m_goBestScoreEffect = best;

    lobby->mModeUi_Classic = ModeCard(*panel, "Card_Classic", "classic", Mode::Classic, 1, {0, 185});
    lobby->mModeUi_Infinite = ModeCard(*panel, "Card_Infinite", "infinite", Mode::Infinite, 3, {0, -65});

    // Time Attack is always open; its card shows the duration and the mode's best.
    lobby->mModeUi_TimeAttack =
        ModeCard(*panel, "Card_TimeAttack", "timeattack", Mode::TimeAttack, 2, {0, -315});
    // Sits at the same height as Classic's level line. The card component is not told of this
    // label; the caller gets it through the return value.
    Text* duration = Label(*lobby->mModeUi_TimeAttack->mGoNormalBtn, "Duration", {kTextX, 34},
                           {kTextWidth, 36}, 28, kWhite);
    duration->fontStyle = Text::FontStyle::Bold;

    SceneObject* tip = Board(*panel, "Tip", {0, -486}, {700, 110});
    GameLabel(*tip, "Text", 12, {0, 0}, {640, 80}, 22, kInk);
    lobby->Tip = tip;

    // The option and ranking buttons are not stored in the lobby; the action bound here is their
    // link to it.
    RoundButton(*panel, "BtnOption", "option", {-255, -580}, 100,
                MakeAction(lobby, &MainLobby::OnClickOption));
    GameLabel(*panel, "OptionLabel", 19, {-255, -648}, {200, 30}, 22, kInk);
    RoundButton(*panel, "BtnRanking", "ranking", {255, -580}, 100,
                MakeAction(lobby, &MainLobby::OnClickBtnRanking));
    GameLabel(*panel, "RankingLabel", 18, {255, -648}, {200, 30}, 22, kInk);

    return {panel, duration};
}
