/*
 * Adds two sections to the platform report: the state of the running game, and the controls that
 * can be pressed. Both are passed as functions, so the data is read from the live objects when a
 * section is produced, not at registration. Summary reads the game through its manager singletons,
 * while Controls searches the scene's selectables and then the GUI widgets.
 */
#include "game/scenes/internal/GameReport.h"

#include "game/play/InGamePopup.h"
#include "game/play/MainGameManager.h"
#include "game/play/MainGameUIManager.h"
#include "game/play/ObjectMerge.h"
#include "platform/core/FindObjects.h"
#include "platform/core/Report.h"
#include "platform/gui/GuiWidgets.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

using namespace platform;

namespace {

const char* ModeName(E_GameType t) {
    switch (t) {
        case E_GameType::E_CLASSIC: return "classic";
        case E_GameType::E_TIMES_UP: return "timeattack";
        case E_GameType::E_INTINITE: return "infinite";
    }
    // Reached only by a value outside the three cases; it is reported as classic.
    return "classic";
}

nlohmann::json Summary() {
    nlohmann::json j;
    // Instance() is called only after CheckInstance() succeeds. Without a manager the section
    // stays a JSON null, not an empty object.
    MainGameManager* mgm = MainGameManager::CheckInstance() ? MainGameManager::Instance() : nullptr;
    if (!mgm) return j;
    j["mode"] = ModeName(mgm->m_eGameType);
    j["stage"] = mgm->m_gamelevel;
    j["score"] = mgm->curGameScore;
    j["lastJellyLevel"] = mgm->lastJellyLevel;
    j["paused"] = mgm->isMessageFuncStop;
    // These references survive the later insertions into j because nlohmann::json keeps object
    // members in a std::map; a vector-backed ordered_json would invalidate them. Creating both
    // arrays here also keeps the keys present when there is no popup.
    auto& jellies = j["jellies"] = nlohmann::json::array();
    auto& queue = j["queue"] = nlohmann::json::array();
    if (InGamePopup* play = mgm->ingamePopup.get()) {
        for (auto& r : play->listDropJellyClone)
            if (auto* om = r ? r->GetComponent<ObjectMerge>() : nullptr) {
                Vec3 p = r->position();
                jellies.push_back(
                    {{"level", om->level()}, {"x", p.x}, {"y", p.y}, {"resting", om->isMoveEnd}});
            }
        for (auto& r : play->listNextDropJelly)
            if (auto* om = r ? r->GetComponent<ObjectMerge>() : nullptr) queue.push_back(om->level());
        // Unlike the arrays, "held" is left out altogether when no jelly is waiting to be dropped.
        if (auto* held =
                play->m_goDropTargetJelly ? play->m_goDropTargetJelly->GetComponent<ObjectMerge>() : nullptr)
            j["held"] = held->level();
    }
    auto& panels = j["panels"] = nlohmann::json::array();
    if (auto* ui = MainGameUIManager::CheckInstance() ? MainGameUIManager::Instance() : nullptr)
        for (auto& p : ui->m_goListUI)
            if (p && p->activeSelf()) panels.push_back(p->name);
    return j;
}

// Climbs from the object to its root, putting each parent's name in front, so a button "BtnExit"
// under "InGame" ends in "InGame/BtnExit".
std::string PathOf(const SceneObject& o) {
    std::string path = o.name;
    for (const SceneObject* p = o.parent(); p; p = p->parent()) path = p->name + "/" + path;
    return path;
}

// The buttons and toggles that can be pressed now, with their rectangles in screen pixels (origin
// bottom left, as an input script's taps take them) and the point at their centre.
nlohmann::json Controls() {
    auto out = nlohmann::json::array();
    for (Selectable* s : FindObjectsOfType<Selectable>()) {
        auto* rect = s->gameObject()->GetComponent<RectTransform>();
        if (!s->isActiveAndEnabled() || !s->interactable || !rect) continue;
        // A hidden window's controls (a group that takes no touches) cannot be pressed.
        CanvasGroup::Effect group = CanvasGroup::EffectOn(*s->gameObject());
        if (!group.interactable || !group.blocksRaycasts) continue;
        // The tap point is the middle of this rectangle: x 100, y 200, width 80 and height 40 give
        // (140, 220).
        Rect r = rect->screenRect();
        out.push_back({{"path", PathOf(*s->gameObject())},
                       {"screenRect", {r.x, r.y, r.width, r.height}},
                       {"tap", {r.x + r.width / 2, r.y + r.height / 2}}});
    }
    // The developer panels' buttons of the last GUI pass, by their label.
    for (const GuiWidgets::Control& c : GuiWidgets::controls()) {
        // These entries carry "gui" where scene controls carry "path", which is how a reader tells
        // the two kinds apart.
        const Rect& r = c.screenRect;
        out.push_back({{"gui", c.text},
                       {"screenRect", {r.x, r.y, r.width, r.height}},
                       {"tap", {r.x + r.width / 2, r.y + r.height / 2}}});
    }
    return out;
}

}  // namespace

void RegisterGameReport() {
    Report::AddSection("game", Summary);
    Report::AddSection("controls", Controls);
}
