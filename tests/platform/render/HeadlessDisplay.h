/*
 * Lets render tests draw frames without a window and look at single pixels of the result. A test
 * calls Open first, makes its sprites as PNG files in a temporary folder, places objects in the
 * scene, and calls Shoot to run one frame and get it back as a surface. PixelAt and At read
 * colours from that surface, Near compares them with a tolerance, and the stream operator makes
 * them readable in failure messages.
 */
#pragma once
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Sprite.h"
#include "tests/support/Harness.h"

namespace render_test {

constexpr SDL_Color kRed{255, 0, 0, 255};
constexpr SDL_Color kGreen{0, 255, 0, 255};
constexpr SDL_Color kBlue{0, 0, 255, 255};
constexpr SDL_Color kBlack{0, 0, 0, 255};

// A harness over a headless display of the given size with a main camera at the origin, whose
// frames are cleared to black and presented, and an assets folder in a temporary directory for
// generated images.
class HeadlessDisplay : public ::testing::Test {
protected:
    static constexpr platform::Color kBackground{0, 0, 0, 1};

    // Must run before the other members are used. A failed assertion returns from this method
    // only, with harness_ and camera_ still null.
    void Open(int width, int height) {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        assets_ = std::filesystem::temp_directory_path() /
                  ("jellybox-render-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(assets_ / "sprites");
        platform::Resources::SetRoot(assets_.string());
        platform::DisplayOptions options;
        options.headless = true;
        options.width = width;
        options.height = height;
        platform::Result<> opened = platform::Display::Open(options);
        ASSERT_TRUE(opened) << opened.error();
        // Given the same size as the display, so that the camera's output pixels match those of
        // the screenshot.
        harness_ = std::make_unique<testing_support::Harness>(width, height);
        // Clearing is ordered at -1000 and presenting at 1000, so drawing passes need an order
        // between the two.
        harness_->engine().AddRenderPass(
            -1000, [] { platform::Display::Clear(kBackground.r, kBackground.g, kBackground.b); });
        harness_->engine().AddRenderPass(1000, [] { platform::Display::Present(); });
        platform::SceneObject* cam = harness_->scene().CreateObject("Main Camera");
        cam->tag = "MainCamera";
        camera_ = cam->AddComponent<platform::Camera>();
    }

    void TearDown() override {
        // The scene goes before the files its sprites were loaded from; camera_ must not be used
        // after this.
        harness_.reset();
        std::error_code ec;
        // With an error code, a folder that cannot be removed does not throw and fail the test.
        std::filesystem::remove_all(assets_, ec);
    }

    // A solid w x h image at sprites/<name>.png.
    std::shared_ptr<const platform::Sprite> MakeSprite(const std::string& name, int w, int h, SDL_Color c) {
        // The lambda can only match the template below, so this does not call itself.
        return MakeSprite(name, w, h, [c](float, float) { return c; });
    }
    // An image whose pixel colours are paint(x, y), with x and y from -1 to 1 across it.
    template <class Paint>
    std::shared_ptr<const platform::Sprite> MakeSprite(const std::string& name, int w, int h, Paint paint) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Samples at pixel centres: with w = 4, x runs through -0.75, -0.25, 0.25 and
                // 0.75. y is -1 towards the top row.
                SDL_Color c = paint((x + 0.5f) / w * 2 - 1, (y + 0.5f) / h * 2 - 1);
                // The pitch is the row length in bytes and may include padding, so rows are found
                // by pitch / 4 and not by w.
                static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                    SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a);
            }
        EXPECT_EQ(IMG_SavePNG(s, (assets_ / "sprites" / (name + ".png")).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
        return platform::Sprite::Load("sprites/" + name);
    }

    // Renders one frame and reads it back through a screenshot file.
    SDL_Surface* Shoot() {
        std::string file = (assets_ / "shot.png").string();
        // Asked for before the step, because the frame drawn in that step is the one to be saved.
        platform::Display::RequestScreenshot(file);
        harness_->Step();
        SDL_Surface* loaded = IMG_Load(file.c_str());
        EXPECT_NE(loaded, nullptr) << IMG_GetError();
        if (!loaded) return nullptr;
        // PixelAt reads 32-bit pixels, whatever format the PNG was loaded in.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        // The fixture owns the surface until it is destroyed, so callers must not free it and can
        // compare several shots.
        shots_.emplace_back(argb, SDL_FreeSurface);
        return argb;
    }

    // Pixel at output coordinates, origin top-left.
    static SDL_Color PixelAt(SDL_Surface* s, int x, int y) {
        // The coordinates must lie inside the surface. Rows are stepped in bytes, since the pitch
        // is given in bytes.
        auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
        SDL_Color c;
        SDL_GetRGBA(p, s->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    static SDL_Color PixelAt(SDL_Surface* s, platform::Vec2 p) {
        // The fraction is cut off, so 123.9 still names pixel 123.
        return PixelAt(s, static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // Pixel showing a world point through the main camera.
    SDL_Color At(SDL_Surface* s, platform::Vec2 world) {
        return PixelAt(s, camera_->WorldToOutputPixel(world));
    }

    testing_support::Harness& harness() { return *harness_; }
    platform::Scene& scene() { return harness_->scene(); }
    platform::Camera& camera() { return *camera_; }

private:
    std::filesystem::path assets_;
    std::unique_ptr<testing_support::Harness> harness_;
    platform::Camera* camera_ = nullptr;
    std::vector<std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>> shots_;
};

// Compares red, green and blue separately and ignores alpha. With the default tolerance 247
// matches 255, but 246 does not.
inline bool Near(SDL_Color a, SDL_Color b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

}  // namespace render_test

// In the global namespace like SDL_Color, so GoogleTest finds it by argument lookup. The channels
// are cast to int because a Uint8 would be printed as a character.
inline std::ostream& operator<<(std::ostream& os, SDL_Color c) {
    return os << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
