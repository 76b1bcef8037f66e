// Headless simulation speed and memory of a long scripted game (Classic unless --mode says
// otherwise): the real play scene on the manual clock with the autoplayer of `jellybox --autoplay
// MODE` (it drops a jelly at a seeded place whenever one is held and moves on from results),
// nothing drawn, as the headless runner does. One row per game minute: game seconds per wall-clock second,
// the resident set at the minute's end, and what the box held. With --seeds, one row per seed's whole game
// instead, and their median: games of other seeds pile up differently, and so run at other speeds. Prints one
// table. With --audit, every frame is also checked for jellies out of the box, inside out, pressed
// through each other or thrown too fast (the first faults are printed, and the run fails on any).
// Usage: session_bench [--mode classic|timeattack|infinite] [--minutes M] [--seed N | --seeds A,B,...]
//                      [--audit]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "bench/game/BenchSupport.h"
#include "game/play/InGamePopup.h"
#include "game/play/MainGameManager.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Display.h"
#include "tests/support/game/GameScene.h"
#include "tests/support/game/PileAudit.h"

using namespace platform;

namespace {

double ResidentMb() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double ProcessCpuMs() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

int JelliesInBox(InGamePopup& play) {
    int n = 0;
    for (auto& r : play.listDropJellyClone) n += r ? 1 : 0;
    return n;
}

struct Game {
    double wall = 0, cpu = 0;  // seconds
    int most = 0, stage = 0, ended = 0;
    int faults = 0;
    float worstArea = 0, topSpeed = 0, deepestDent = 0;  // of the audit
    int insideOut = 0, pressed = 0;
};

// Frames and their wall time by the number of jellies in the box, in tens (0-9, 10-19, ...).
struct ByPile {
    std::vector<int> frames;
    std::vector<double> ms;
    void Add(int jellies, double frameMs) {
        size_t bucket = static_cast<size_t>(jellies / 10);
        if (bucket >= frames.size()) {
            frames.resize(bucket + 1);
            ms.resize(bucket + 1);
        }
        ++frames[bucket];
        ms[bucket] += frameMs;
    }
};

void PrintAudit(const Game& g) {
    std::printf(
        "%d faults, worst ring area %.2f, fastest piece %.1f units/s, deepest dent %.2f, frames inside out "
        "%d, "
        "pressed through %d",
        g.faults, g.worstArea, g.topSpeed, g.deepestDent, g.insideOut, g.pressed);
}

// Plays `minutes` of one seed's game; with perMinute, prints a row after every game minute.
bool Play(AutoPlayer::Mode mode, unsigned seed, int minutes, bool perMinute, bool audit, Game& out,
          ByPile& pile) {
    // The display opens after the scene's first frame, which would otherwise be drawn: the
    // headless runner draws none.
    testing_support::GameScene game(seed);
    Engine& engine = game.h().engine();
    engine.SetRenderEnabled(false);
    if (!bench::OpenDisplay("session_bench")) return false;
    AutoPlayer player(mode);
    testing_support::PileAudit auditor(game.play());
    engine.SetEventPump([&] {
        Input::BeginFrame();
        player.Pump();
    });
    for (int m = 1; m <= minutes; ++m) {
        double w0 = bench::WallMs(), c0 = ProcessCpuMs();
        int most = 0;
        for (int f = 0; f < 3600; ++f) {
            int jellies = JelliesInBox(game.play());
            double t0 = bench::WallMs();
            engine.RunFrame();
            pile.Add(jellies, bench::WallMs() - t0);
            most = std::max(most, jellies);
            if (audit) auditor.Check((m - 1) * 3600 + f);
        }
        double wall = (bench::WallMs() - w0) / 1e3, cpu = (ProcessCpuMs() - c0) / 1e3;
        out.wall += wall;
        out.cpu += cpu;
        out.most = std::max(out.most, most);
        out.stage = game.mgm().m_gamelevel;
        out.ended = player.gamesEnded();
        if (perMinute) {
            std::printf("%6d %8.2f %8.2f %12.0f %11.0f %8.1f %12d %6d %6d\n", m, wall, cpu, 60 / wall,
                        60 / cpu, ResidentMb(), most, out.stage, out.ended);
            std::fflush(stdout);
        }
    }
    Display::Close();
    out.faults = auditor.faults();
    out.worstArea = auditor.worstArea();
    out.topSpeed = auditor.topSpeed();
    out.deepestDent = auditor.deepestDent();
    out.insideOut = auditor.insideOutFrames();
    out.pressed = auditor.pressedFrames();
    for (const std::string& f : auditor.firstFaults()) std::printf("  seed %u, %s\n", seed, f.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int minutes = 10;
    std::vector<int> seeds{7};
    bool bySeed = false, audit = false;
    std::string modeName = "classic";
    std::optional<AutoPlayer::Mode> mode = AutoPlayer::Mode::Classic;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--mode" && i + 1 < argc) {
            modeName = argv[++i];
            mode = AutoPlayer::ParseMode(modeName);
            if (!mode) {
                std::fprintf(stderr, "unknown mode %s (classic, timeattack or infinite)\n", modeName.c_str());
                return 2;
            }
        } else if (a == "--minutes" && i + 1 < argc) {
            minutes = std::atoi(argv[++i]);
        } else if (a == "--seed" && i + 1 < argc) {
            seeds = {std::atoi(argv[++i])};
        } else if (a == "--seeds" && i + 1 < argc) {
            seeds = bench::ParseList(argv[++i]);
            bySeed = true;
        } else if (a == "--audit") {
            audit = true;
        } else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return 2;
        }
    }
    if (minutes < 1 || seeds.empty()) {
        std::fprintf(stderr, "session_bench: nothing to play\n");
        return 2;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    double startMb = ResidentMb();
    if (!bySeed) {
        std::printf(
            "scripted %s game, seed %d, headless (nothing drawn); resident %.1f MB before the scene\n",
            modeName.c_str(), seeds[0], startMb);
        std::printf("%6s %8s %8s %12s %11s %8s %12s %6s %6s\n", "minute", "wall s", "CPU s", "game s/wall s",
                    "game s/CPU s", "RSS MB", "jellies max", "stage", "games");
        Game g;
        ByPile pile;
        if (!Play(*mode, static_cast<unsigned>(seeds[0]), minutes, true, audit, g, pile)) return 1;
        rusage usage;
        getrusage(RUSAGE_SELF, &usage);
        std::printf("whole game: %.0f game s per wall s; peak resident %.1f MB\n", minutes * 60 / g.wall,
                    static_cast<double>(usage.ru_maxrss) / 1024.0);
        if (audit) {
            std::printf("audit: ");
            PrintAudit(g);
            std::printf("\n");
        }
        return g.faults > 0 ? 3 : 0;
    }
    std::printf("scripted %s games of %d minutes, headless (nothing drawn), one per seed\n", modeName.c_str(),
                minutes);
    std::printf("%6s %8s %12s %11s %12s %6s %6s\n", "seed", "wall s", "game s/wall s", "game s/CPU s",
                "jellies max", "stage", "games");
    std::vector<double> speeds, cpuSpeeds;
    ByPile pile;
    int faults = 0;
    for (int seed : seeds) {
        Game g;
        if (!Play(*mode, static_cast<unsigned>(seed), minutes, false, audit, g, pile)) return 1;
        speeds.push_back(minutes * 60 / g.wall);
        cpuSpeeds.push_back(minutes * 60 / g.cpu);
        std::printf("%6d %8.2f %12.0f %11.0f %12d %6d %6d", seed, g.wall, speeds.back(), minutes * 60 / g.cpu,
                    g.most, g.stage, g.ended);
        if (audit) {
            std::printf("   audit: ");
            PrintAudit(g);
        }
        std::printf("\n");
        std::fflush(stdout);
        faults += g.faults;
    }
    std::vector<double> sorted = speeds;
    std::sort(sorted.begin(), sorted.end());
    std::printf("median %.0f game s per wall s; slowest %.0f, fastest %.0f; median %.0f game s per CPU s\n",
                bench::Median(speeds), sorted.front(), sorted.back(), bench::Median(cpuSpeeds));
    std::printf("\nby jellies in the box, all games (frame time, the frame loop alone):\n%8s %8s %8s %13s\n",
                "jellies", "frames", "ms", "game s/wall s");
    for (size_t b = 0; b < pile.frames.size(); ++b)
        if (pile.frames[b] > 0)
            std::printf("%3zu-%-4zu %8d %8.3f %13.0f\n", b * 10, b * 10 + 9, pile.frames[b],
                        pile.ms[b] / pile.frames[b], 1000.0 / 60 / (pile.ms[b] / pile.frames[b]));
    return faults > 0 ? 3 : 0;
}
