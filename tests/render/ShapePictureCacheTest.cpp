// Rasterised shape pictures kept across shapes and scenes: the idle ones stay within their budget
// (those used longest ago go first, pictures in use never), and a shape whose look or size changes
// is drawn from a new picture, never from a stale one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/ShapePictureCache.h"
#include "tests/render/RenderFixture.h"

namespace engine::test {
namespace {

ShapeStyle Disc(float diameter) {
    ShapeStyle s;
    s.kind = ShapeKind::Circle;
    s.size = {diameter, diameter};
    s.fillColor = Color(1, 0, 0, 1);
    return s;
}

TEST(ShapePictureCacheTest, IdlePicturesStayWithinTheBudgetOldestFirstHeldOnesNever) {
    const Vec2 scale(10, 10);
    const std::size_t onePicture = ShapePictureCache(1).Get(Disc(4), scale)->bytes;
    ShapePictureCache cache(onePicture * 3);  // room for about three idle pictures of this size

    ShapePictureRef held = cache.Get(Disc(4.5f), scale);
    for (int i = 0; i < 12; ++i) {
        cache.Get(Disc(4 + i * 0.01f), scale);
        EXPECT_LE(cache.idleBytes(), onePicture * 3) << "after picture " << i;
    }
    const std::uint64_t bakes = cache.bakes();
    EXPECT_EQ(cache.Get(Disc(4.5f), scale).get(), held.get()) << "a picture in use is never dropped";
    cache.Get(Disc(4.11f), scale);  // the last one made
    EXPECT_EQ(cache.bakes(), bakes);
    cache.Get(Disc(4.f), scale);  // the first one made: dropped long ago
    EXPECT_EQ(cache.bakes(), bakes + 1);

    // Let go of, the held picture becomes idle and takes its turn like the others.
    held = {};
    for (int i = 0; i < 4; ++i)
        cache.Get(Disc(5 + i * 0.01f), scale);
    EXPECT_LE(cache.idleBytes(), onePicture * 3);
    cache.Get(Disc(4.5f), scale);
    EXPECT_EQ(cache.bakes(), bakes + 1 + 4 + 1);
}

class ShapePictureReuseTest : public RenderFixture {
  protected:
    Image Frame() {
        Image img;
        EXPECT_TRUE(rs().RenderToImage(world_, img));
        return img;
    }
    static std::uint64_t Bakes() { return ShapePictureCache::Shared().bakes(); }
};

// Any change of what the picture shows or of its size on screen is rasterised anew; going back
// draws the first picture again, pixel for pixel.
TEST_F(ShapePictureReuseTest, AChangedLookOrSizeIsDrawnAnew) {
    struct Case {
        const char* what;
        std::function<void(ShapeRenderer&)> change;
    };
    const std::vector<Case> cases = {
        {"fill colour", [](ShapeRenderer& s) { s.style.fillColor = Color(0, 1, 0, 1); }},
        {"size",
         [](ShapeRenderer& s) {
             s.style.size = {5, 3};
         }},
        {"corner radius", [](ShapeRenderer& s) { s.style.cornerRadius = 1.2f; }},
        {"outline", [](ShapeRenderer& s) { s.style.outlineWidth = 0.3f; }},
        {"gradient", [](ShapeRenderer& s) { s.style.gradient = true; }},
        {"softness", [](ShapeRenderer& s) { s.style.softness = 0.5f; }},
        {"scale on screen",
         [](ShapeRenderer& s) {
             s.transform().SetLocalScale({1.5f, 1.5f, 1});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* s = Shape({0, 0, 0}, ShapeKind::RoundedRectangle, {4, 4}, Color(1, 0, 0, 1));
        s->style.gradientColor = Color(0, 0, 1, 1);
        const ShapeStyle before = s->style;
        const Image first = Frame();
        const std::uint64_t bakes = Bakes();
        c.change(*s);
        const Image changed = Frame();
        EXPECT_EQ(Bakes(), bakes + 1);
        EXPECT_NE(changed.pixels, first.pixels);
        s->style = before;
        s->transform().SetLocalScale({1, 1, 1});
        // Two changes in a row draw from stretched pictures until the size holds still again.
        for (int i = 0; i < ShapePicture::kSettleDraws + 2; ++i)
            world_.Step(1, true);
        EXPECT_EQ(Frame().pixels, first.pixels);
        world_.DestroyImmediate(&s->gameObject());
        world_.Step(1, true);
    }
}

// A shape like one drawn before (by another shape, in a scene since unloaded) takes that picture:
// the frame is the same and nothing is rasterised.
TEST_F(ShapePictureReuseTest, ShapesLikeEarlierOnesShareTheirPicture) {
    auto make = [this] {
        auto* s = Shape({-2, 0, 0}, ShapeKind::Capsule, {3, 1.5f}, Color(0.9f, 0.6f, 0.1f, 1));
        s->style.softness = 0.4f;
        s->style.outlineWidth = 0.1f;
        return s;
    };
    auto* a = make();
    const Image first = Frame();
    const std::uint64_t bakes = Bakes();
    world_.DestroyImmediate(&a->gameObject());
    world_.Step(1, true);
    auto* b = make();
    auto* c = make();
    c->transform().SetPosition({2, 0, 0});
    const Image second = Frame();
    EXPECT_EQ(Bakes(), bakes);
    EXPECT_EQ(b->bakeCount(), 1) << "one picture taken, from the cache";
    world_.DestroyImmediate(&b->gameObject());
    world_.Step(1, true);
    Image alone = Frame();
    // The copy on the right is the first one moved by 20 pixels.
    for (int y = 0; y < first.height; ++y)
        for (int x = 0; x + 40 < first.width; ++x)
            ASSERT_EQ(alone.At(x + 40, y), first.At(x, y)) << x << "," << y;
    EXPECT_NE(second.pixels, alone.pixels);
}

}  // namespace
}  // namespace engine::test
