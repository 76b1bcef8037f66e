/*
 * Supplies the building blocks that the panel builders put together: empty nodes, pictures,
 * labels, buttons, toggles, boards and scroll views. Node and Fill create a child of the given
 * parent, Picture and Label put an image or a text on such a child, and the larger helpers combine
 * these. Picture and AddText switch touches off, and the button and toggle makers switch them on
 * again for the part to be pressed. The returned raw pointers refer to objects in the parent's
 * tree, so they are valid only as long as it is.
 */
#include "game/scenes/panels/internal/PanelKit.h"

#include <algorithm>
#include <memory>

#include "brimwell/Localization/LocalizationTextBase.h"
#include "framework/localization/HCLocalizationTextBase.h"
#include "framework/util/HCSafeArea.h"
#include "game/panels/LocalizedImage.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

using namespace platform;

namespace PanelKit {
namespace {
// Border widths of the sliced art, reference pixels (as the art generator documents them).
constexpr float kBoardBorder = 40;

// Nine pieces of a sprite: corners keep their size, edges and the middle stretch.
void Sliced(SceneObject& host, const std::string& sprite, float border) {
    std::shared_ptr<const Sprite> whole = Sprite::Load(sprite);
    // A sprite that cannot be loaded leaves the host without pieces, but the host still works as a
    // parent for content.
    if (!whole) return;
    const Rect r = whole->rect();
    // The border is given in reference pixels while the cuts are made in texture pixels, so it is
    // scaled by the ratio of the two densities.
    const float px = border * (Sprite::kDefaultPixelsPerUnit / Sprite::kReferencePixelsPerUnit);
    const float xs[4] = {r.x, r.x + px, r.x + r.width - px, r.x + r.width};
    const float ys[4] = {r.y, r.y + px, r.y + r.height - px, r.y + r.height};  // top-down in the texture
    // Per column or row: anchors, then offsets of the lower-left and upper-right corners.
    struct Span {
        float a0, a1, o0, o1;
    };
    // With a border of 40 on a 620-wide board, the columns are 40, 540 and 40 wide: the outer ones
    // are pinned to an edge, the middle one spans both edges inset by 40.
    const Span cols[3] = {{0, 0, 0, border}, {0, 1, border, -border}, {1, 1, -border, 0}};
    // Interface y runs upward and texture y downward, so the rows are listed from the top to keep
    // row 0 matched with ys[0].
    const Span rows[3] = {{1, 1, -border, 0}, {0, 1, border, -border}, {0, 0, 0, border}};  // top row first
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            RectTransform* rt = RectTransform::Create(&host, "Slice" + std::to_string(row * 3 + col));
            rt->SetAnchors({cols[col].a0, rows[row].a0}, {cols[col].a1, rows[row].a1});
            rt->SetOffsetMin({cols[col].o0, rows[row].o0});
            rt->SetOffsetMax({cols[col].o1, rows[row].o1});
            auto* img = rt->gameObject()->AddComponent<Image>();
            img->sprite = std::make_shared<Sprite>(
                whole->texture(), Rect{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]});
            img->raycastTarget = false;
        }
    }
}

Text* AddText(SceneObject& o, int fontSize, Color color) {
    auto* t = o.AddComponent<Text>();
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    t->resizeTextForBestFit = true;  // long translations shrink instead of spilling
    // Half the size, but not below 12: 34 may shrink to 17, while 22 stops at 12, not 11.
    t->resizeTextMinSize = std::max(12, fontSize / 2);
    t->resizeTextMaxSize = fontSize;
    return t;
}

// L is a localization component with a StringNumber field. The Text gets no words here, only the
// id on the component beside it.
template <class L>
Text* Localized(SceneObject& parent, const std::string& name, int id, Vec2 centre, Vec2 size, int fontSize,
                Color color) {
    Text* t = Label(parent, name, centre, size, fontSize, color);
    t->gameObject()->AddComponent<L>()->StringNumber = id;
    return t;
}
}  // namespace

// Inactive from the start, so components that a builder adds do not wake before their fields are
// filled in; whoever shows the panel activates it.
SceneObject* Panel(SceneObject& canvas, const std::string& name) {
    SceneObject* panel = Fill(canvas, name)->gameObject();
    panel->SetActive(false);
    return panel;
}

RectTransform* Node(SceneObject& parent, const std::string& name, Vec2 centre, Vec2 size) {
    RectTransform* rt = RectTransform::Create(&parent, name);
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(centre);
    return rt;
}

RectTransform* Fill(SceneObject& parent, const std::string& name) {
    RectTransform* rt = RectTransform::Create(&parent, name);
    rt->Stretch();
    return rt;
}

Image* Picture(SceneObject& parent, const std::string& name, const std::string& sprite, Vec2 centre,
               Vec2 size) {
    RectTransform* rt = Node(parent, name, centre, size);
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->sprite = sprite.empty() ? nullptr : Sprite::Load(sprite);
    img->raycastTarget = false;
    img->preserveAspect = true;
    // A zero size means the sprite's own size, so this has to come after the sprite is set. A size
    // with just one zero is used as given.
    if (size.x == 0 && size.y == 0) img->SetNativeSize();
    return img;
}

Image* PagePicture(SceneObject& page, const std::string& art, Vec2 centre, Vec2 size) {
    // The name "home" picks a button icon instead of tutorial art and draws it at half size: 460
    // by 496 becomes 230 by 248.
    if (art == "home") return Picture(page, "Picture", "sprites/ui/btn_round_home", centre, size * 0.5f);
    return Picture(page, "Picture", "sprites/ui/tutorial/" + art, centre, size);
}

Image* LocalizedPicture(SceneObject& parent, const std::string& name, const std::string& spriteJp,
                        const std::string& spriteEn, Vec2 centre) {
    Image* img = Picture(parent, name, spriteEn, centre);
    auto* localized = img->gameObject()->AddComponent<LocalizedImage>();
    // Japanese first, then English: the sprites are told apart by position alone, so the order
    // must hold.
    localized->sprites = {Sprite::Load(spriteJp), Sprite::Load(spriteEn)};
    return img;
}

Image* Backdrop(SceneObject& parent, Color color) {
    Image* img = Shade(parent, color);
    img->gameObject()->AddComponent<HALCY::Common::HCDoNotSafeArea>();
    return img;
}

Image* Shade(SceneObject& parent, Color color) {
    auto* img = Fill(parent, "Shade")->gameObject()->AddComponent<Image>();
    img->color = color;
    return img;
}

// The nine slices are children of the board, not an image on it, and come before whatever the
// caller adds, so content lies over them.
SceneObject* Board(SceneObject& parent, const std::string& name, Vec2 centre, Vec2 size) {
    SceneObject* board = Node(parent, name, centre, size)->gameObject();
    Sliced(*board, "sprites/ui/panel", kBoardBorder);
    return board;
}

Text* Label(SceneObject& parent, const std::string& name, Vec2 centre, Vec2 size, int fontSize, Color color) {
    return AddText(*Node(parent, name, centre, size)->gameObject(), fontSize, color);
}

Text* GameLabel(SceneObject& parent, const std::string& name, int id, Vec2 centre, Vec2 size, int fontSize,
                Color color) {
    return Localized<Brimwell::Localization::LocalizationText>(parent, name, id, centre, size, fontSize,
                                                               color);
}

Text* FrameworkLabel(SceneObject& parent, const std::string& name, int id, Vec2 centre, Vec2 size,
                     int fontSize, Color color) {
    return Localized<HALCY::Common::HCLocalizationText>(parent, name, id, centre, size, fontSize, color);
}

Button* TextButton(SceneObject& parent, const std::string& name, const std::string& colour, int labelId,
                   Vec2 centre, Vec2 size, const Action& onClick) {
    // One image (not slices) so that the pressed tint covers the whole button; sizes keep the
    // art's 5:2 shape.
    Image* img = Picture(parent, name, "sprites/ui/btn_" + colour, centre, size);
    img->preserveAspect = false;
    img->raycastTarget = true;
    SceneObject* o = img->gameObject();
    auto* button = o->AddComponent<Button>();
    // An empty action is allowed and leaves the button without a handler.
    if (onClick) button->onClick += onClick;
    Text* label = GameLabel(*o, "Label", labelId, {0, 4}, {size.x - 40, size.y - 24}, 36, kWhite);
    label->fontStyle = Text::FontStyle::Bold;
    return button;
}

Button* RoundButton(SceneObject& parent, const std::string& name, const std::string& icon, Vec2 centre,
                    float size, const Action& onClick) {
    Image* img = Picture(parent, name, "sprites/ui/btn_round_" + icon, centre, {size, size});
    img->raycastTarget = true;
    auto* button = img->gameObject()->AddComponent<Button>();
    if (onClick) button->onClick += onClick;
    return button;
}

namespace {
Toggle* MakeToggle(SceneObject& parent, const std::string& name, Vec2 centre, Vec2 size,
                   const std::string& off, const std::string& on) {
    // The off art stays visible all the time and takes the touches; the on art covers it at the
    // same size and is the graphic the toggle shows while on.
    Image* back = Picture(parent, name, off, centre, size);
    back->raycastTarget = true;
    Image* check = Picture(*back->gameObject(), "Checkmark", on, {0, 0}, size);
    auto* toggle = back->gameObject()->AddComponent<Toggle>();
    toggle->graphic = check;
    return toggle;
}
}  // namespace

Toggle* Switch(SceneObject& parent, const std::string& name, Vec2 centre) {
    return MakeToggle(parent, name, centre, {120, 64}, "sprites/ui/toggle_off", "sprites/ui/toggle_on");
}

Toggle* Radio(SceneObject& parent, const std::string& name, Vec2 centre, float size) {
    return MakeToggle(parent, name, centre, {size, size}, "sprites/ui/radio_off", "sprites/ui/radio_on");
}

ScrollRect* ScrollView(SceneObject& parent, const std::string& name, Vec2 centre, Vec2 size,
                       Color background) {
    SceneObject* o = Node(parent, name, centre, size)->gameObject();
    o->AddComponent<Image>()->color = background;
    o->AddComponent<RectMask>();
    auto* scroll = o->AddComponent<ScrollRect>();
    RectTransform* content = RectTransform::Create(o, "Content");
    // Tied to the top edge with the pivot there too, so the content is as wide as the view and
    // grows downward. Its height is 0 until something sizes it.
    content->SetAnchors({0, 1}, {1, 1});
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 0};
    scroll->content = content;
    return scroll;
}

ScrollRect* TextScroll(SceneObject& parent, const std::string& name, Vec2 centre, Vec2 size,
                       Ref<SceneObject>& textTemplate) {
    ScrollRect* scroll = ScrollView(parent, name, centre, size, kWhite);
    RectTransform* content = scroll->content.get();
    auto* layout = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    layout->padding = {24, 24, 20, 20};
    layout->spacing = 0;
    // The width stays the template's, so the text wraps there; the height follows the text.
    layout->childControlWidth = false;
    layout->childControlHeight = true;
    layout->childForceExpandHeight = false;
    content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    RectTransform* line = RectTransform::Create(content->gameObject(), "Text");
    // The padding has to come off here because the layout does not control width: a 600-wide view
    // leaves 600 - 24 - 24 = 552.
    line->sizeDelta = {size.x - layout->padding.left - layout->padding.right, 0};
    // Plain Text rather than AddText, whose best fit would shrink a long text instead of letting
    // it grow and scroll.
    auto* text = line->gameObject()->AddComponent<Text>();
    text->fontSize = 24;
    text->color = kInk;
    text->lineSpacing = 1.15f;
    textTemplate = line->gameObject();
    return scroll;
}

}  // namespace PanelKit
