// Render time of the software renderer at the design size: an opaque backdrop and a settled box
// of 60 soft jellies drawn as rim meshes, then 30 blended interface quads tiling the whole
// screen, against the same box drawn as plain sprite quads. The time runs from the clear to the
// present (physics excluded), in CPU time of the thread. Prints one table.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Body2D.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SoftBodySprite.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Draw.h"
#include "platform/render/SoftBodyRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/window/SdlContext.h"

using namespace platform;

namespace {

constexpr int kJellies = 60;
constexpr int kQuads = 30;
constexpr int kFrames = 300;

std::shared_ptr<const Sprite> SpriteOf(SDL_Surface* s, const char* name) {
    auto texture = Texture::FromSurface(s, name);
    SDL_FreeSurface(s);
    return std::make_shared<const Sprite>(texture,
                                          Rect{0, 0, float(texture->width()), float(texture->height())});
}

// A round, shaded jelly picture of 300 x 300 pixels (two world units), opaque inside.
std::shared_ptr<const Sprite> JellySprite() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 300, 300, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) {
            float dx = (x - 150) / 150.f, dy = (y - 150) / 150.f, d = std::sqrt(dx * dx + dy * dy);
            Uint8 a = d < 0.97f ? 255 : d < 1 ? static_cast<Uint8>((1 - d) / 0.03f * 255) : 0;
            Uint8 shade = static_cast<Uint8>(160 + 90 * (1 - d) * (dy < 0 ? 1 : 0.6f));
            px[y * (s->pitch / 4) + x] = (Uint32(a) << 24) | (Uint32(shade) << 16) | (Uint32(90) << 8) | 120;
        }
    return SpriteOf(s, "bench jelly");
}

// An interface panel: translucent fill with rounded, clear corners.
std::shared_ptr<const Sprite> PanelSprite() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            float dx = std::max(0.f, std::abs(x - 63.5f) - 48), dy = std::max(0.f, std::abs(y - 63.5f) - 48);
            Uint32 a = dx * dx + dy * dy < 256 ? 200 : 0;
            px[y * (s->pitch / 4) + x] = (a << 24) | 0xfff0e0;
        }
    return SpriteOf(s, "bench panel");
}

// The play field's backdrop: opaque, design-sized.
std::shared_ptr<const Sprite> BackdropSprite() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 750, 1334, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < 1334; ++y)
        for (int x = 0; x < 750; ++x)
            px[y * (s->pitch / 4) + x] = 0xff000000u | (Uint32(200 + y % 40) << 16) | 0xd0e0;
    return SpriteOf(s, "bench backdrop");
}

// CPU time of this thread: a busy machine preempting the benchmark does not count against it.
double ThreadMs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Timing {
    double meanMs, medianMs, p95Ms;
};

// The headless display at the design size; the program stops when it cannot open.
void OpenDisplay() {
    DisplayOptions options;
    options.headless = true;
    options.width = 750;
    options.height = 1334;
    if (Result<> opened = Display::Open(options); !opened) {
        std::fprintf(stderr, "render_bench: %s\n", opened.error().c_str());
        std::exit(1);
    }
}

Timing Run(bool meshes, bool ui) {
    // Every run has an engine of its own, whose end closes the display.
    OpenDisplay();
    Engine engine(std::make_unique<ManualClock>());
    double renderStart = 0, renderMs = 0;
    engine.AddRenderPass(-2000, [&] { renderStart = ThreadMs(); });
    engine.AddRenderPass(2000, [&] { renderMs = ThreadMs() - renderStart; });
    engine.AddRenderPass(-1000, [] { Display::Clear(0.96f, 0.93f, 0.98f); });
    auto jelly = JellySprite();
    auto panel = PanelSprite();
    auto backdrop = BackdropSprite();
    if (ui) {
        engine.AddRenderPass(100, [panel] {
            // 5 x 6 panels covering the screen edge to edge.
            for (int i = 0; i < kQuads; ++i)
                Draw::SpriteImage(*panel, {150.f * float(i % 5), 1334.f / 6 * float(i / 5), 150, 1334.f / 6},
                                  Color::white());
        });
    }
    engine.AddRenderPass(1000, [] { Display::Present(); });
    SceneLoader::Register("Bench", [&](Scene& scene) {
        scene.CreateObject("Main Camera")->AddComponent<Camera>();
        SceneObject* field = scene.CreateObject("Backdrop");
        field->localScale = {2, 2, 1};  // drawn at one image pixel per reference pixel
        auto* back = field->AddComponent<SpriteRenderer>();
        back->sprite = backdrop;
        back->sortingOrder = -10;
        const Vec3 walls[] = {{0, -8.4f, 0}, {-5.3f, 0, 0}, {5.3f, 0, 0}};
        const Vec2 sizes[] = {{10, 1}, {1, 20}, {1, 20}};
        for (int w = 0; w < 3; ++w) {
            SceneObject* wall = scene.CreateObject("Wall");
            wall->localPosition = walls[w];
            wall->AddComponent<BoxCollider>(sizes[w]);
        }
        for (int i = 0; i < kJellies; ++i) {
            SceneObject* o = scene.CreateObject("Jelly");
            o->SetActive(false);
            float size = 0.7f + 0.5f * static_cast<float>(i % 4) / 3;  // a few levels' sizes, in units
            o->localPosition = {-4.2f + static_cast<float>(i % 8) * 1.2f,
                                -7.3f + static_cast<float>(i / 8) * 1.3f, 0};
            if (meshes) {
                auto* body = o->AddComponent<SoftBodySprite>();
                body->pieceCount = 8 + (i % 3) * 2;  // rings of 8-12, outlines of 20-24 points
                body->radius = size / 2 / (1 + body->pieceRadius);
                body->SetSprite(jelly);
                o->AddComponent<SoftBodyRenderer>();
            } else {
                auto* r = o->AddComponent<SpriteRenderer>();
                r->sprite = jelly;
                o->localScale = {size / 2, size / 2, 1};
            }
            o->SetActive(true);
        }
    });
    SceneLoader::LoadImmediate("Bench");
    for (int i = 0; i < 180; ++i) engine.RunFrame();  // the box settles, textures are uploaded
    std::vector<double> times;
    for (int i = 0; i < kFrames; ++i) {
        engine.RunFrame();
        times.push_back(renderMs);
    }
    std::sort(times.begin(), times.end());
    double total = 0;
    for (double t : times) total += t;
    return {total / kFrames, times[kFrames / 2], times[kFrames * 95 / 100]};
}

}  // namespace

int main() {
    OpenDisplay();
    SDL_RendererInfo info;
    SDL_GetRendererInfo(sdl::renderer(), &info);
    std::printf("renderer %s, %d x %d, %d frames each\n\n", info.name, Display::outputWidth(),
                Display::outputHeight(), kFrames);
    Timing quads = Run(false, false);
    Timing mesh = Run(true, false);
    Timing full = Run(true, true);
    std::printf("%-44s %8s %8s %8s %7s\n", "render CPU time", "mean ms", "median", "95th %", "ratio");
    auto row = [&](const char* name, const Timing& r) {
        std::printf("%-44s %8.2f %8.2f %8.2f %7.2f\n", name, r.meanMs, r.medianMs, r.p95Ms,
                    r.meanMs / quads.meanMs);
    };
    row("backdrop + 60 jellies as sprite quads", quads);
    row("backdrop + 60 soft jellies as rim meshes", mesh);
    row("the same + 30 interface quads, full screen", full);
    return 0;
}
