// Frame time of the software renderer at the design size: an opaque backdrop and a box of 60
// jellies drawn as rim meshes, then 30 blended interface quads tiling the whole screen, against
// the same box drawn as plain sprite quads. Prints one table; run it on an idle machine.
#include <SDL2/SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Draw.h"
#include "platform/render/Renderer.h"
#include "platform/render/RimMesh.h"
#include "platform/render/SdlContext.h"
#include "platform/render/SpriteRenderer.h"

using namespace platform;

namespace {

constexpr int kJellies = 60;
constexpr int kQuads = 30;
constexpr int kFrames = 300;

std::shared_ptr<const Sprite> SpriteOf(SDL_Surface* s, const char* name) {
    auto texture = Texture::FromSurface(s, name);
    SDL_FreeSurface(s);
    return std::make_shared<const Sprite>(texture, Rect{0, 0, float(texture->width()), float(texture->height())});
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
        for (int x = 0; x < 750; ++x) px[y * (s->pitch / 4) + x] = 0xff000000u | (Uint32(200 + y % 40) << 16) | 0xd0e0;
    return SpriteOf(s, "bench backdrop");
}

// A ring that wobbles like a settling jelly, drawn through RimMesh.
class WobblyJelly : public Component, public Renderer {
    JB_COMPONENT(WobblyJelly)
public:
    std::shared_ptr<const Sprite> sprite;
    int points = 8;
    float radius = 0.45f, phase = 0;

    void Render(const Camera& camera) const override {
        Vec2 c = owner().position().xy();
        ring_.resize(static_cast<size_t>(points));
        float t = static_cast<float>(Time::time());
        for (int i = 0; i < points; ++i) {
            float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(points);
            float r = radius * (1 + 0.12f * std::sin(3 * a + 5 * t + phase));
            ring_[static_cast<size_t>(i)] = c + Vec2{std::cos(a) * r * 1.08f, std::sin(a) * r * 0.92f};
        }
        RimMesh::Shape shape;
        shape.centre = c;
        shape.ring = ring_;
        shape.restRadius = radius;
        shape.rimOffset = 0.08f;
        shape.spriteHalfSize = {radius + 0.1f, radius + 0.1f};
        mesh_.Build(*sprite, camera, shape, Color::white());
        mesh_.Render(*sprite);
    }

private:
    mutable std::vector<Vec2> ring_;
    mutable RimMesh mesh_;
};

struct Result {
    double meanMs, worstMs;
};

Result Run(bool meshes, bool ui) {
    Engine engine(std::make_unique<ManualClock>());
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
        for (int i = 0; i < kJellies; ++i) {
            SceneObject* o = scene.CreateObject("Jelly");
            float size = 0.7f + 0.5f * static_cast<float>(i % 4) / 3;  // levels of a few sizes
            o->localPosition = {-4.2f + static_cast<float>(i % 8) * 1.2f, -7.5f + static_cast<float>(i / 8) * 1.2f, 0};
            if (meshes) {
                auto* j = o->AddComponent<WobblyJelly>();
                j->sprite = jelly;
                j->points = 8 + (i % 3) * 2;  // rings of 8-12 bodies, outlines of 16-24 points
                j->radius = 0.5f * size;
                j->phase = static_cast<float>(i);
            } else {
                auto* r = o->AddComponent<SpriteRenderer>();
                r->sprite = jelly;
                o->localScale = {size / 2, size / 2, 1};
            }
        }
    });
    SceneLoader::LoadImmediate("Bench");
    for (int i = 0; i < 20; ++i) engine.RunFrame();  // textures uploaded, caches warm
    double total = 0, worst = 0;
    for (int i = 0; i < kFrames; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        engine.RunFrame();
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        total += ms;
        worst = std::max(worst, ms);
    }
    return {total / kFrames, worst};
}

}  // namespace

int main() {
    DisplayOptions options;
    options.headless = true;
    options.width = 750;
    options.height = 1334;
    std::string error;
    if (!Display::Open(options, &error)) {
        std::fprintf(stderr, "render_bench: %s\n", error.c_str());
        return 1;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(sdl::renderer(), &info);
    std::printf("renderer %s, %d x %d, %d frames each\n\n", info.name, Display::outputWidth(), Display::outputHeight(),
                kFrames);
    Result quads = Run(false, false);
    Result mesh = Run(true, false);
    Result full = Run(true, true);
    std::printf("%-44s %9s %9s %7s\n", "frame", "mean ms", "worst ms", "ratio");
    std::printf("%-44s %9.2f %9.2f %7.2f\n", "backdrop + 60 jellies as sprite quads", quads.meanMs, quads.worstMs, 1.0);
    std::printf("%-44s %9.2f %9.2f %7.2f\n", "backdrop + 60 jellies as rim meshes", mesh.meanMs, mesh.worstMs,
                mesh.meanMs / quads.meanMs);
    std::printf("%-44s %9.2f %9.2f %7.2f\n", "the same + 30 interface quads, full screen", full.meanMs, full.worstMs,
                full.meanMs / quads.meanMs);
    Display::Close();
    return 0;
}
