// Settles a box of K soft jellies, then measures one 60 Hz engine frame (ring upkeep, transform
// sync, the Box2D step, write-back and trigger dispatch) against a raw Box2D step of a copy of the
// same bodies. Usage: physics_bench [--k 20,40,60,80] [--pieces N] [--hz F] [--damping D]
// [--trigger T] [--position-iterations P] [--frames M] [--callgrind] (see bench/README.md).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/Callgrind.h"
#include "bench/physics/RawWorld.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/PhysicsInternal.h"
#include "tests/platform/physics/JellyPile.h"

using namespace platform;
using Stopwatch = std::chrono::steady_clock;

namespace {

// Settings shared by all rows of one run. Apart from the jelly counts and the frame count they
// shape the pile itself, so changing one changes the bodies that get timed.
struct Options {
    std::vector<int> ks{20, 40, 60, 80};
    int pieces = 8;
    float hz = 15, damping = 0.5f, trigger = 1.05f;
    // A negative value means the option was not given: Measure applies only values above zero and
    // otherwise leaves the sprite's own setting alone.
    float minSpoke = -1, minLink = -1, pieceRadius = -1;
    int frames = 240;
    int positionIterations = 0;  // 0: the world's default
    bool callgrind = false;
};

// Walks the arguments once, left to right, so a repeated option takes its last value. An unknown
// option ends the process with status 2.
Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument and moves i past it. At the end of the line it gives an
        // empty string, which atoi and strtof turn into 0.
        auto next = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (a == "--k") {
            o.ks.clear();
            std::string list = next();
            // atoi stops at the comma and find moves p just past it: for "20,40" p goes 0, 3, then
            // the list's size, giving 20 and 40. An empty list leaves no counts, so the table has
            // no rows.
            for (size_t p = 0; p < list.size();) {
                o.ks.push_back(std::atoi(list.c_str() + p));
                p = list.find(',', p);
                p = p == std::string::npos ? list.size() : p + 1;
            }
        } else if (a == "--pieces") {
            o.pieces = std::atoi(next().c_str());
        } else if (a == "--hz") {
            o.hz = std::strtof(next().c_str(), nullptr);
        } else if (a == "--damping") {
            o.damping = std::strtof(next().c_str(), nullptr);
        } else if (a == "--trigger") {
            o.trigger = std::strtof(next().c_str(), nullptr);
        } else if (a == "--min-spoke") {
            o.minSpoke = std::strtof(next().c_str(), nullptr);
        } else if (a == "--min-link") {
            o.minLink = std::strtof(next().c_str(), nullptr);
        } else if (a == "--piece-radius") {
            o.pieceRadius = std::strtof(next().c_str(), nullptr);
        } else if (a == "--position-iterations") {
            o.positionIterations = std::atoi(next().c_str());
        } else if (a == "--frames") {
            o.frames = std::atoi(next().c_str());
        } else if (a == "--callgrind") {
            if (!JB_HAVE_CALLGRIND) {
                std::fprintf(stderr, "built without valgrind's headers (apt-get install valgrind)\n");
                std::exit(2);
            }
            o.callgrind = true;
            // One box keeps each profile to a single K. This overwrites a --k given earlier, while
            // a --k given later replaces it.
            o.ks = {60};
        } else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            std::exit(2);
        }
    }
    return o;
}

// Takes a copy, so sorting leaves the caller's samples in order. v must not be empty. An even
// count gives the upper middle value: of 12 blocks, the seventh smallest.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One table line. stepMs is a part of frameMs, while rawMs comes from the separate copy; all three
// stay 0 under callgrind. An empty fault means the rings passed the check.
struct Row {
    int k = 0;
    size_t bodies = 0, fixtures = 0, joints = 0, pairs = 0, contacts = 0, copyContacts = 0;
    double frameMs = 0, stepMs = 0, rawMs = 0;
    float minArea = 0, meanArea = 0;
    std::string fault;
};

// Builds a fresh engine and pile for each K, so no row inherits bodies from the one before.
Row Measure(int k, const Options& o) {
    Engine engine(std::make_unique<ManualClock>());
    SceneLoader::Register("Bench", [](Scene&) {});
    Scene& scene = *SceneLoader::LoadImmediate("Bench");
    // Set before the pile exists, so settling runs with this count too, not just the timed frames.
    if (o.positionIterations > 0) scene.System<PhysicsWorld>().positionIterations = o.positionIterations;
    testing_support::JellyPileOptions po;
    po.count = k;
    po.configure = [&](SoftBodySprite& s) {
        s.pieceCount = o.pieces;
        s.frequency = o.hz;
        s.dampingRatio = o.damping;
        s.triggerRadius = o.trigger;
        if (o.minSpoke > 0) s.minSpoke = o.minSpoke;
        if (o.minLink > 0) s.minLink = o.minLink;
        if (o.pieceRadius > 0) s.pieceRadius = o.pieceRadius;
    };
    testing_support::JellyPile pile(scene, po);
    for (int i = 0; i < 60 * 8; ++i) engine.RunFrame();  // settle

    physics_detail::WorldImpl& impl = scene.System<PhysicsWorld>().impl();
    b2World& world = impl.world;
    // Cloned only after settling, so both worlds start from the same resting pile. From here on
    // they step independently.
    std::unique_ptr<b2World> raw = CloneWorld(impl);
    for (int i = 0; i < 10; ++i) raw->Step(1.f / 60, 8, 3);  // its contacts come back

    Row r;
    r.k = k;
    r.bodies = world.GetBodyCount();
    r.joints = raw->GetJointCount();
    // Box2D keeps a body count but no fixture count for the world, so the fixtures are counted
    // through each body's list.
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++r.fixtures;

    if (o.callgrind) {
        CALLGRIND_START_INSTRUMENTATION;
        // Clears the counters so that building and settling stay out of the profile. Each dump
        // resets them as well, which keeps the engine frames and the raw steps apart.
        CALLGRIND_ZERO_STATS;
        for (int i = 0; i < o.frames; ++i) engine.RunFrame();
        CALLGRIND_DUMP_STATS_AT("engine frames");
        for (int i = 0; i < o.frames; ++i) raw->Step(1.f / 60, 8, 3);
        CALLGRIND_DUMP_STATS_AT("raw steps");
        CALLGRIND_STOP_INSTRUMENTATION;
    } else {
        // The step inside each frame is timed by Box2D itself: the same bodies in the same state.
        // Blocks of the copied world interleave with blocks of frames, so both see the same machine.
        std::vector<double> frame, step, copy;
        const int block = 20;
        // Whole blocks only, so the frame count rounds up: 240 frames make 12 blocks, 250 make 13,
        // or 260 frames.
        for (int done = 0; done < o.frames; done += block) {
            double frameSum = 0, stepSum = 0;
            for (int i = 0; i < block; ++i) {
                auto t0 = Stopwatch::now();
                engine.RunFrame();
                frameSum += std::chrono::duration<double, std::milli>(Stopwatch::now() - t0).count();
                stepSum += impl.stepMs;
            }
            auto t1 = Stopwatch::now();
            // The copy takes 8 velocity and 3 position iterations whatever --position-iterations
            // says; that option reaches only the engine's world.
            for (int i = 0; i < block; ++i) raw->Step(1.f / 60, 8, 3);
            copy.push_back(std::chrono::duration<double, std::milli>(Stopwatch::now() - t1).count() / block);
            frame.push_back(frameSum / block);
            step.push_back(stepSum / block);
        }
        r.frameMs = Median(frame);
        r.stepMs = Median(step);
        r.rawMs = Median(copy);
    }
    // Read after the measured frames, so these figures and the ring check describe the pile as the
    // run left it, not as it settled.
    r.pairs = scene.System<PhysicsWorld>().triggerPairCount();
    r.contacts = impl.ContactCount();
    r.copyContacts = raw->GetContactCount();
    r.minArea = pile.MinAreaRatio();
    r.meanArea = pile.MeanAreaRatio();
    r.fault = pile.Check(0.7f);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    Options o = Parse(argc, argv);
    // The temporary string from to_string lives until printf returns, so its c_str() stays valid
    // for the call.
    std::printf(
        "rings of %d at %.1f Hz, damping %.2f, piece triggers %.2f, position iterations %s; %d frames after "
        "8 s "
        "of settling\n",
        o.pieces, o.hz, o.damping, o.trigger,
        o.positionIterations > 0 ? std::to_string(o.positionIterations).c_str() : "as the world's", o.frames);
    // The widths here match the row format below, so change both together.
    std::printf("%4s %6s %8s %6s %8s %5s %8s %7s %5s | %8s %7s %5s | %5s %6s  %s\n", "K", "bodies",
                "fixtures", "joints", "contacts", "pairs", "frame ms", "step ms", "ratio", "contacts",
                "copy ms", "ratio", "min A", "mean A", "rings");
    for (int k : o.ks) {
        Row r = Measure(k, o);
        // The first ratio sets the frame against the step inside it, the second against the copy's
        // step: a 1.2 ms frame with a 1.0 ms step shows 1.20. Without times, as under callgrind,
        // both print 0.00. A ring fault shows only in the last column and leaves the exit status
        // at 0.
        std::printf("%4d %6zu %8zu %6zu %8zu %5zu %8.3f %7.3f %5.2f | %8zu %7.3f %5.2f | %5.2f %6.2f  %s\n",
                    r.k, r.bodies, r.fixtures, r.joints, r.contacts, r.pairs, r.frameMs, r.stepMs,
                    r.stepMs > 0 ? r.frameMs / r.stepMs : 0.0, r.copyContacts, r.rawMs,
                    r.rawMs > 0 ? r.frameMs / r.rawMs : 0.0, r.minArea, r.meanArea,
                    r.fault.empty() ? "intact" : r.fault.c_str());
    }
    return 0;
}
