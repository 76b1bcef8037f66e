/*
 * Builds the settings popup under the canvas: a sound switch, two language radios, three document
 * buttons and a contact button on a board over a dark shade. Each control calls a method of the
 * OptionPopup component, and the switch and radios are also stored in it; none of them gets a
 * starting value here. The panel is returned inactive.
 */
#include "game/panels/OptionPopup.h"
#include "game/scenes/internal/PanelBuilders.h"
#include "game/scenes/panels/internal/PanelKit.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

using namespace platform;
using namespace PanelKit;

SceneObject* BuildOptionPopupPanel(SceneObject& canvas) {
    SceneObject* panel = Panel(canvas, "OptionPopup");
    auto* popup = panel->AddComponent<OptionPopup>();
    // The toggle handlers below capture this reference rather than the raw pointer, so that one
    // firing after the popup is destroyed finds it null and does nothing.
    Ref<OptionPopup> self = popup;
    Shade(*panel, {0.16f, 0.08f, 0.14f, 0.55f});
    SceneObject* board = Board(*panel, "Board", {0, 0}, {620, 1010});
    Picture(*board, "Ribbon", "sprites/ui/panel_ribbon", {0, 495}, {560, 120});
    Text* title = GameLabel(*board, "Title", 19, {0, 505}, {400, 60}, 40, kWhite);
    title->fontStyle = Text::FontStyle::Bold;
    // The cast gives MakeAction the same class for the object as for the member pointer,
    // BasePopup.
    RoundButton(*board, "BtnClose", "close", {275, 470}, 84,
                MakeAction(static_cast<BasePopup*>(popup), &BasePopup::OnClose));

    Text* sound = GameLabel(*board, "SoundLabel", 40, {-110, 340}, {300, 56}, 34, kInk);
    sound->alignment = TextAnchor::MiddleLeft;
    Toggle* soundToggle = Switch(*board, "SoundToggle", {170, 340});
    soundToggle->onValueChanged += [self](bool) {
        if (self) self->OnSoundToggle();
    };
    popup->soundToggle = soundToggle;

    Text* language = GameLabel(*board, "LanguageLabel", 41, {-110, 225}, {300, 56}, 34, kInk);
    language->alignment = TextAnchor::MiddleLeft;
    SceneObject* langs = Node(*board, "Languages", {0, 100}, {520, 180})->gameObject();
    auto* group = langs->AddComponent<ToggleGroup>();
    popup->localizationToggleGroup = group;
    const int names[2] = {42, 43};
    for (int i = 0; i < 2; ++i) {
        // The rows land at 45 and -45, so the pair is centred in the 180-high node.
        float y = 45 - 90.f * i;
        Toggle* t = Radio(*langs, i == 0 ? "ToggleJP" : "ToggleEN", {-180, y});
        t->SetGroup(group);
        Text* label =
            GameLabel(*langs, i == 0 ? "LabelJP" : "LabelEN", names[i], {60, y}, {360, 56}, 32, kInk);
        label->alignment = TextAnchor::MiddleLeft;
        t->onValueChanged += [self, i](bool) {
            if (!self) return;
            if (i == 0)
                self->SetLanguageJP();
            else
                self->SetLanguageEN();
        };
        // Index 0 is Japanese and 1 is English, matching the handler above; adding a language
        // means extending both along with names.
        popup->m_toggleLangList.emplace_back(t);
    }

    // The terms, the privacy policy and the licences, each in its viewer.
    TextButton(*board, "BtnTerms", "mint", 20102, {0, -60}, {440, 96},
               MakeAction(popup, &OptionPopup::ShowTerms));
    TextButton(*board, "BtnPrivacy", "mint", 20103, {0, -170}, {440, 96},
               MakeAction(popup, &OptionPopup::ShowPrivacy));
    TextButton(*board, "BtnLicense", "mint", 20118, {0, -280}, {440, 96},
               MakeAction(popup, &OptionPopup::ShowLicense));
    TextButton(*board, "BtnContact", "sky", 44, {0, -410}, {350, 120},
               MakeAction(popup, &OptionPopup::ShowContactUs));
    return panel;
}
