// 1,000 copies of a small template (four objects, each with a behaviour that updates) given back
// and taken anew every frame, so each frame updates 1,000 live copies: through a spawn pool,
// against destroying and instantiating them. Each row runs the real frame loop on the manual clock; the time
// is the CPU time of the thread per frame, over 300 frames after 30 warm-up frames. Prints one table.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "framework/util/HCPoolManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"

using namespace platform;

namespace {

constexpr int kCopies = 1000;
constexpr int kWarmup = 30;
constexpr int kFrames = 300;

// Something a real copy carries: a behaviour with per-frame hooks.
class Spinner : public Behaviour {
    JB_COMPONENT(Spinner)
public:
    float speed = 90;
    void Update() override { owner().localEulerAngles.z += speed / 60; }
};

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Row {
    const char* name;
    double mean = 0, median = 0, p95 = 0;
};

Row Measure(const char* name, const std::function<void()>& frame, Engine& engine) {
    std::vector<double> ms;
    for (int i = 0; i < kWarmup + kFrames; ++i) {
        double start = ThreadSeconds();
        frame();
        engine.RunFrame();
        if (i >= kWarmup) ms.push_back((ThreadSeconds() - start) * 1000);
    }
    Row r{name};
    for (double m : ms) r.mean += m / static_cast<double>(ms.size());
    std::sort(ms.begin(), ms.end());
    r.median = ms[ms.size() / 2];
    r.p95 = ms[ms.size() * 95 / 100];
    return r;
}

}  // namespace

int main() {
    auto engine = std::make_unique<Engine>(std::make_unique<ManualClock>());
    SceneLoader::Register("Bench", [](Scene&) {});
    Scene* scene = SceneLoader::LoadImmediate("Bench");

    std::unique_ptr<SceneObject> prefab = SceneObject::CreateTemplate("Shot");
    prefab->AddComponent<Spinner>();
    for (const char* part : {"Body", "Trail", "Glow"}) prefab->CreateChild(part)->AddComponent<Spinner>();

    std::vector<SceneObject*> live;
    live.reserve(kCopies);
    Row made = Measure(
        "instantiate and destroy",
        [&] {
            for (SceneObject* o : live) Destroy(o);
            live.clear();
            for (int i = 0; i < kCopies; ++i) live.push_back(Instantiate(*prefab, *scene));
        },
        *engine);
    for (SceneObject* o : live) Destroy(o);
    live.clear();

    HALCY::Common::HCSpawnPool* pool = HALCY::Common::HCPoolManager::Instance()->Create("Shots");
    Row pooled = Measure(
        "spawn and despawn from a pool",
        [&] {
            for (SceneObject* o : live) pool->Despawn(o);
            live.clear();
            for (int i = 0; i < kCopies; ++i) live.push_back(pool->Spawn(prefab.get()));
        },
        *engine);

    std::printf("| %-35s | mean ms | median | 95th %% | ratio |\n",
                (std::to_string(kCopies) + " copies a frame").c_str());
    std::printf("|-------------------------------------|--------:|-------:|-------:|------:|\n");
    for (const Row& r : {made, pooled})
        std::printf("| %-35s | %7.3f | %6.3f | %6.3f | %5.2f |\n", r.name, r.mean, r.median, r.p95,
                    r.mean / made.mean);
    engine.reset();
    return 0;
}
