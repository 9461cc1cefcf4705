// The in-memory filters of the liquid surface: the four-tap blur and down-sample, the cut-out with
// its bilinear up-scale, and a camera whose effect asks for its picture in memory.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/Graphics.h"
#include "engine/render/ImageFilters.h"
#include "engine/render/Material.h"
#include "tests/render/RenderFixture.h"

namespace engine::test {
namespace {

std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}
int Channel(std::uint32_t p, int shift) {
    return static_cast<int>((p >> shift) & 255u);
}

TEST(FourTapFilterTest, QuarterSizeWithUnitOffsetAveragesEachFourByFourBlock) {
    Image src(16, 8);
    std::uint32_t seed = 7;
    for (auto& p : src.pixels) {
        seed = seed * 1664525u + 1013904223u;
        const std::uint32_t a = seed >> 24;
        // Premultiplied: no channel above alpha.
        p = Argb(a, (seed >> 8 & 255u) * a / 255u, (seed >> 16 & 255u) * a / 255u, (seed & 255u) * a / 255u);
    }
    Image dst(4, 2);
    std::vector<std::uint32_t> scratch;
    FourTapFilter(PixelView::Of(src), dst, 1.f, scratch);
    for (int by = 0; by < 2; ++by)
        for (int bx = 0; bx < 4; ++bx)
            for (int shift : {0, 8, 16, 24}) {
                int sum = 0;
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 4; ++x)
                        sum += Channel(src.At(bx * 4 + x, by * 4 + y), shift);
                EXPECT_NEAR(Channel(dst.At(bx, by), shift), sum / 16.0, 1.0)
                    << "block " << bx << "," << by << " channel shift " << shift;
            }
}

TEST(FourTapFilterTest, BlurKeepsAUniformPictureAndItsEdgesExactly) {
    // Weights that do not sum to one would darken or brighten the liquid a little on every pass.
    for (float offset : {0.5f, 1.1f, 1.7f, 2.3f, 3.5f}) {
        SCOPED_TRACE(offset);
        Image src(9, 7, Argb(200, 40, 120, 200));
        Image dst(9, 7);
        std::vector<std::uint32_t> scratch;
        FourTapFilter(PixelView::Of(src), dst, offset, scratch);
        for (std::uint32_t p : dst.pixels)
            ASSERT_EQ(p, Argb(200, 40, 120, 200));
    }
}

TEST(FourTapFilterTest, ALiveBoxGivesTheSamePictureAsReadingEverything) {
    // A blob in an otherwise transparent picture; the box says where it is (or more).
    Image src(32, 24);
    for (int y = 9; y < 15; ++y)
        for (int x = 12; x < 21; ++x)
            src.At(x, y) = Argb(255, 30, 140, 250);
    struct Case {
        const char* name;
        PixelBox box;
        int width, height;
        float offset;
    };
    const Case cases[] = {{"tight, down-sample", {12, 9, 21, 15}, 8, 6, 1.f},
                          {"tight, blur", {12, 9, 21, 15}, 32, 24, 1.7f},
                          {"loose, blur", {4, 2, 30, 20}, 32, 24, 0.5f},
                          {"tight, odd scale", {12, 9, 21, 15}, 11, 7, 1.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image full(c.width, c.height), boxed(c.width, c.height, 0xdeadbeefu);
        std::vector<std::uint32_t> scratch;
        FourTapFilter(PixelView::Of(src), full, c.offset, scratch);
        const PixelBox out = FourTapFilter(PixelView::Of(src), boxed, c.offset, scratch, &c.box);
        EXPECT_EQ(full.pixels, boxed.pixels);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                if (x < out.x0 || x >= out.x1 || y < out.y0 || y >= out.y1) {
                    ASSERT_EQ(full.At(x, y), 0u);
                }
    }
    Image none(8, 6, 0xdeadbeefu);
    std::vector<std::uint32_t> scratch;
    const PixelBox empty{0, 0, 0, 0};
    FourTapFilter(PixelView::Of(src), none, 1.f, scratch, &empty);
    EXPECT_EQ(none.pixels, std::vector<std::uint32_t>(48, 0u));
}

TEST(FourTapFilterTest, BlurredEdgeKeepsItsColour) {
    // Opaque red beside transparent black: premultiplied averaging fades the alpha only, so the
    // colour of a half-covered pixel is still red once the coverage is taken out.
    Image src(8, 1);
    for (int x = 0; x < 4; ++x)
        src.At(x, 0) = Argb(255, 255, 0, 0);
    Image dst(8, 1), straight;
    std::vector<std::uint32_t> scratch;
    FourTapFilter(PixelView::Of(src), dst, 1.1f, scratch);
    Unpremultiply(dst, straight);
    const std::uint32_t edge = straight.At(4, 0);
    EXPECT_GT(edge >> 24, 0u);
    EXPECT_LT(edge >> 24, 255u);
    EXPECT_EQ(Channel(edge, 16), 255);
    EXPECT_EQ(Channel(edge, 8), 0);
}

TEST(CutOutTest, CoverageAboveTheThresholdBecomesAnOpaqueSurfaceOfItsOwnColour) {
    struct Case {
        std::uint32_t coverage;
        bool surface;
    };
    // Threshold 0.5 with an edge of 0.1: clear up to 0.45, opaque from 0.55.
    const Case cases[] = {{0, false}, {60, false}, {110, false}, {150, true}, {200, true}, {255, true}};
    CutOutStyle style;
    style.threshold = 0.5f;
    style.edge = 0.1f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coverage);
        // Premultiplied blue-green at this coverage.
        Image cov(2, 2, Argb(c.coverage, 0, c.coverage * 128 / 255, c.coverage));
        const std::uint32_t background = Argb(255, 90, 90, 90);
        Image canvas(8, 8, background);
        CutOut(cov, PixelCanvas::Of(canvas), style, CutOutMode::Blend);
        for (std::uint32_t p : canvas.pixels) {
            if (!c.surface) {
                ASSERT_EQ(p, background);
                continue;
            }
            ASSERT_EQ(p >> 24, 255u);
            ASSERT_NEAR(Channel(p, 16), 0, 1);
            ASSERT_NEAR(Channel(p, 8), 128, 2);
            ASSERT_NEAR(Channel(p, 0), 255, 2);
        }
    }
}

TEST(CutOutTest, EdgeIsInterpolatedBetweenTexelsNotStairStepped) {
    // Coverage rising 0, 0.2, ... 1 across six texels, scaled up four times. With threshold 0.45
    // the edge lies a quarter of the way from texel 2 to texel 3: at 11 pixels bilinearly, where
    // nearest-texel scaling would put it at 12 (a texel boundary).
    Image cov(6, 1);
    for (int x = 0; x < 6; ++x) {
        const std::uint32_t a = static_cast<std::uint32_t>(x * 51);
        cov.At(x, 0) = Argb(a, a, a, a);
    }
    CutOutStyle style;
    style.threshold = 0.45f;
    style.edge = 0.0f;
    Image canvas(24, 4);
    CutOut(cov, PixelCanvas::Of(canvas), style, CutOutMode::Write);
    int firstSurface = -1;
    for (int x = 0; x < 24; ++x)
        if (canvas.At(x, 0) >> 24) {
            firstSurface = x;
            break;
        }
    EXPECT_EQ(firstSurface, 11);
    // Smoothing across the edge gives partial alpha instead of a hard step.
    style.edge = 0.2f;
    Image soft(24, 4);
    CutOut(cov, PixelCanvas::Of(soft), style, CutOutMode::Write);
    int partial = 0;
    for (int x = 0; x < 24; ++x)
        if (const std::uint32_t a = soft.At(x, 0) >> 24; a > 0 && a < 255) ++partial;
    EXPECT_GE(partial, 2);
}

TEST(CutOutTest, RimLightensJustInsideTheEdgeAndTintAlphaBlends) {
    Image cov(8, 1);
    for (int x = 0; x < 8; ++x) {
        const std::uint32_t a = static_cast<std::uint32_t>(std::min(255, 60 + x * 30));
        cov.At(x, 0) = Argb(a, 0, 0, a * 200 / 255);
    }
    CutOutStyle style;
    style.threshold = 0.3f;
    style.rimColor = Color(1, 1, 1, 0.6f);
    style.rimWidth = 0.3f;
    Image canvas(8, 1);
    CutOut(cov, PixelCanvas::Of(canvas), style, CutOutMode::Write);
    // Texel 2 (coverage ~0.47) sits in the rim, texel 7 (1.0) deep inside.
    EXPECT_GT(Channel(canvas.At(2, 0), 16), Channel(canvas.At(7, 0), 16) + 40);
    EXPECT_NEAR(Channel(canvas.At(7, 0), 0), 200, 2);

    style.rimColor = Color(1, 1, 1, 0);
    style.tint = Color(1, 1, 1, 0.5f);
    Image over(8, 1, Argb(255, 0, 0, 0));
    CutOut(cov, PixelCanvas::Of(over), style, CutOutMode::Blend);
    EXPECT_NEAR(Channel(over.At(7, 0), 0), 100, 2) << "half of the surface over black";
    EXPECT_EQ(over.At(7, 0) >> 24, 255u);
}

// A liquid-like effect on the fixture's camera: its picture arrives in memory, is blurred at a
// quarter size and cut out over the destination.
class CpuCutOutEffect : public CameraEffect {
  public:
    bool WantsCpuSource() const override { return true; }
    void OnRenderImage(Graphics& g, RenderTexture& src, RenderTexture& dst) override {
        sourceInMemory = src.cpuSide();
        RenderTexture* quarter = g.GetTemporary(src.width / 4, src.height / 4, true);
        g.FourTapBlit(src, *quarter, 1.f);
        g.Clear(dst, background);
        g.CutOutBlit(*quarter, dst, material);
        g.ReleaseTemporary(quarter);
    }
    Material material;
    Color background = Color(0.2f, 0.2f, 0.2f, 1);
    bool sourceInMemory = false;
};

TEST_F(RenderFixture, EffectWithACpuSourceCutsTheCameraPictureOutOverTheScreen) {
    camera_->backgroundColor = Color(0, 0, 0, 0);
    Shape({-2, 0, 0}, ShapeKind::Circle, {3, 3}, Color(0.1f, 0.5f, 1, 1));
    Shape({-0.4f, 0, 0}, ShapeKind::Circle, {3, 3}, Color(0.1f, 0.5f, 1, 1));
    auto* fx = camera_->gameObject().AddComponent<CpuCutOutEffect>();
    fx->material.SetFloat("_Cutoff", 0.5f);
    EXPECT_TRUE(Near(PixelAt(-2, 0), Color(0.1f, 0.5f, 1, 1), 0.04f));
    EXPECT_TRUE(fx->sourceInMemory);
    EXPECT_TRUE(Near(PixelAt(-1.2f, 0), Color(0.1f, 0.5f, 1, 1), 0.04f)) << "the two drops are one body";
    EXPECT_TRUE(Near(PixelAt(3, 3), fx->background)) << "clear where there is no liquid";
    EXPECT_TRUE(Near(PixelAt(-1.2f, 1.6f), fx->background)) << "the blurred halo is cut off";
}

TEST_F(RenderFixture, AMovedDropLeavesNothingBehindInTheCpuPicture) {
    // Only what was drawn is cleared the next frame: the old place must be clear all the same.
    camera_->backgroundColor = Color(0, 0, 0, 0);
    ShapeRenderer* drop = Shape({-2, 0, 0}, ShapeKind::Circle, {3, 3}, Color(0.1f, 0.5f, 1, 1));
    auto* fx = camera_->gameObject().AddComponent<CpuCutOutEffect>();
    fx->material.SetFloat("_Cutoff", 0.5f);
    EXPECT_TRUE(Near(PixelAt(-2, 0), Color(0.1f, 0.5f, 1, 1), 0.04f));
    drop->transform().SetPosition({2.5f, 1, 0});
    EXPECT_TRUE(Near(PixelAt(-2, 0), fx->background));
    EXPECT_TRUE(Near(PixelAt(2.5f, 1), Color(0.1f, 0.5f, 1, 1), 0.04f));
}

TEST(GraphicsTest, EffectProgramsAreKnownByName) {
    EXPECT_TRUE(Graphics::IsShaderSupported("Blur/FourTap"));
    EXPECT_TRUE(Graphics::IsShaderSupported("Liquid/CutOut"));
    EXPECT_FALSE(Graphics::IsShaderSupported(""));
    EXPECT_FALSE(Graphics::IsShaderSupported("Blur/Gaussian"));
}

}  // namespace
}  // namespace engine::test
