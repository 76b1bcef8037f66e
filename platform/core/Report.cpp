/*
 * Builds a JSON snapshot of the running state and writes it to a file. Build takes the frame, time
 * and scene tree from the engine if there is one, then calls each registered section for its part.
 * The sections sit in one static map and run at build time, so whatever they capture must still be
 * alive then, or be taken out with RemoveSection first.
 */
#include "platform/core/Report.h"

#include <fstream>
#include <map>

#include "platform/core/Engine.h"
#include "platform/core/RunState.h"
#include "platform/core/Scene.h"

namespace platform {
namespace {

std::map<std::string, Report::Section>& sections() {
    static std::map<std::string, Report::Section> s;
    [[maybe_unused]] static const bool reset = ResetWhenEngineEnds([] { sections().clear(); });
    return s;
}

// Recurses through the children; the tag and children keys appear only when there is something to
// show.
nlohmann::json Describe(const SceneObject& o) {
    Vec3 p = o.position();
    nlohmann::json j = {{"name", o.name}, {"active", o.activeSelf()}, {"position", {p.x, p.y, p.z}}};
    if (o.tag != "Untagged") j["tag"] = o.tag;
    if (o.childCount()) {
        auto& kids = j["children"] = nlohmann::json::array();
        for (size_t i = 0; i < o.childCount(); ++i) kids.push_back(Describe(*o.GetChild(i)));
    }
    return j;
}

}  // namespace

void Report::AddSection(const std::string& name, Section section) { sections()[name] = std::move(section); }
void Report::RemoveSection(const std::string& name) { sections().erase(name); }

nlohmann::json Report::Build() {
    nlohmann::json j;
    if (Engine::Exists()) {
        Engine& e = Engine::Get();
        j["frame"] = e.frameCount();
        j["time"] = e.time();
        auto& scenes = j["scenes"] = nlohmann::json::array();
        for (Scene* s : e.scenes()) {
            nlohmann::json sj = {{"name", s->name()}, {"objects", nlohmann::json::array()}};
            for (SceneObject* r : s->roots()) sj["objects"].push_back(Describe(*r));
            scenes.push_back(sj);
        }
    }
    // Runs last, so a section named "frame" would replace the engine's value.
    for (auto& [name, section] : sections()) j[name] = section();
    return j;
}

Result<> Report::Write(const std::string& path) {
    std::ofstream out(path);
    if (!out) return Failure{"cannot write report " + path};
    // Stored strings need not be UTF-8; the report shows them with the bad bytes replaced.
    out << Build().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    // Closing flushes the buffer, so a write that fails late, as on a full disk, shows in the
    // check below.
    out.close();
    if (!out) return Failure{"cannot write report " + path};
    return {};
}

}  // namespace platform
