#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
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
SDL_Color HalfRed(float x, float) {
    return x < 0 ? kRed : SDL_Color{0, 0, 0, 0};
}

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

}  // namespace
