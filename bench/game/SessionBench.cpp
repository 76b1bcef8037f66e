// Headless simulation speed and memory of a long scripted Classic game: the real play scene on the
// manual clock with the autoplayer of `jellybox --autoplay classic` (it drops a jelly at a seeded
// place whenever one is held and moves on from results), nothing drawn, as the headless runner
// does. One row per game minute: game seconds per wall-clock second, the resident set at the
// minute's end, and what the box held. Prints one table.
// Usage: session_bench [--minutes M] [--seed N]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/AutoPlayer.h"
#include "bench/game/BenchSupport.h"
#include "game/InGamePopup.h"
#include "game/MainGameManager.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Display.h"
#include "tests/support/GameScene.h"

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

}  // namespace

int main(int argc, char** argv) {
    int minutes = 10;
    unsigned seed = 7;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--minutes" && i + 1 < argc) {
            minutes = std::atoi(argv[++i]);
        } else if (a == "--seed" && i + 1 < argc) {
            seed = static_cast<unsigned>(std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return 2;
        }
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    double startMb = ResidentMb();
    {
        // The display opens after the scene's first frame, which would otherwise be drawn: the
        // headless runner draws none.
        testing_support::GameScene game(seed);
        Engine& engine = game.h().engine();
        engine.SetRenderEnabled(false);
        if (!bench::OpenDisplay("session_bench")) return 1;
        AutoPlayer player(AutoPlayer::Mode::Classic);
        engine.SetEventPump([&] {
            Input::BeginFrame();
            player.Pump();
        });
        std::printf(
            "scripted Classic game, seed %u, headless (nothing drawn); resident %.1f MB before the scene\n",
            seed, startMb);
        std::printf("%6s %8s %8s %12s %11s %8s %12s %6s %6s\n", "minute", "wall s", "CPU s", "game s/wall s",
                    "game s/CPU s", "RSS MB", "jellies max", "stage", "games");
        double wallTotal = 0;
        for (int m = 1; m <= minutes; ++m) {
            double w0 = bench::WallMs(), c0 = ProcessCpuMs();
            int most = 0;
            for (int f = 0; f < 3600; ++f) {
                engine.RunFrame();
                most = std::max(most, JelliesInBox(game.play()));
            }
            double wall = (bench::WallMs() - w0) / 1e3, cpu = (ProcessCpuMs() - c0) / 1e3;
            wallTotal += wall;
            std::printf("%6d %8.2f %8.2f %12.0f %11.0f %8.1f %12d %6d %6d\n", m, wall, cpu, 60 / wall,
                        60 / cpu, ResidentMb(), most, game.mgm().m_gamelevel, player.gamesEnded());
            std::fflush(stdout);
        }
        rusage usage;
        getrusage(RUSAGE_SELF, &usage);
        std::printf("whole game: %.0f game s per wall s; peak resident %.1f MB\n", minutes * 60 / wallTotal,
                    static_cast<double>(usage.ru_maxrss) / 1024.0);
    }
    Display::Close();
    return 0;
}
