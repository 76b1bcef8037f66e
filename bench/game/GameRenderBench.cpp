// Software-rendered frame time of the real play screen at 750 x 1334: the box of K resting jellies
// under the HUD panel, as the headless and CI path draws it (SDL's software renderer). Times are CPU
// time of the thread from the clear to the present, split into the world pass (backgrounds, box,
// jellies) and the interface pass (HUD). Prints one table.
// Usage: game_render_bench [--k 20,40,60] [--frames N] [--screenshot FILE]
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/game/BenchSupport.h"
#include "bench/game/GameBox.h"
#include "platform/core/Engine.h"
#include "platform/render/Display.h"
#include "platform/render/WorldRenderPass.h"
#include "platform/ui/UIRenderPass.h"
#include "platform/window/SdlContext.h"

using namespace platform;

namespace {

struct Row {
    int k = 0, jellies = 0;
    double worldMs = 0, uiMs = 0, totalMs = 0, p95Ms = 0;
};

Row Measure(int k, int frames, const std::string& screenshot) {
    // Every box has an engine of its own, whose end closes the display.
    if (!bench::OpenDisplay("game_render_bench")) std::exit(1);
    GameBox box(k);
    Engine& engine = box.game().h().engine();
    double start = 0, worldEnd = 0, uiEnd = 0, end = 0;
    engine.AddRenderPass(-2000, [&] { start = bench::ThreadMs(); });
    engine.AddRenderPass(-1000, [] { Display::Clear(0.96f, 0.93f, 0.98f); });
    engine.AddRenderPass((WorldRenderPass::kOrder + UIRenderPass::kOrder) / 2,
                         [&] { worldEnd = bench::ThreadMs(); });
    engine.AddRenderPass(UIRenderPass::kOrder + 1, [&] { uiEnd = bench::ThreadMs(); });
    engine.AddRenderPass(1000, [] { Display::Present(); });
    engine.AddRenderPass(2000, [&] { end = bench::ThreadMs(); });
    engine.SetRenderEnabled(true);
    for (int i = 0; i < 30; ++i) engine.RunFrame();  // images decoded and uploaded
    std::vector<double> world, ui, total;
    for (int i = 0; i < frames; ++i) {
        engine.RunFrame();
        world.push_back(worldEnd - start);
        ui.push_back(uiEnd - worldEnd);
        total.push_back(end - start);
    }
    if (!screenshot.empty()) {
        Display::RequestScreenshot(screenshot);
        engine.RunFrame();
    }
    Row r;
    r.k = k;
    r.jellies = box.jellies();
    r.worldMs = bench::Median(world);
    r.uiMs = bench::Median(ui);
    r.totalMs = bench::Median(total);
    std::sort(total.begin(), total.end());
    r.p95Ms = total[total.size() * 95 / 100];
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> ks{20, 40, 60};
    int frames = 300;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--k" && i + 1 < argc) {
            ks = bench::ParseList(argv[++i]);
        } else if (a == "--frames" && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else if (a == "--screenshot" && i + 1 < argc) {
            screenshot = argv[++i];  // of the last box
        } else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return 2;
        }
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!bench::OpenDisplay("game_render_bench")) return 1;
    SDL_RendererInfo info;
    SDL_GetRendererInfo(sdl::renderer(), &info);
    std::printf("MainGame play screen, renderer %s, %d x %d, %d frames; thread CPU time, medians\n",
                info.name, Display::outputWidth(), Display::outputHeight(), frames);
    std::printf("%4s %7s %9s %9s %9s %9s\n", "K", "jellies", "world ms", "HUD ms", "frame ms", "95th %");
    for (int k : ks) {
        Row r = Measure(k, frames, k == ks.back() ? screenshot : std::string());
        std::printf("%4d %7d %9.2f %9.2f %9.2f %9.2f\n", r.k, r.jellies, r.worldMs, r.uiMs, r.totalMs,
                    r.p95Ms);
        std::fflush(stdout);
    }
    return 0;
}
