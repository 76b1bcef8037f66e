/*
 * Builds the on-screen console's object trees in code and runs its life cycle. RegisterTemplates()
 * makes two builders known by name; InitConsoleSystem() loads the console template, copies it
 * under this object, gives the manager its row prefab and starts it. It then hooks the clear and
 * copy commands of the command system to this singleton, which passes them on to the manager. The
 * built-in templates can be loaded only after they are registered, and OnDestroy() takes the hooks
 * out again.
 */
#include "framework/log/HCConsoleSystem.h"

#include <memory>

#include "framework/log/HCCommandSystem.h"
#include "framework/log/HCConsoleLogItem.h"
#include "framework/log/HCConsoleLogManager.h"
#include "framework/log/HCConsoleLogRecycledListView.h"
#include "platform/core/Debug.h"
#include "platform/core/DeveloperMode.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace HALCY::Common {
namespace {

constexpr float kRowHeight = 40;
constexpr int kSortingOrder = 30000;  // above every popup layer

// Creates a child stretched over its parent with the given margins, all passed as positive
// numbers. The offsets of the upper right corner point outward, hence the minus signs: margins 8,
// 8, 8, 104 give a minimum of {8, 104} and a maximum of {-8, -8}.
RectTransform* Inset(SceneObject* parent, const std::string& name, float left, float right, float top,
                     float bottom) {
    RectTransform* r = RectTransform::Create(parent, name);
    r->SetAnchors({0, 0}, {1, 1});
    r->SetOffsetMin({left, bottom});
    r->SetOffsetMax({-right, -top});
    return r;
}

// Rich text is off so that markup in a log line shows as typed. The text takes no raycasts, so a
// click reaches the graphic behind it.
Text* PlainText(RectTransform* r, int size, Color color) {
    auto* text = r->gameObject()->AddComponent<Text>();
    text->fontSize = size;
    text->color = color;
    text->supportRichText = false;
    text->alignment = TextAnchor::MiddleLeft;
    text->raycastTarget = false;
    return text;
}

std::unique_ptr<SceneObject> LogItemTemplate() {
    auto root = SceneObject::CreateTemplate(HCConsoleSystem::kLogItemTemplate);
    auto* rt = root->AddComponent<RectTransform>();
    // The same top-left placement that the list view sets again when it puts a row to use.
    rt->SetAnchors({0, 1}, {1, 1});
    rt->pivot = {0, 1};
    rt->sizeDelta = {-2, kRowHeight};
    auto* item = root->AddComponent<HCConsoleLogItem>();
    item->rectTransform = rt;
    item->image = root->AddComponent<Image>();
    item->canvasGroup = root->AddComponent<CanvasGroup>();
    root->AddComponent<Button>();
    RectTransform* icon = RectTransform::Create(root.get(), "Icon");
    // Anchored to the top edge and not to the middle, so the icon stays beside the first line when
    // a selected row grows.
    icon->SetAnchors({0, 1}, {0, 1});
    icon->SetAnchoredPosition({20, -kRowHeight / 2});
    icon->SetSize({18, 18});
    item->logTypeImage = icon->gameObject()->AddComponent<Image>();
    item->logTypeImage->raycastTarget = false;
    // Stretches with the row, so an expanded row has room for its whole text; the left margin of
    // 40 clears the icon.
    RectTransform* text = Inset(root.get(), "Text", 40, 8, 4, 4);
    item->logText = PlainText(text, 22, Color::white());
    // Replaces the middle alignment from PlainText(), so the text starts at the top at any row
    // height.
    item->logText->alignment = TextAnchor::UpperLeft;
    return root;
}

std::unique_ptr<SceneObject> ConsoleTemplate() {
    auto root = SceneObject::CreateTemplate(HCConsoleSystem::kConsoleTemplate);
    root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
    root->AddComponent<CanvasScaler>();
    auto* manager = root->AddComponent<HCConsoleLogManager>();
    manager->logWindowCanvasGroup = root->AddComponent<CanvasGroup>();

    // Below the "Console" button, which stays at the top of the screen.
    RectTransform* window = Inset(root.get(), "Window", 0, 0, 90, 0);
    window->gameObject()->AddComponent<Image>()->color = {0.05f, 0.05f, 0.07f, 0.92f};

    // The bottom margin leaves room for the command line, which spans 12 to 92 from the window's
    // bottom edge; 104 keeps a gap of 12 above it.
    RectTransform* list = Inset(window->gameObject(), "LogList", 8, 8, 8, 104);
    list->gameObject()->AddComponent<Image>()->color = {0, 0, 0, 0.01f};  // takes drags between rows
    list->gameObject()->AddComponent<RectMask>();
    auto* scroll = list->gameObject()->AddComponent<ScrollRect>();
    // One scroll step is three rows, 120 units.
    scroll->scrollSensitivity = 3 * kRowHeight;
    RectTransform* content = RectTransform::Create(list->gameObject(), "Content");
    // Anchor and pivot sit at the top, so the content grows downward and its anchored y is the
    // distance scrolled, which is how the list view reads it.
    content->SetAnchors({0, 1}, {1, 1});
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 1};
    scroll->content = content;
    scroll->viewport = list;
    // Only the scene references are set here; the manager and row height come with the view's
    // Initialize().
    auto* view = list->gameObject()->AddComponent<HCConsoleLogRecycledListView>();
    view->transformComponent = content;
    view->viewportTransform = list;
    view->scrollView = scroll;

    RectTransform* line = RectTransform::Create(window->gameObject(), "CommandLine");
    line->SetAnchors({0, 0}, {1, 0});
    line->pivot = {0.5f, 0};
    line->sizeDelta = {-16, 80};
    line->SetAnchoredPosition({0, 12});
    line->gameObject()->AddComponent<Image>()->color = {0.2f, 0.2f, 0.24f, 1};
    auto* field = line->gameObject()->AddComponent<InputField>();
    field->textComponent = PlainText(Inset(line->gameObject(), "Text", 16, 16, 6, 6), 30, Color::white());
    Text* hint =
        PlainText(Inset(line->gameObject(), "Placeholder", 16, 16, 6, 6), 30, {0.6f, 0.6f, 0.65f, 1});
    hint->SetText("command or config (Tab completes)");
    field->placeholder = hint;

    // Everything the manager refers to inside this tree is set here; the row prefab is a template
    // of its own and is set in InitConsoleSystem().
    manager->logItemsContainer = content;
    manager->commandInputField = field;
    manager->logItemsScrollRect = scroll;
    manager->recycledListView = view;
    return root;
}

}  // namespace

// Registers the builder functions themselves; no object is built by this call.
void HCConsoleSystem::RegisterTemplates() {
    Resources::RegisterTemplate(kConsoleTemplate, &ConsoleTemplate);
    Resources::RegisterTemplate(kLogItemTemplate, &LogItemTemplate);
}

void HCConsoleSystem::InitConsoleSystem() {
    if (!DeveloperMode::enabled()) {
        Debug::LogWarning("The console is a developer tool: it stays off without the developer switch");
        return;
    }
    // A console that already runs is kept, so a repeated call adds neither a second window nor new
    // hooks.
    if (logManager) return;
    SceneObject* source = Resources::LoadTemplate(kConsoleTemplate);
    // A template without the manager component is turned down before anything is copied.
    if (!source || !source->GetComponent<HCConsoleLogManager>()) return;
    SceneObject* console = Instantiate(*source, &owner());
    console->SetActive(true);
    HCConsoleLogManager* manager = console->GetComponent<HCConsoleLogManager>();
    // The row template is optional, but it has to be assigned before InitConsoleManager() starts
    // the console.
    if (SceneObject* row = Resources::LoadTemplate(kLogItemTemplate))
        if (auto* item = row->GetComponent<HCConsoleLogItem>()) manager->logItemPrefab = item;
    logManager = manager;
    manager->InitConsoleManager();
    // Wraps a member function as a plain callback. The singleton is looked up at each call and not
    // captured, so a hook holds no pointer to this object and does nothing when there is no
    // instance.
    auto forward = [](void (HCConsoleSystem::*step)()) {
        return [step] {
            if (IsCreateSingleton())
                if (HCConsoleSystem* s = Instance()) (s->*step)();
        };
    };
    HCCommandSystem::SetConsoleHooks({forward(&HCConsoleSystem::ClearLogs),
                                      forward(&HCConsoleSystem::CopyLogs),
                                      forward(&HCConsoleSystem::CopyLog)});
}

// Like the two copy calls below, does nothing while no console has been started.
void HCConsoleSystem::ClearLogs() {
    if (logManager) logManager->ClearLogs();
}
void HCConsoleSystem::CopyLogs() {
    if (logManager) logManager->CopyLogs();
}
void HCConsoleSystem::CopyLog() {
    if (logManager) logManager->CopyLog();
}

// Replaces the three hooks with an empty set, so the command system stops calling into the
// console.
void HCConsoleSystem::OnDestroy() { HCCommandSystem::SetConsoleHooks({}); }

}  // namespace HALCY::Common
