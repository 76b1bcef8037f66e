// Frame cost of the real play scene with K resting jellies: one 60 Hz frame on the manual clock
// (the Box2D step, contact dispatch, and every behaviour, routine and delayed call of the game;
// nothing drawn) against a raw Box2D step of a copy of the same bodies. Prints one table.
// Usage: game_frame_bench [--k 20,40,60] [--frames N] [--position-iterations P]
// [--callgrind] (see bench/README.md).
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/Callgrind.h"
#include "bench/game/BenchSupport.h"
#include "bench/game/GameBox.h"
#include "bench/physics/RawWorld.h"
#include "game/play/InGamePopup.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/PhysicsInternal.h"

using namespace platform;

namespace {

struct Options {
    std::vector<int> ks{20, 40, 60};
    int frames = 600;
    bool callgrind = false;
    int positionIterations = 0;  // 0: the world's default; set once the box is full
};

Options Parse(int argc, char** argv) {
    Options o;
    bool listed = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (a == "--k") {
            o.ks = bench::ParseList(next());
            listed = true;
        } else if (a == "--frames") {
            o.frames = std::atoi(next().c_str());
        } else if (a == "--position-iterations") {
            o.positionIterations = std::atoi(next().c_str());
        } else if (a == "--callgrind") {
            if (!JB_HAVE_CALLGRIND) {
                std::fprintf(stderr, "built without valgrind's headers (apt-get install valgrind)\n");
                std::exit(2);
            }
            o.callgrind = true;
        } else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            std::exit(2);
        }
    }
    if (o.callgrind && !listed) o.ks = {60};
    return o;
}

struct Row {
    int k = 0, jellies = 0, dropped = 0;
    size_t bodies = 0, contacts = 0, copyContacts = 0;
    double frameMs = 0, stepMs = 0, rawMs = 0;
};

physics_detail::WorldImpl& WorldOf(GameBox& box) {
    return box.game().play().gameObject()->scene()->System<PhysicsWorld>().impl();
}

// A copy of the box's bodies whose contacts have come back.
std::unique_ptr<b2World> Copy(physics_detail::WorldImpl& impl) {
    std::unique_ptr<b2World> raw = CloneWorld(impl);
    for (int i = 0; i < 10; ++i) raw->Step(1.f / 60, 8, 3);
    return raw;
}

Row Measure(int k, const Options& o) {
    // A box that merged past K while settling is built again from another seed.
    std::unique_ptr<GameBox> built;
    for (unsigned seed = 7; seed < 10 && (!built || built->jellies() != k); ++seed) {
        built.reset();
        built = std::make_unique<GameBox>(k, seed);
    }
    GameBox& box = *built;
    Engine& engine = box.game().h().engine();
    engine.SetRenderEnabled(false);
    if (o.positionIterations > 0)
        box.game().play().gameObject()->scene()->System<PhysicsWorld>().positionIterations =
            o.positionIterations;
    physics_detail::WorldImpl& impl = WorldOf(box);
    b2World& world = impl.world;
    std::unique_ptr<b2World> raw = Copy(impl);
    Row r;
    r.k = k;
    r.jellies = box.jellies();
    r.bodies = world.GetBodyCount();
    if (o.callgrind) {
        CALLGRIND_START_INSTRUMENTATION;
        CALLGRIND_ZERO_STATS;
        for (int i = 0; i < o.frames; ++i) engine.RunFrame();
        CALLGRIND_DUMP_STATS_AT("game frames");
        for (int i = 0; i < o.frames; ++i) raw->Step(1.f / 60, 8, 3);
        CALLGRIND_DUMP_STATS_AT("raw steps");
        CALLGRIND_STOP_INSTRUMENTATION;
        r.dropped = r.jellies - box.jellies();
    } else {
        // The step inside each frame is timed by Box2D itself. Blocks of the copied world interleave
        // with blocks of frames, so both see the same machine. A block in which a merge starts is
        // not a resting box: it is dropped, and the box is topped up (and copied again) before the
        // next one.
        std::vector<double> frame, step, copy;
        const int block = 20;
        for (int tries = 0; static_cast<int>(frame.size()) * block < o.frames && tries < 4 * o.frames / block;
             ++tries) {
            if (box.jellies() != k) {
                if (!box.TopUp()) break;
                raw = Copy(impl);
            }
            double frameSum = 0, stepSum = 0;
            for (int i = 0; i < block; ++i) {
                double t0 = bench::WallMs();
                engine.RunFrame();
                frameSum += bench::WallMs() - t0;
                stepSum += impl.stepMs;
            }
            double t1 = bench::WallMs();
            for (int i = 0; i < block; ++i) raw->Step(1.f / 60, 8, 3);
            double rawSum = bench::WallMs() - t1;
            if (box.jellies() != k) {
                ++r.dropped;
                continue;
            }
            frame.push_back(frameSum / block);
            step.push_back(stepSum / block);
            copy.push_back(rawSum / block);
        }
        r.frameMs = bench::Median(frame);
        r.stepMs = bench::Median(step);
        r.rawMs = bench::Median(copy);
    }
    r.contacts = impl.ContactCount();
    r.copyContacts = raw->GetContactCount();
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    Options o = Parse(argc, argv);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::printf(
        "MainGame, Infinite mode, K resting jellies; %d frames, wall time on the pinned core, medians of "
        "20-frame blocks%s\n",
        o.frames,
        o.positionIterations > 0 ? ("; position iterations " + std::to_string(o.positionIterations)).c_str()
                                 : "");
    std::printf("%4s %7s %6s %8s | %8s %7s %8s | %8s %7s %11s | %s\n", "K", "jellies", "bodies", "contacts",
                "frame ms", "step ms", "other ms", "contacts", "raw ms", "frame / raw", "merges");
    for (int k : o.ks) {
        Row r = Measure(k, o);
        std::printf("%4d %7d %6zu %8zu | %8.3f %7.3f %8.3f | %8zu %7.3f %11.2f | %d%s\n", r.k, r.jellies,
                    r.bodies, r.contacts, r.frameMs, r.stepMs, r.frameMs - r.stepMs, r.copyContacts, r.rawMs,
                    r.rawMs > 0 ? r.frameMs / r.rawMs : 0.0, r.dropped,
                    r.jellies == r.k ? "" : "  (the box holds no more)");
        std::fflush(stdout);
    }
    return 0;
}
