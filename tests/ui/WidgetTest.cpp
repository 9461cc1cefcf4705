/*
 * Tests the drawn widgets on two levels: pure geometry and string functions are compared with
 * worked values, while whole widgets are rendered through the fixture's world and judged by single
 * pixels, render counts or log messages. Positions are given in canvas units and pass through Px,
 * which halves them and flips y, before a pixel is read. PixelAt renders the world anew on each
 * call, so a changed field shows in the next probe. The tests of failing input write their own
 * small asset folders and capture the log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/text/TextRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiImage.h"
#include "tests/ui/UiFixture.h"

namespace engine::test {
namespace {

// ---- fills ---------------------------------------------------------------------------------

struct LinearCase {
    FillMethod method;
    // For linear fills 0 is the left or bottom edge and 1 the right or top. A quarter of the width
    // 200 from origin 1 starts at 10 + 200 - 50 = 160.
    int origin;
    float amount;
    Rect expected;  // inside the rectangle {10, 20, 200, 100}
};
class LinearFill : public ::testing::TestWithParam<LinearCase> {};

TEST_P(LinearFill, VisiblePartGrowsFromTheOrigin) {
    const LinearCase& c = GetParam();
    EXPECT_EQ(UiImage::LinearFill({10, 20, 200, 100}, c.method, c.origin, c.amount), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, LinearFill,
    ::testing::Values(LinearCase{FillMethod::Horizontal, 0, 0.25f, {10, 20, 50, 100}},
                      LinearCase{FillMethod::Horizontal, 1, 0.25f, {160, 20, 50, 100}},
                      LinearCase{FillMethod::Horizontal, 0, 1.f, {10, 20, 200, 100}},
                      LinearCase{FillMethod::Horizontal, 0, 0.f, {10, 20, 0, 100}},
                      LinearCase{FillMethod::Horizontal, 0, 1.5f, {10, 20, 200, 100}},  // clamped
                      LinearCase{FillMethod::Horizontal, 1, -0.5f, {210, 20, 0, 100}},
                      LinearCase{FillMethod::Vertical, 0, 0.5f, {10, 20, 200, 50}},
                      LinearCase{FillMethod::Vertical, 1, 0.5f, {10, 70, 200, 50}}));

// Sums the triangles that share fan[0], each half the absolute cross product of two edges, so the
// turning direction does not matter. Fewer than three points give 0, and writing i + 1 < size
// keeps the unsigned size from wrapping on an empty fan.
float FanArea(const std::vector<Vec2>& fan) {
    float area = 0;
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
        const Vec2 a = fan[i] - fan[0], b = fan[i + 1] - fan[0];
        area += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
    }
    return area;
}

struct RadialCase {
    float amount;
    int origin;
    bool clockwise;
    Vec2 firstPoint;   // where the sweep starts (on the rectangle's edge)
    Vec2 secondPoint;  // the next fan point: which way it turns
};
class RadialFill : public ::testing::TestWithParam<RadialCase> {};

// The sweep starts at the origin's edge, turns the asked way and ends amount x 360 degrees on;
// it follows the square's edge round the corners, so at multiples of 45 degrees the covered area
// is exactly the amount.
TEST_P(RadialFill, FanSweepsTheAmountFromItsOrigin) {
    const RadialCase& c = GetParam();
    const Rect r{0, 0, 200, 200};
    const auto fan = UiImage::RadialFan(r, c.amount, c.origin, c.clockwise);
    // Fatal on failure, because fan[2] is read below.
    ASSERT_GE(fan.size(), 3u);
    EXPECT_EQ(fan[0], Vec2(100, 100));
    // Degrees with y up, indexed by origin: bottom, right, top, left. Clockwise sweeps subtract
    // from them.
    const float start[4] = {-90, 0, 90, 180};
    const float want = start[c.origin] + (c.clockwise ? -360 : 360) * c.amount;
    const Vec2 end = fan.back() - fan[0];
    const float got = glm::degrees(std::atan2(end.y, end.x));
    // atan2 stays within -180 to 180 while want can leave that range, so the difference is taken
    // modulo a full turn. For 0.3 from origin 3 counterclockwise, want is 180 + 108 = 288 and got
    // is -72; they differ by 360, which counts as 0.
    EXPECT_NEAR(std::remainder(got - want, 360.f), 0, 0.01f);
    // Between multiples of 45 degrees equal angles do not cover equal areas of a square, so 0.3
    // and 0.9 skip this check. For 0.125 the fan is one triangle of 5000 out of 40000.
    if (std::fmod(c.amount * 8, 1.f) < 1e-4f) {
        EXPECT_NEAR(FanArea(fan) / (200 * 200), c.amount, 1e-3f);
    }
    EXPECT_NEAR(fan[1].x, c.firstPoint.x, 1e-3f);
    EXPECT_NEAR(fan[1].y, c.firstPoint.y, 1e-3f);
    EXPECT_NEAR(fan[2].x, c.secondPoint.x, 1e-3f);
    EXPECT_NEAR(fan[2].y, c.secondPoint.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Amounts, RadialFill,
                         ::testing::Values(RadialCase{0.125f, 0, true, {100, 0}, {0, 0}},
                                           RadialCase{0.125f, 0, false, {100, 0}, {200, 0}},
                                           RadialCase{0.25f, 2, true, {100, 200}, {200, 200}},
                                           RadialCase{0.5f, 1, true, {200, 100}, {200, 0}},
                                           RadialCase{0.3f, 3, false, {0, 100}, {0, 0}},
                                           RadialCase{0.9f, 0, true, {100, 0}, {0, 0}},
                                           RadialCase{1.f, 2, false, {100, 200}, {0, 200}}));

TEST(RadialFillEdges, NothingAtZeroAndClampedAboveOne) {
    // Only the centre point is left at zero, which spans no triangle. An amount of 3 covers the 10
    // x 10 square once, not three times.
    EXPECT_EQ(UiImage::RadialFan({0, 0, 10, 10}, 0, 0, true).size(), 1u);
    EXPECT_NEAR(FanArea(UiImage::RadialFan({0, 0, 10, 10}, 3, 0, true)), 100, 1e-3f);
}

TEST_F(UiFixture, FilledImageDrawsOnlyItsFilledPart) {
    GameObject* o = Box("Bar", {540, 960}, {400, 100});
    // Box adds a shape that fills the whole rectangle; left in place, it would colour the part
    // that must stay empty.
    world_.DestroyImmediate(o->GetComponent<UiShape>());
    auto* img = o->AddComponent<UiImage>();
    img->color = Color(0, 1, 0);
    img->imageType = ImageType::Filled;
    img->fillMethod = FillMethod::Horizontal;
    img->fillAmount = 0.5f;
    // The box spans x from 340 to 740, so half of it ends at 540: 400 lies in the left half and
    // 680 in the right.
    EXPECT_TRUE(Near(PixelAt(Px({400, 960})), Color(0, 1, 0)));
    EXPECT_TRUE(Near(PixelAt(Px({680, 960})), Color(0, 0, 0)));  // screen cleared to black
    img->fillOrigin = 1;
    EXPECT_TRUE(Near(PixelAt(Px({400, 960})), Color(0, 0, 0)));
    EXPECT_TRUE(Near(PixelAt(Px({680, 960})), Color(0, 1, 0)));
    img->fillMethod = FillMethod::Radial360;
    img->fillOrigin = 2;  // from the top, clockwise: a quarter is the top-right quadrant
    img->fillAmount = 0.25f;
    // The box's centre is (540, 960), so the three probes lie in the top right, top left and
    // bottom right quadrants.
    EXPECT_TRUE(Near(PixelAt(Px({700, 990})), Color(0, 1, 0)));
    EXPECT_TRUE(Near(PixelAt(Px({380, 990})), Color(0, 0, 0)));
    EXPECT_TRUE(Near(PixelAt(Px({700, 930})), Color(0, 0, 0)));
}

TEST_F(UiFixture, NativeSizeIsTheSpritesPixelSize) {
    GameObject* o = Node("Star", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto* img = o->AddComponent<UiImage>();
    ASSERT_TRUE(img->LoadSprite("Sprites/UI/Star.png"));
    img->SetNativeSize();
    // One sprite pixel becomes one canvas unit, whatever the canvas scale; at the fixture's half
    // scale the star covers half as many screen pixels.
    EXPECT_EQ(o->GetComponent<RectTransform>()->size(), Vec2(img->sprite->width(), img->sprite->height()));
}

// ---- raw image -------------------------------------------------------------------------------

TEST_F(UiFixture, RawImageShowsTheFrameItsMaterialSelects) {
    GameObject* o = Box("Gem", {540, 960}, {400, 400});
    world_.DestroyImmediate(o->GetComponent<UiShape>());
    auto* raw = o->AddComponent<RawImage>();
    std::string error;
    raw->texture = rs().textures().Load(world_.assets(), "Sprites/Tests/Gems.png", &error);
    ASSERT_TRUE(raw->texture) << error;
    raw->material = std::make_shared<Material>();
    // A 2 x 2 sheet, frames left to right and top to bottom, rows counted from the bottom.
    auto frame = [&](int f) {
        // The vector holds the scale in x and y, then the offset. Integer division gives the row:
        // frame 1 has offset (0.5, 0.5), the top right, and frame 2 has (0, 0), the bottom left.
        raw->material->SetVector("_Texture_ST", {0.5f, 0.5f, 0.5f * (f % 2), 0.5f * (1 - f / 2)});
        return PixelAt(Px({540, 960}));
    };
    const Image& sheet = raw->texture->image();
    // A quarter of the width, so q and 3 * q are the middles of the left and right columns. Image
    // rows count from the top, unlike the texture offsets, so the top frames are compared at y =
    // q.
    const int q = sheet.width / 4;
    EXPECT_TRUE(Near(frame(0), sheet.ColorAt(q, q), 0.08f));
    EXPECT_TRUE(Near(frame(1), sheet.ColorAt(3 * q, q), 0.08f));
    EXPECT_TRUE(Near(frame(2), sheet.ColorAt(q, 3 * q), 0.08f));
    EXPECT_TRUE(Near(frame(3), sheet.ColorAt(3 * q, 3 * q), 0.08f));
    // Dropped so that uvRect alone decides which part of the sheet is shown.
    raw->material.reset();
    raw->uvRect = {0.5f, 0.5f, 0.5f, 0.5f};  // uvRect alone: the top-right quarter
    EXPECT_TRUE(Near(PixelAt(Px({540, 960})), sheet.ColorAt(3 * q, q), 0.08f));
}

// ---- canvas group alpha --------------------------------------------------------------------

TEST_F(UiFixture, CanvasGroupAlphaMultipliesTheSubtree) {
    GameObject* group = Node("Group", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* g = group->AddComponent<CanvasGroup>();
    GameObject* inner = Node("Inner", group, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    Box("White", {540, 960}, {300, 300}, inner)->GetComponent<UiShape>()->color = Color::White();
    g->alpha = 0.5f;
    innerGroup->alpha = 0.5f;
    const Color c = PixelAt(Px({540, 960}));
    // 0.5 x 0.5 of the nested groups; the narrow tolerance rules out 0.5, the result if just one
    // of them counted.
    EXPECT_NEAR(c.r, 0.25f, 0.02f);  // white at a quarter over black
    g->alpha = 0;
    EXPECT_TRUE(Near(PixelAt(Px({540, 960})), Color(0, 0, 0)));
}

// ---- text ------------------------------------------------------------------------------------

TextLabel* Label(UiFixture& f, GameObject* o) {
    auto* l = o->AddComponent<TextLabel>();
    l->text = "Hello";
    l->fontSize = 60;
    l->alignment = HorizontalAlign::Center;
    l->verticalAlignment = VerticalAlign::Middle;
    return l;
}

TEST_F(UiFixture, TextIsRenderedOnceUntilTextStyleOrSizeChange) {
    GameObject* o = Node("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 200});
    TextLabel* l = Label(*this, o);
    Image img;
    // ASSERT_TRUE returns from this lambda only, so a failed render is reported but the test goes
    // on.
    auto draw = [&] { ASSERT_TRUE(rs().RenderToImage(world_, img)); };
    draw();
    draw();
    EXPECT_EQ(l->renderCount(), 1);
    auto* group = o->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;  // fades only blend differently
    draw();
    EXPECT_EQ(l->renderCount(), 1);
    // Unlike the group's alpha, the label's own colour is part of its kept picture, so changing it
    // costs a render.
    l->color = Color(1, 0, 0);
    draw();
    EXPECT_EQ(l->renderCount(), 2);
    l->text = "World";
    draw();
    EXPECT_EQ(l->renderCount(), 3);
    // The 60-unit text grows from 30 to 60 pixels, so the kept picture no longer has the right
    // size.
    rs().SetResolution(1080, 1920);  // twice the pixels: rendered again, sharp
    draw();
    EXPECT_EQ(l->renderCount(), 4);
}

// A view popping in scales its panel every frame: the label inside renders its text when first
// drawn and once more at the canvas scale, is stretched while the scale moves, and ends on that
// picture drawn 1:1, the very pixels of a label that never moved.
// A label filling a panel whose scale the tests animate.
class ScaledLabel : public UiFixture {
  protected:
    // Members are initialised in the order of declaration, after the fixture's constructor has
    // made the canvas. The panel must stay above the label, whose initialiser uses it as parent.
    GameObject* panel = Node("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 400});
    TextLabel* l = Label(*this, Node("Label", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}));
    Image img;
    void draw() { ASSERT_TRUE(rs().RenderToImage(world_, img)); }
};

TEST_F(ScaledLabel, InAPopInItRendersTwiceAndEndsOnItsExactPicture) {
    for (int frame = 0; frame <= 18; ++frame) {
        // Grows from 0.6 to an overshoot of 1.06 at frame 12, then eases back: 1.03 at frame 15
        // and exactly 1 at frame 18.
        const float s = frame <= 12 ? 0.6f + 0.46f * frame / 12.f : 1.06f - 0.06f * (frame - 12) / 6.f;
        panel->transform().SetLocalScale({s, s, 1});
        draw();
        // The first two frames are left out because the renders may fall there, and the last
        // because its scale is 1 again.
        if (frame >= 2 && frame < 18) {
            EXPECT_TRUE(l->drawnStretched()) << frame;
        }
    }
    EXPECT_EQ(l->renderCount(), 2);
    // The scale no longer changes, so these draws let the label settle on an exact picture.
    for (int i = 0; i < TextLabel::kSettleDraws; ++i)
        draw();
    EXPECT_FALSE(l->drawnStretched());
    EXPECT_EQ(l->renderCount(), 2);  // the canvas-scale picture is the exact one at scale 1
    // A copy, because each later draw overwrites img.
    const Image settled = img;
    // Changing the text and back forces two fresh renders, 2 to 4, so the comparison is with a
    // newly made picture and not with the kept one.
    l->text = "Other";
    draw();
    l->text = "Hello";
    draw();
    EXPECT_EQ(l->renderCount(), 4);
    EXPECT_EQ(img.pixels, settled.pixels);
}

TEST_F(ScaledLabel, ZoomedFarItIsStretchedFromStepsAndRenderedExactlyOnceStill) {
    // A zoom far past the canvas scale: stretched from half-octave steps, never from the canvas
    // scale itself, then exact once still.
    for (int frame = 0; frame <= 10; ++frame) {
        panel->transform().SetLocalScale({1.f + 0.2f * frame, 1.f + 0.2f * frame, 1});
        draw();
    }
    // A render for each of the eleven scales would count 11. Half-octave steps are a factor of
    // about 1.41, so growing threefold crosses only three or four of them.
    EXPECT_LT(l->renderCount(), 8);
    for (int i = 0; i < TextLabel::kSettleDraws; ++i)
        draw();
    EXPECT_FALSE(l->drawnStretched());
    EXPECT_EQ(l->drawnPixelSize(), 90);  // 60 units at half scale, three times
}

TEST(TextMarkup, RichTextTagsAreNotDrawn) {
    // Only the tags go, while the line break stays. The cases below keep plain angle brackets,
    // unknown tags and a tag that is never closed exactly as written.
    EXPECT_EQ(TextLabel::StripMarkup("<color=#FF0000>error</color>\nok"), "error\nok");
    EXPECT_EQ(TextLabel::StripMarkup("<b>bold</b> <size=40>big</size>"), "bold big");
    EXPECT_EQ(TextLabel::StripMarkup("a < b > c <unknown>"), "a < b > c <unknown>");
    EXPECT_EQ(TextLabel::StripMarkup("<color=red"), "<color=red");
}

TEST_F(UiFixture, UnknownFontFamilyIsReportedOnceAndTheDefaultIsUsed) {
    LogCapture log;
    GameObject* o = Node("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 200});
    TextLabel* l = Label(*this, o);
    l->font = "NoSuchFamily";
    l->color = Color(1, 1, 0);
    Image img;
    ASSERT_TRUE(rs().RenderToImage(world_, img));
    // A new text makes the label render again while the family is still missing, so the fallback
    // has to work more than once.
    l->text = "Again";
    ASSERT_TRUE(rs().RenderToImage(world_, img));
    EXPECT_TRUE(l->fontMissing());
    EXPECT_TRUE(log.Contains("NoSuchFamily")) << log.Text();
    EXPECT_TRUE(log.Contains("/Canvas/Label")) << log.Text();
    EXPECT_EQ(l->renderCount(), 2);  // still drawn, with the default family
}

TEST_F(UiFixture, FontListWithMissingFilesDrawsNothingAndDoesNotCrash) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("boltfall_ui_fonts_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto list = dir / "fonts.json";
    // The temporary stream is closed at the end of this statement, so the list is completely
    // written before its path is handed over.
    std::ofstream(list) << R"({"searchPaths": ["/nonexistent"], "faces": {"Gone": {"file": "Gone.ttf"}},
                              "families": {"Default": ["Gone"]}, "default": "Default"})";
    LogCapture log;
    // Set before the label is first drawn, so its font lookup goes through this list, whose
    // default family names a face without a file.
    ui().SetFontListPath(list.string());
    GameObject* o = Node("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 200});
    TextLabel* l = Label(*this, o);
    EXPECT_TRUE(Near(PixelAt(Px({540, 960})), Color(0, 0, 0)));
    EXPECT_TRUE(l->fontMissing());
    EXPECT_GE(log.Errors(), 1);
    EXPECT_TRUE(log.Contains("Gone")) << log.Text();
    std::filesystem::remove_all(dir);
}

// ---- missing sprites -------------------------------------------------------------------------

TEST_F(UiFixture, MissingSpriteInDataFailsTheTemplateWithItsPath) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("boltfall_ui_tmpl_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "UI");
    std::ofstream(dir / "UI" / "Broken.json") << R"({"name": "Broken", "components": [{"type": "Canvas"}],
        "children": [{"name": "Icon", "components": [{"type": "RectTransform"},
                      {"type": "UiImage", "sprite": "Sprites/NoSuchIcon.png"}]}]})";
    // A second world rooted in the temporary folder, where "UI/Broken" stands for UI/Broken.json;
    // the fixture's own world is not used here.
    World world(World::Options{dir.string(), 1, false});
    LogCapture log;
    // The fault is in a child, yet the whole template is refused, so callers get null and not a
    // view that lacks an icon.
    EXPECT_EQ(world.Instantiate("UI/Broken"), nullptr);
    EXPECT_TRUE(log.Contains("Sprites/NoSuchIcon.png")) << log.Text();
    EXPECT_TRUE(log.Contains("Icon")) << log.Text();
    world.Step(2, true);  // the world goes on
    std::filesystem::remove_all(dir);
}

TEST_F(UiFixture, MissingSpriteInCodeKeepsThePreviousOne) {
    GameObject* o = Box("Icon", {540, 960}, {100, 100});
    auto* img = o->AddComponent<UiImage>();
    ASSERT_TRUE(img->LoadSprite("Sprites/UI/Disc.png"));
    LogCapture log;
    // A failed load returns false and leaves the sprite pointer alone, so the widget keeps showing
    // what it had.
    EXPECT_FALSE(img->LoadSprite("Sprites/UI/NoSuch.png"));
    EXPECT_TRUE(log.Contains("Sprites/UI/NoSuch.png")) << log.Text();
    EXPECT_TRUE(log.Contains("/Canvas/Icon")) << log.Text();
    ASSERT_TRUE(img->sprite);
    EXPECT_EQ(img->sprite->name(), "Sprites/UI/Disc.png");
}

TEST_F(UiFixture, BestFitShrinksALongTextUntilItFitsWithoutCuttingAWord) {
    struct Case {
        const char* text;
        bool shrinks;
    };
    const std::vector<Case> cases = {
        {"OK", false},                          // fits at the asked size
        {"EINSAMMELN", true},                   // one long word: smaller rather than cut
        {"RÉCUPÉRER LES PIÈCES", true},         // two lines would not fit the height
        {"3倍で受け取るボーナスコイン", true},  // CJK may wrap, but not beyond the box
    };
    for (const auto& c : cases) {
        // 300 x 80 canvas units: 150 x 40 pixels at the fixture's half scale.
        GameObject* o = Node("Button", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 80});
        TextLabel* l = Label(*this, o);
        l->text = c.text;
        l->bestFit = true;
        l->minFontSize = 10;
        Image img;
        ASSERT_TRUE(rs().RenderToImage(world_, img));
        const int asked = 30;  // 60 canvas units at half scale
        if (c.shrinks)
            EXPECT_LT(l->drawnPixelSize(), asked) << c.text;
        else
            EXPECT_EQ(l->drawnPixelSize(), asked) << c.text;
        // The minimum of 10 canvas units is 5 pixels at half scale.
        EXPECT_GE(l->drawnPixelSize(), 5) << c.text;
        TextStyle style;
        style.size = l->drawnPixelSize();
        // A smaller size alone does not prove that the text fits, so the text system is asked
        // directly, with the size that was drawn and the box in pixels.
        EXPECT_TRUE(ui().text().Fits(c.text, style, 150, 40)) << c.text;
        // Each case puts its label at the same place in the same world, so the old one is removed
        // before the next is drawn.
        world_.DestroyImmediate(o);
    }
}

}  // namespace
}  // namespace engine::test
