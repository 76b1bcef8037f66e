#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Draw.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "tests/platform/render/HeadlessDisplay.h"

using namespace platform;
using namespace render_test;

namespace {

class TextureLoading : public HeadlessDisplay {
protected:
    // The sprite at the origin, scaled up to span most of the view; returns its width in units.
    float Show(std::shared_ptr<const Sprite> sprite) {
        SceneObject* o = scene().CreateObject("Picture");
        o->localScale = {20, 20, 1};
        float width = sprite->bounds().x * 20;
        o->AddComponent<SpriteRenderer>()->sprite = std::move(sprite);
        return width;
    }
};

// Red on the left half, clear on the right: 40 x 20 pixels.
SDL_Color HalfRed(float x, float) { return x < 0 ? kRed : SDL_Color{0, 0, 0, 0}; }

TEST_F(TextureLoading, AFileSpriteHasItsSizeBeforeItsPixelsAreReadAndDrawsOnFirstUse) {
    Open(375, 667);
    auto sprite = MakeSprite("half", 40, 20, HalfRed);
    ASSERT_TRUE(sprite);
    const Texture& texture = *sprite->texture();
    EXPECT_FALSE(texture.decoded());
    EXPECT_EQ(texture.width(), 40);
    EXPECT_EQ(texture.height(), 20);
    EXPECT_FLOAT_EQ(sprite->nativeSize().x, 20);
    EXPECT_FLOAT_EQ(sprite->nativeSize().y, 10);
    EXPECT_FALSE(texture.decoded());

    float w = Show(sprite);
    SDL_Surface* shot = Shoot();
    EXPECT_TRUE(texture.decoded());
    EXPECT_TRUE(Near(At(shot, {-w / 4, 0}), kRed)) << At(shot, {-w / 4, 0});
    EXPECT_TRUE(Near(At(shot, {w / 4, 0}), kBlack)) << At(shot, {w / 4, 0});
}

TEST_F(TextureLoading, PixelQueriesDecodeTheFile) {
    Open(100, 100);
    struct Case {
        const char* name;
        std::function<float(const Texture&)> query;
        float expected;
    };
    const Case cases[] = {
        {"opaque pixel", [](const Texture& t) { return t.AlphaAt(5, 10); }, 1},
        {"clear pixel", [](const Texture& t) { return t.AlphaAt(35, 10); }, 0},
        {"outside", [](const Texture& t) { return t.AlphaAt(40, 10); }, 0},
        {"whole image opaque", [](const Texture& t) { return t.opaque() ? 1.f : 0.f; }, 0},
    };
    for (const Case& c : cases) {
        Texture::ClearCache();
        Sprite::ClearCache();
        auto sprite = MakeSprite("half", 40, 20, HalfRed);
        ASSERT_FALSE(sprite->texture()->decoded()) << c.name;
        EXPECT_FLOAT_EQ(c.query(*sprite->texture()), c.expected) << c.name;
        if (std::string(c.name) != "outside") {
            EXPECT_TRUE(sprite->texture()->decoded()) << c.name;
        }
    }
    auto solid = MakeSprite("solid", 30, 30, kGreen);
    EXPECT_TRUE(solid->texture()->opaque());
    EXPECT_GT(solid->opaqueRadius(), 1.f);  // the corners too
}

TEST_F(TextureLoading, ADamagedImageKeepsItsSizeAndDrawsNothing) {
    Open(375, 667);
    auto good = MakeSprite("good", 40, 20, HalfRed);
    std::filesystem::path file = Resources::ResolveFile("sprites/good", {".png"});
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The header survives, the image data does not.
    ASSERT_GT(bytes.size(), 60u);
    bytes.resize(40);
    bytes += std::string(200, 'x');
    std::filesystem::path broken = file.parent_path() / "broken.png";
    std::ofstream(broken, std::ios::binary) << bytes;
    std::ofstream(file.parent_path() / "text.png") << "not an image";

    EXPECT_EQ(Sprite::Load("sprites/text"), nullptr);
    auto sprite = Sprite::Load("sprites/broken");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture()->width(), 40);
    float w = Show(sprite);
    EXPECT_TRUE(Near(At(Shoot(), {-w / 4, 0}), kBlack));
    EXPECT_FALSE(sprite->texture()->decoded());
    EXPECT_FLOAT_EQ(sprite->texture()->AlphaAt(5, 10), 0);
    EXPECT_FLOAT_EQ(sprite->opaqueRadius(), 0);
}

// Half-size pixels: each the alpha-weighted mean of a 2 x 2 block, the last column and row of an
// odd size taken from the edge texels alone.
TEST(TextureHalfSize, BlocksAverageByAlphaAndOddEdgesRepeatTheirTexels) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    auto* px = static_cast<Uint32*>(s->pixels);
    const int pitch = s->pitch / 4;
    // Row 0: opaque red, clear (its green must not leak in), opaque blue. Row 1: half-clear red,
    // half-clear red, opaque blue.
    px[0] = 0xffff0000;
    px[1] = 0x0000ff00;
    px[2] = 0xff0000ff;
    px[pitch + 0] = 0x80ff0000;
    px[pitch + 1] = 0x80ff0000;
    px[pitch + 2] = 0xff0000ff;
    auto texture = Texture::FromSurface(s, "blocks");
    SDL_FreeSurface(s);
    ASSERT_TRUE(texture);
    const SDL_Surface* half = texture->halfPixels();
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->w, 2);
    EXPECT_EQ(half->h, 1);
    const auto* out = static_cast<const Uint32*>(half->pixels);
    EXPECT_EQ(out[0], 0x80ff0000u);  // alpha (255 + 0 + 128 + 128) / 4, colour red alone
    EXPECT_EQ(out[1], 0xff0000ffu);
    EXPECT_EQ(texture->halfPixels(), half);  // made once
}

// The headless raster samples a texture shown at half its size or less from its half-size pixels:
// one-pixel stripes drawn at half size come out as their mean, at full size as stripes.
class HalfSizeDrawing : public HeadlessDisplay {};

TEST_F(HalfSizeDrawing, AShrunkTextureShowsTheMeanOfItsStripes) {
    Open(96, 64);
    auto stripes = MakeSprite("stripes", 64, 64, [](float x, float) {
        int column = static_cast<int>((x + 1) / 2 * 64);
        return column % 2 ? SDL_Color{255, 255, 255, 255} : kBlack;
    });
    ASSERT_TRUE(stripes);
    const Texture* texture = stripes->texture().get();
    auto quad = [texture](float x, float size) {
        const Color white{1, 1, 1, 1};
        const Draw::Vertex v[] = {{{x, 0}, white, {0, 0}},
                                  {{x + size, 0}, white, {1, 0}},
                                  {{x + size, size}, white, {1, 1}},
                                  {{x, size}, white, {0, 1}}};
        const int idx[] = {0, 1, 2, 0, 2, 3};
        Draw::Mesh(texture, v, 4, idx, 6, true);
    };
    harness().engine().AddRenderPass(0, [&] {
        quad(0, 32);   // half size
        quad(32, 64);  // full size
    });
    SDL_Surface* shot = Shoot();
    ASSERT_NE(shot, nullptr);
    for (int x = 2; x < 30; ++x) EXPECT_TRUE(Near(PixelAt(shot, x, 16), {128, 128, 128, 255})) << x;
    int black = 0, white = 0;
    for (int x = 34; x < 94; ++x) {
        SDL_Color c = PixelAt(shot, x, 40);
        black += Near(c, kBlack);
        white += Near(c, {255, 255, 255, 255});
    }
    EXPECT_EQ(black + white, 60);
    EXPECT_GT(black, 25);
    EXPECT_GT(white, 25);
}

}  // namespace
