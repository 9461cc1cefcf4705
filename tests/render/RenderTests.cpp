/*
 * Draws small scenes into the fixture's offscreen picture and compares single pixels, or counts of
 * pixels, with the colours expected there. PixelAt renders the world anew at each call, so a
 * change to a shape, material or camera shows at the next probe without stepping the world. Trails
 * and particles depend on time, so their tests call World::Step between setting up and looking.
 * Where a pixel cannot tell enough, the tests also look at object state, such as which material a
 * renderer holds, how many particles live, or what was logged.
 */
#include <gtest/gtest.h>
#include <fstream>

#include "engine/core/Assets.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Graphics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "tests/render/RenderFixture.h"

namespace engine::test {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kWhite{1, 1, 1, 1};

// ---- shapes ------------------------------------------------------------------------------------

struct ShapeCase {
    // Serves as the failure message and, with other characters turned into underscores, as the
    // test's name, so two cases must not end up with the same text.
    const char* name;
    ShapeKind kind;
    // In world units; the polygon cases leave it at zero because their outline comes from explicit
    // points.
    Vec2 size;
    float radius;
    float outline;
    // Values such as 1.85 aim at the middle of a pixel: 50 + 1.85 * 10 = 68.5 is cut to pixel 68,
    // which spans 1.8 to 1.9 and so stays clear of an edge at 2.
    Vec2 probe;  // world point
    Color want;
};

// Joins the fixture with a parameter, so each case below is a test of its own with a fresh world
// and camera.
class ShapeFill : public RenderFixture, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeFill, ColourAtProbe) {
    const ShapeCase& c = GetParam();
    auto* s = Shape({0, 0, 0}, c.kind, c.size, kRed);
    s->style.cornerRadius = c.radius;
    s->style.outlineWidth = c.outline;
    // Set in each case, even with an outline width of 0: the plain shapes then also show that a
    // zero width lets no blue in near the edge.
    s->style.outlineColor = kBlue;
    // A right triangle whose long side is the line x + y = 0, so (-1.5, -1.5) lies inside and (1,
    // 1) beyond that side.
    if (c.kind == ShapeKind::Polygon) s->style.points = {{-2, -2}, {2, -2}, {-2, 2}};
    EXPECT_TRUE(Near(PixelAt(c.probe.x, c.probe.y), c.want)) << c.name;
}

// The probes sit on either side of each curve. The circle has radius 2: (1.3, 1.3) is 1.84 from
// the centre, (1.6, 1.6) is 2.26. The rounded corner's arc is centred at (0.5, 0.5) with radius
// 1.5, and (1.85, 1.85) is 1.91 away from it. The capsule's end is centred at (2, 0) with radius
// 1, and (2.85, 0.85) is 1.20 away. The outline of 0.5 takes its room inside the shape: blue at
// 1.75, fill again at 1.25.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeFill,
    ::testing::Values(
        ShapeCase{"rect centre", ShapeKind::Rectangle, {4, 2}, 0, 0, {0, 0}, kRed},
        ShapeCase{"rect corner inside", ShapeKind::Rectangle, {4, 2}, 0, 0, {1.85f, 0.85f}, kRed},
        ShapeCase{"rect above", ShapeKind::Rectangle, {4, 2}, 0, 0, {0, 1.25f}, RenderFixture::kBackground},
        ShapeCase{"rounded corner cut",
                  ShapeKind::RoundedRectangle,
                  {4, 4},
                  1.5f,
                  0,
                  {1.85f, 1.85f},
                  RenderFixture::kBackground},
        ShapeCase{"rounded edge kept", ShapeKind::RoundedRectangle, {4, 4}, 1.5f, 0, {1.85f, 0}, kRed},
        ShapeCase{"circle inside", ShapeKind::Circle, {4, 4}, 0, 0, {1.3f, 1.3f}, kRed},
        ShapeCase{
            "circle outside", ShapeKind::Circle, {4, 4}, 0, 0, {1.6f, 1.6f}, RenderFixture::kBackground},
        ShapeCase{
            "capsule end cut", ShapeKind::Capsule, {6, 2}, 0, 0, {2.85f, 0.85f}, RenderFixture::kBackground},
        ShapeCase{"capsule middle", ShapeKind::Capsule, {6, 2}, 0, 0, {2.5f, 0.25f}, kRed},
        ShapeCase{"outline ring", ShapeKind::Rectangle, {4, 4}, 0, 0.5f, {1.75f, 0}, kBlue},
        ShapeCase{"inside outline", ShapeKind::Rectangle, {4, 4}, 0, 0.5f, {1.25f, 0}, kRed},
        ShapeCase{"triangle inside", ShapeKind::Polygon, {0, 0}, 0, 0, {-1.5f, -1.5f}, kRed},
        ShapeCase{"triangle outside", ShapeKind::Polygon, {0, 0}, 0, 0, {1, 1}, RenderFixture::kBackground}),
    [](const ::testing::TestParamInfo<ShapeCase>& param) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so "rect
        // centre" becomes "rect_centre". The cast to unsigned char is needed because isalnum is
        // undefined for negative values.
        std::string n = param.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(RenderFixture, GradientRunsFromFillToGradientColour) {
    auto* s = Shape({0, 0, 0}, ShapeKind::Rectangle, {4, 4}, Color(0, 0, 0, 1));
    s->style.gradient = true;
    s->style.gradientColor = kWhite;
    s->style.gradientAngle = 90;  // bottom to top
    // The height of 4 runs from -2 to 2, so the probes lie about 5%, 50% and 95% of the way up,
    // which is where the limits of 0.1 and 0.9 come from.
    const Color bottom = PixelAt(0, -1.8f), middle = PixelAt(0, 0), top = PixelAt(0, 1.8f);
    EXPECT_LT(bottom.r, 0.1f);
    EXPECT_NEAR(middle.r, 0.5f, 0.06f);
    EXPECT_GT(top.r, 0.9f);
}

TEST_F(RenderFixture, RotatedShapeFollowsItsTransform) {
    auto* s = Shape({0, 0, 0}, ShapeKind::Rectangle, {6, 1}, kRed);
    EXPECT_TRUE(Near(PixelAt(0, 2.5f), kBackground));
    // Turned by 90 degrees, the 6 x 1 bar reaches 3 units up but only 0.5 sideways, so the two
    // probes at distance 2.5 trade places.
    s->transform().SetEulerAngles({0, 0, 90});
    EXPECT_TRUE(Near(PixelAt(0, 2.5f), kRed));
    EXPECT_TRUE(Near(PixelAt(2.5f, 0), kBackground));
}

// A quarter-turned picture can land as a screen-aligned rectangle; SDL's software renderer must
// not take it for a plain copy and draw it unturned. Arrows pointing up, turned to point right.
TEST_F(RenderFixture, QuarterTurnedPicturesPointWhereTheyAreTurned) {
    rs().SetResolution(400, 200);
    camera_->orthographicSize = 2;  // 50 pixels a unit
    const std::vector<Vec2> arrow = {{0, 0.25f},        {0.2f, 0.04f},    {0.075f, 0.04f}, {0.075f, -0.22f},
                                     {-0.075f, -0.22f}, {-0.075f, 0.04f}, {-0.2f, 0.04f}};
    // Neighbours are 0.6 * 50 = 30 pixels apart across and 0.07 * 50 = 3.5 pixels up, so the
    // arrows fall by turns on whole and half pixel rows and the turn is tried at both alignments.
    std::vector<Vec2> at;
    for (int i = 0; i < 7; ++i)
        at.push_back({-1.8f + 0.6f * i, -0.6f + 0.07f * i});
    for (const Vec2& p : at) {
        // The size equals the extent of the points: 0.2 + 0.2 wide and 0.25 + 0.22 high.
        auto* s = Shape({p.x, p.y, 0}, ShapeKind::Polygon, {0.4f, 0.47f}, kWhite);
        s->style.points = arrow;
        s->style.outlineWidth = 0.025f;
        s->style.outlineColor = Color(0, 0, 0, 0.2f);
        s->color = kBlue;
        s->transform().SetEulerAngles({0, 0, -90});
    }
    Image img;
    ASSERT_TRUE(rs().RenderToImage(world_, img));
    // PixelAt cannot be used here: it assumes 10 pixels per unit around (50, 50), while this
    // screen has 50 per unit around (200, 100). One picture also serves all seven arrows.
    auto pixel = [&](float x, float y) {
        return img.ColorAt(static_cast<int>(200 + x * 50), static_cast<int>(100 - y * 50));
    };
    for (const Vec2& p : at) {
        SCOPED_TRACE(testing::Message() << "arrow at " << p.x << ", " << p.y);
        // On an unturned arrow (0.12, 0) would be beside the shaft, whose half width is 0.075, and
        // (0, -0.12) would be on it. Both probes therefore change colour if the turn is lost.
        EXPECT_TRUE(Near(pixel(p.x + 0.12f, p.y), kBlue, 0.1f)) << "the head points right";
        EXPECT_TRUE(Near(pixel(p.x, p.y - 0.12f), kBackground, 0.1f)) << "not down";
    }
}

// ---- camera: culling, sorting, position ---------------------------------------------------------

TEST_F(RenderFixture, CullingMaskHidesLayersNotInIt) {
    Shape({-2, 0, 0}, ShapeKind::Rectangle, {2, 2}, kRed, 0);
    Shape({2, 0, 0}, ShapeKind::Rectangle, {2, 2}, kGreen, 3);
    struct Case {
        // Bit n admits layer n: 1u << 3 shows the green shape on layer 3 and hides the red one on
        // layer 0. A mask of 0 still clears the picture to the background.
        std::uint32_t mask;
        Color left, right;
    } cases[] = {{0xffffffffu, kRed, kGreen},
                 {1u << 0, kRed, kBackground},
                 {1u << 3, kBackground, kGreen},
                 {0, kBackground, kBackground}};
    for (const auto& c : cases) {
        camera_->cullingMask = c.mask;
        EXPECT_TRUE(Near(PixelAt(-2, 0), c.left)) << "mask " << c.mask;
        EXPECT_TRUE(Near(PixelAt(2, 0), c.right)) << "mask " << c.mask;
    }
}

TEST_F(RenderFixture, SortingLayerThenOrderThenDistance) {
    // The position in this list is the rank: a layer named later draws over one named earlier,
    // whatever the order within the layers.
    world_.settings().raw["rendering"]["sortingLayers"] = {"Background", "Default", "Front"};
    // Both squares have the same size and the cases move them only in z, so the pixel at the
    // centre shows just the one drawn last.
    auto* red = Shape({0, 0, 0}, ShapeKind::Rectangle, {2, 2}, kRed);
    auto* blue = Shape({0, 0, 0}, ShapeKind::Rectangle, {2, 2}, kBlue);  // enabled later: on top by default
    struct Case {
        const char* name;
        const char* redLayer;
        int redOrder;
        // The camera stands at z = -10 and looks towards +z, so z = -1 is 9 units away and beats z
        // = 0 at 10 units, but only while layer and order are equal.
        float redZ;
        const char* blueLayer;
        int blueOrder;
        float blueZ;
        Color top;
    } cases[] = {
        {"ties: later enabled on top", "Default", 0, 0, "Default", 0, 0, kBlue},
        {"higher order on top", "Default", 5, 0, "Default", 0, 0, kRed},
        {"nearer (smaller z) on top", "Default", 0, -1, "Default", 0, 0, kRed},
        {"order beats distance", "Default", 0, -1, "Default", 1, 0, kBlue},
        {"layer beats order", "Front", 0, 0, "Default", 99, 0, kRed},
        {"layer listed first is behind", "Default", 0, 0, "Background", 99, -5, kRed},
    };
    // The same two renderers serve all cases, so each pass sets every field that sorting looks at;
    // one left out would carry over from the case before. Blue stays the later enabled one
    // throughout, which decides the tie.
    for (const auto& c : cases) {
        red->sortingLayer = c.redLayer;
        red->sortingOrder = c.redOrder;
        red->transform().SetPosition({0, 0, c.redZ});
        blue->sortingLayer = c.blueLayer;
        blue->sortingOrder = c.blueOrder;
        blue->transform().SetPosition({0, 0, c.blueZ});
        EXPECT_TRUE(Near(PixelAt(0, 0), c.top)) << c.name;
    }
}

TEST_F(RenderFixture, CamerasDrawInDepthOrderAndFollowTheirPosition) {
    Shape({3, 0, 0}, ShapeKind::Rectangle, {1, 1}, kRed);
    // PixelAt(0, 0) reads the middle pixel wherever the camera is, because its formula assumes a
    // camera at the origin. After this move that pixel shows world x = 3.
    camera_->transform().SetPosition({3, 0, -10});
    EXPECT_TRUE(Near(PixelAt(0, 0), kRed));  // the camera looks at x = 3
    // A second camera with greater depth and its own background draws over the first.
    GameObject* o = world_.CreateObject("Overlay Camera");
    auto* overlay = o->AddComponent<Camera>();
    overlay->depth = 1;
    overlay->backgroundColor = kGreen;
    // With an empty mask the overlay adds nothing but its clear colour, so green at the centre can
    // only come from its clearing after the first camera has drawn.
    overlay->cullingMask = 0;
    EXPECT_TRUE(Near(PixelAt(0, 0), kGreen));
    // Without clearing, the overlay leaves the first camera's picture standing, and the red square
    // shows again.
    overlay->clearFlags = CameraClear::Nothing;
    EXPECT_TRUE(Near(PixelAt(0, 0), kRed));
}

TEST_F(RenderFixture, ScreenAndWorldPointsRoundTrip) {
    camera_->transform().SetPosition({1, 2, -10});
    // Pixel (50, 50) is the middle of the 100 x 100 screen and so maps to the camera's own
    // position.
    const Vec3 w = camera_->ScreenToWorldPoint({50, 50});
    EXPECT_FLOAT_EQ(w.x, 1);
    EXPECT_FLOAT_EQ(w.y, 2);
    const Vec3 corner = camera_->ScreenToWorldPoint({0, 0});
    EXPECT_FLOAT_EQ(corner.x, -4);  // half width 5 units at 10 px per unit
    // Pixel rows count downwards while world y grows upwards, so the top row is 2 + 5 = 7.
    EXPECT_FLOAT_EQ(corner.y, 7);
    // The inverse of the corner above. The comparison allows 1e-4 because float rounding need not
    // land on exactly 0.
    const Vec2 back = camera_->WorldToScreenPoint({-4, 7, 0});
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
}

TEST_F(RenderFixture, ResolutionChangeKeepsDrawing) {
    Shape({0, 0, 0}, ShapeKind::RoundedRectangle, {2, 2}, kRed);
    // This first picture makes the device textures exist before the resolution changes; without it
    // there would be nothing to make again.
    EXPECT_TRUE(Near(PixelAt(0, 0), kRed));
    // The offscreen device makes a new renderer: every cached device texture must be re-made.
    rs().SetResolution(200, 100);
    EXPECT_EQ(Screen::width(), 200);
    EXPECT_EQ(camera_->pixelWidth(), 200);
    Image img;
    ASSERT_TRUE(rs().RenderToImage(world_, img));
    ASSERT_EQ(img.width, 200);
    // The height is still 100, so the scale stays at 10 pixels per unit and only the centre moves,
    // to x = 100. Column 20 is world x = -8, far from the shape.
    EXPECT_TRUE(Near(img.ColorAt(100, 50), kRed));
    EXPECT_TRUE(Near(img.ColorAt(20, 50), kBackground));
}

// ---- materials ---------------------------------------------------------------------------------

TEST_F(RenderFixture, SharedMaterialChangeReachesEveryUserAndInstancesStayApart) {
    auto shared = std::make_shared<Material>();
    shared->SetColor("_Color", kWhite);
    // White fill lets the material's colour through unchanged, so a probe shows directly which
    // material a shape uses.
    auto* a = Shape({-2, 0, 0}, ShapeKind::Rectangle, {2, 2}, kWhite);
    auto* b = Shape({2, 0, 0}, ShapeKind::Rectangle, {2, 2}, kWhite);
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // The colour is set after both renderers were given the material; they refer to the same
    // object, so neither has to be told.
    shared->SetColor("_Color", kGreen);
    EXPECT_TRUE(Near(PixelAt(-2, 0), kGreen));
    EXPECT_TRUE(Near(PixelAt(2, 0), kGreen));

    // b takes a private copy; the shared one changes only a from now on.
    b->material()->SetColor("_Color", kBlue);
    shared->SetColor("_Color", kRed);
    EXPECT_TRUE(Near(PixelAt(-2, 0), kRed));
    EXPECT_TRUE(Near(PixelAt(2, 0), kBlue));
    // Asking for material() puts the private copy into the renderer's slot, so sharedMaterial()
    // now returns that copy as well.
    EXPECT_NE(b->sharedMaterial(), shared);
}

// A renderer that had its own copies and is then given shared materials (a face change) must copy
// again before a change through material() (a dissolve): the shared asset and its other users stay
// as they were.
TEST_F(RenderFixture, MaterialAfterSharedMaterialsAreSetCopiesThemAgain) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to this plain function pointer. The last case ignores
        // the material it is passed and hands the renderer its own copy back.
        void (*share)(Renderer&, const MaterialRef&);
    };
    const Case cases[] = {
        {"SetSharedMaterials", [](Renderer& r, const MaterialRef& m) { r.SetSharedMaterials({m}); }},
        {"SetSharedMaterial", [](Renderer& r, const MaterialRef& m) { r.SetSharedMaterial(m); }},
        {"own copy handed back",
         [](Renderer& r, const MaterialRef&) { r.SetSharedMaterials({r.material()}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new material for each case, so the colours set in one cannot decide the result of the
        // next.
        auto face = std::make_shared<Material>();
        face->SetColor("_Color", kGreen);
        auto* a = Shape({-2, 0, 0}, ShapeKind::Rectangle, {2, 2}, kWhite);
        auto* b = Shape({2, 0, 0}, ShapeKind::Rectangle, {2, 2}, kWhite);
        b->SetSharedMaterial(face);
        // This puts a into the state the test is about: it already owns a copy. If that were still
        // remembered after share, material() would return the shared object and the red below
        // would reach face.
        a->material()->SetColor("_Color", kBlue);  // a works on a copy of its own first

        c.share(*a, face);
        // Has to be read before material(), which replaces what sharedMaterial() returns.
        const MaterialRef given = a->sharedMaterial();
        const MaterialRef mine = a->material();
        // Holds for the third case too: a material passed in through a setter counts as shared,
        // even when it was the renderer's own copy a moment ago.
        EXPECT_NE(mine, given);
        EXPECT_EQ(a->material(), mine) << "a copy is made once";
        mine->SetColor("_Color", kRed);
        EXPECT_EQ(face->GetColor("_Color"), kGreen);
        EXPECT_TRUE(Near(PixelAt(-2, 0), kRed));
        EXPECT_TRUE(Near(PixelAt(2, 0), kGreen));
        // Removes both shapes, so the next case's picture holds only its own pair.
        world_.DestroyImmediate(&a->gameObject());
        world_.DestroyImmediate(&b->gameObject());
    }
}

TEST_F(RenderFixture, SharingTheFirstMaterialKeepsTheOwnCopiesOfTheOthers) {
    auto first = std::make_shared<Material>();
    auto second = std::make_shared<Material>();
    auto* s = Shape({0, 0, 0}, ShapeKind::Rectangle, {2, 2}, kWhite);
    s->SetSharedMaterials({first, second});
    // materials() gives copies for all slots, so writing to this one must leave second untouched,
    // as the last check confirms.
    const MaterialRef ownSecond = s->materials()[1];
    ownSecond->SetFloat("_Amount", 0.5f);

    auto face = std::make_shared<Material>();
    // Replaces slot 0 only. Ownership is kept for each slot apart: slot 0 is shared again, slot 1
    // remains the renderer's own.
    s->SetSharedMaterial(face);
    EXPECT_EQ(s->sharedMaterials()[0], face);
    EXPECT_EQ(s->sharedMaterials()[1], ownSecond);
    // Copies slot 0 before the write, so face gets no "_Amount". Slot 1 must not be copied again,
    // or a reference such as ownSecond would no longer be the material that is drawn.
    s->material()->SetFloat("_Amount", 0.75f);
    EXPECT_FALSE(face->HasFloat("_Amount"));
    EXPECT_EQ(s->materials()[1], ownSecond) << "the second slot was the renderer's own already";
    EXPECT_FALSE(second->HasFloat("_Amount"));
}

TEST_F(RenderFixture, RendererTintMultipliesMaterialColour) {
    auto m = std::make_shared<Material>();
    m->SetColor("_Color", Color(1, 1, 0, 1));
    auto* s = Shape({0, 0, 0}, ShapeKind::Rectangle, {2, 2}, kWhite);
    s->SetSharedMaterial(m);
    s->SetTint(Color(1, 0.5f, 1, 1));
    // White fill times material (1, 1, 0) times tint (1, 0.5, 1) gives (1, 0.5, 0): each channel
    // is a plain product.
    EXPECT_TRUE(Near(PixelAt(0, 0), Color(1, 0.5f, 0, 1)));
    // Alpha multiplies as well, so a tint alpha of 0 makes the shape vanish although fill and
    // material are opaque.
    s->SetTint(Color(1, 1, 1, 0));
    EXPECT_TRUE(Near(PixelAt(0, 0), kBackground));
}

TEST_F(RenderFixture, MaterialFileReadsEveryKindOfProperty) {
    Image noise(2, 2, 0xff808080u);
    std::filesystem::create_directories(dir_ / "Textures");
    ASSERT_TRUE(noise.SavePng((dir_ / "Textures/Noise.png").string(), nullptr));
    std::ofstream(dir_ / "Mat.json") << R"({"type": "Material", "shader": "Dissolve",
        "colors": {"_Color": "#ff000080", "_HColor": [0, 1, 0]}, "floats": {"_Amount": 0.25},
        "textures": {"_DissolveTex": "Textures/Noise.png"}, "vectors": {"_Texture_ST": [0.5, 0.5, 0, 0.5]},
        "keywords": ["ENABLE_DISSOLVE"]})";
    std::string error;
    // The name is given without ".json", and the texture path inside the file is relative to the
    // asset folder, not to the material file.
    auto m = world_.assets().Load<Material>("Mat", &error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->shader, "Dissolve");
    // The last two hex digits are the alpha: 0x80 = 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(m->GetColor("_Color").a, 128 / 255.f, 1e-3);
    // Only three numbers are given in the file; equality with kGreen shows that a missing alpha is
    // read as 1.
    EXPECT_EQ(m->GetColor("_HColor"), kGreen);
    EXPECT_FLOAT_EQ(m->GetFloat("_Amount"), 0.25f);
    ASSERT_TRUE(m->GetTexture("_DissolveTex"));
    EXPECT_EQ(m->GetTexture("_DissolveTex")->width(), 2);
    EXPECT_EQ(m->GetVector("_Texture_ST"), Vec4(0.5f, 0.5f, 0, 0.5f));
    EXPECT_TRUE(m->IsKeywordEnabled("ENABLE_DISSOLVE"));
    m->DisableKeyword("ENABLE_DISSOLVE");
    EXPECT_FALSE(m->IsKeywordEnabled("ENABLE_DISSOLVE"));
    // Loaded once per path: the same object for every user.
    EXPECT_EQ(world_.assets().Load<Material>("Mat"), m);
}

// ---- dissolve ----------------------------------------------------------------------------------

int CountColour(const Image& img, const Color& c, int x0, int y0, int x1, int y1) {
    // x1 and y1 are exclusive: 25, 25, 75, 75 covers 50 * 50 = 2500 pixels, or world -2.5 to 2.5,
    // which keeps clear of the edges of a 6 x 6 shape at 3.
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (Near(img.ColorAt(x, y), c)) ++n;
    return n;
}

TEST_F(RenderFixture, DissolveAmountZeroIsWholeOneIsGone) {
    auto m = std::make_shared<Material>();
    m->EnableKeyword("ENABLE_DISSOLVE");
    auto* s = Shape({0, 0, 0}, ShapeKind::Rectangle, {6, 6}, kRed);
    s->SetSharedMaterial(m);
    struct Case {
        float amount;
        // The ends are exact because nothing may be missing at 0 and nothing may remain at 1. The
        // range at 0.5 is wide, since how much is gone there depends on the noise and need not be
        // half.
        int minRed, maxRed;  // of the 50 x 50 pixels well inside the shape
    } cases[] = {{0, 2500, 2500}, {0.5f, 300, 2200}, {1, 0, 0}};
    for (const auto& c : cases) {
        m->SetFloat("_Amount", c.amount);
        Image img;
        ASSERT_TRUE(rs().RenderToImage(world_, img));
        const int red = CountColour(img, kRed, 25, 25, 75, 75);
        EXPECT_GE(red, c.minRed) << "amount " << c.amount;
        EXPECT_LE(red, c.maxRed) << "amount " << c.amount;
        if (c.amount == 1) {
            // Having no red left is not enough: pixels in an edge colour would pass that check, so
            // each one must be background.
            EXPECT_EQ(CountColour(img, kBackground, 25, 25, 75, 75), 2500);
        }
    }
    // Without the keyword the amount means nothing.
    m->DisableKeyword("ENABLE_DISSOLVE");
    // The amount is still 1 from the last case, so with the keyword on this pixel would be
    // background.
    EXPECT_TRUE(Near(PixelAt(0, 0), kRed));
}

TEST_F(RenderFixture, DissolveTextureDecidesWhichPixelsGo) {
    // Left half of the noise dark (goes first), right half bright.
    Image noise(2, 1);
    // 0x10 is about 0.06 and 0xf0 about 0.94, so an amount of 0.5 lies well between them. The
    // probes at -2 and 2 keep away from the seam at x = 0, where the two texels meet.
    noise.At(0, 0) = 0xff101010u;
    noise.At(1, 0) = 0xfff0f0f0u;
    auto tex = std::make_shared<Texture>("noise", noise);
    auto m = std::make_shared<Material>();
    m->EnableKeyword("ENABLE_DISSOLVE");
    m->SetTexture("_DissolveTex", tex);
    m->SetFloat("_Amount", 0.5f);
    auto* s = Shape({0, 0, 0}, ShapeKind::Rectangle, {6, 2}, kRed);
    s->SetSharedMaterial(m);
    EXPECT_TRUE(Near(PixelAt(-2, 0), kBackground));
    EXPECT_TRUE(Near(PixelAt(2, 0), kRed));
}

// The dissolve keeps the noise of each pixel between frames: the picture at an amount must not
// depend on the amounts drawn before it, nor survive a change of the noise picture.
TEST_F(RenderFixture, DissolveAtAnAmountIsTheSameWhateverCameBefore) {
    auto render = [this] {
        Image img;
        EXPECT_TRUE(rs().RenderToImage(world_, img));
        return img;
    };
    auto m = std::make_shared<Material>();
    m->EnableKeyword("ENABLE_DISSOLVE");
    m->SetColor("_EdgeColor", kGreen);
    auto* s = Shape({0, 0, 0}, ShapeKind::Rectangle, {6, 6}, kRed);
    s->SetSharedMaterial(m);
    // Draws once with the green edge, so that there is an earlier picture the later ones could
    // wrongly reuse.
    m->SetFloat("_Amount", 0.2f);
    render();
    m->SetColor("_EdgeColor", kBlue);  // made again whole at the next amount
    // The amounts go down as well as up: 0.45 after 0.7 must bring pixels back, which an update
    // that only ever removes pixels would miss.
    for (float a : {0.7f, 0.45f, 0.6f}) {
        m->SetFloat("_Amount", a);
        render();
    }
    // Draws again at an unchanged 0.6, so the comparison also covers a frame in which nothing
    // differs from the one before.
    const Image stepped = render();

    // A renderer that has drawn none of the earlier amounts. It shares the material, so it
    // dissolves at the same 0.6, and s is switched off so that only the new shape is in the
    // picture.
    auto* fresh = Shape({0, 0, 0}, ShapeKind::Rectangle, {6, 6}, kRed);
    fresh->SetSharedMaterial(m);
    s->SetEnabled(false);
    EXPECT_EQ(render().pixels, stepped.pixels);
    // Blue above 0.3 can come only from the edge band: the red fill has no blue and the background
    // has 0.2.
    int edge = 0;
    for (int y = 20; y < 80; ++y)
        for (int x = 20; x < 80; ++x)
            edge += stepped.ColorAt(x, y).b > 0.3f;
    EXPECT_GT(edge, 0) << "an edge band is drawn";

    // A new noise picture: the left half goes first.
    Image noise(2, 1);
    noise.At(0, 0) = 0xff101010u;
    noise.At(1, 0) = 0xfff0f0f0u;
    // The amount is still 0.6, between the two texels at about 0.06 and 0.94, so noise kept from
    // the old picture would show up as wrong halves.
    m->SetTexture("_DissolveTex", std::make_shared<Texture>("noise", noise));
    EXPECT_TRUE(Near(PixelAt(-2, 0), kBackground));
    EXPECT_TRUE(Near(PixelAt(2, 0), kRed));
}

// ---- sprites -----------------------------------------------------------------------------------

class SpriteFixture : public RenderFixture {
  protected:
    // A 2 x 2 picture: top row red, green; bottom row blue, white.
    void SetUp() override {
        // Done in SetUp and not in a constructor, because the ASSERT macros return from the
        // function and cannot be used in a constructor.
        Image img(2, 2);
        img.At(0, 0) = PackColor(kRed);
        img.At(1, 0) = PackColor(kGreen);
        img.At(0, 1) = PackColor(kBlue);
        img.At(1, 1) = PackColor(kWhite);
        std::filesystem::create_directories(dir_ / "Sprites");
        ASSERT_TRUE(img.SavePng((dir_ / "Sprites/Quad.png").string(), nullptr));
        std::string error;
        texture_ = rs().textures().Load(world_.assets(), "Sprites/Quad.png", &error);
        ASSERT_TRUE(texture_) << error;
        GameObject* o = world_.CreateObject("Sprite");
        sprite_ = o->AddComponent<SpriteRenderer>();
        sprite_->sprite = texture_;
        // Each picture pixel covers 2 x 2 units, so probes at (-1, 1) or (1, -1) hit the middle of
        // one colour, away from the seams.
        sprite_->pixelsPerUnit = 0.5f;  // 2 px = 4 units
    }
    TextureRef texture_;
    SpriteRenderer* sprite_ = nullptr;
};

TEST_F(SpriteFixture, FramesAndFlips) {
    auto m = std::make_shared<Material>();
    sprite_->SetSharedMaterial(m);
    struct Case {
        const char* name;
        // The first two numbers are the size of the frame as a share of the picture, the last two
        // its offset: {0.5, 0.5, 0.5, 0.5} is the top right quarter, which is green.
        Vec4 st;
        bool flipX, flipY;
        // The cases with a frame probe the centre: one cell then fills the sprite, and its middle
        // shows a single colour.
        Vec2 probe;
        Color want;
    } cases[] = {
        {"whole, top left", {1, 1, 0, 0}, false, false, {-1, 1}, kRed},
        {"whole, bottom right", {1, 1, 0, 0}, false, false, {1, -1}, kWhite},
        {"flip x", {1, 1, 0, 0}, true, false, {-1, 1}, kGreen},
        {"flip y", {1, 1, 0, 0}, false, true, {-1, 1}, kBlue},
        // Frames count v from the bottom: offset (0, 0) is the bottom left cell.
        {"frame bottom left", {0.5f, 0.5f, 0, 0}, false, false, {0, 0}, kBlue},
        {"frame top right", {0.5f, 0.5f, 0.5f, 0.5f}, false, false, {0, 0}, kGreen},
    };
    for (const auto& c : cases) {
        m->SetVector("_Texture_ST", c.st);
        sprite_->flipX = c.flipX;
        sprite_->flipY = c.flipY;
        EXPECT_TRUE(Near(PixelAt(c.probe.x, c.probe.y), c.want)) << c.name;
    }
}

TEST_F(SpriteFixture, MainTextureFromMaterialAndTint) {
    // With no sprite set, the renderer falls back to the material's "_MainTex". The probe hits the
    // white pixel, so the result is the material's colour alone.
    sprite_->sprite = nullptr;
    auto m = std::make_shared<Material>();
    m->SetTexture("_MainTex", texture_);
    m->SetColor("_Color", Color(0.5f, 0.5f, 0.5f, 1));
    sprite_->SetSharedMaterial(m);
    EXPECT_TRUE(Near(PixelAt(1, -1), Color(0.5f, 0.5f, 0.5f, 1)));
}

TEST_F(RenderFixture, MissingTextureIsAClearErrorNotACrash) {
    LogCapture log;
    std::string error;
    EXPECT_FALSE(rs().textures().Load(world_.assets(), "Sprites/Missing.png", &error));
    EXPECT_NE(error.find("Sprites/Missing.png"), std::string::npos) << error;

    // In a scene file the load fails as a whole, naming the file, the object and the field.
    std::filesystem::create_directories(dir_ / "Scenes");
    std::ofstream(dir_ / "Scenes/Broken.json") << R"({"objects": [{"name": "Hero", "components": [
        {"type": "SpriteRenderer", "sprite": "Sprites/Missing.png"}]}]})";
    EXPECT_EQ(world_.scenes().LoadScene("Scenes/Broken", LoadSceneMode::Additive), nullptr);
    EXPECT_TRUE(log.Contains("Sprites/Missing.png")) << log.Text();
    EXPECT_TRUE(log.Contains("sprite")) << log.Text();
    // The object was named in the broken file, so finding it would mean that a failed load leaves
    // half a scene behind.
    EXPECT_EQ(world_.FindObject("Hero"), nullptr);
    // A sprite without a texture draws nothing.
    ASSERT_TRUE(camera_->IsAlive());
    // The new sprite stands at the origin, right under the probe, so anything drawn in place of
    // the missing texture would be seen.
    world_.CreateObject("Empty")->AddComponent<SpriteRenderer>();
    EXPECT_TRUE(Near(PixelAt(0, 0), kBackground));
}

// ---- lines and trails --------------------------------------------------------------------------

TEST_F(RenderFixture, LineDrawsAlongItsPoints) {
    auto* line = world_.CreateObject("Line")->AddComponent<LineRenderer>();
    // Two legs with a corner at the origin. The straight way from first to last point would pass
    // through (-2, 2), so the background probe there shows that the corner is respected.
    line->positions = {{-4, 0, 0}, {0, 0, 0}, {0, 4, 0}};
    line->SetWidth(0.6f);
    line->SetColors(kGreen, kGreen);
    EXPECT_TRUE(Near(PixelAt(-2, 0), kGreen));
    EXPECT_TRUE(Near(PixelAt(0, 2), kGreen));
    EXPECT_TRUE(Near(PixelAt(-2, 2), kBackground));
    LogCapture log;
    // The line has three points, so index 7 is out of range: it is reported with one error and
    // must not crash.
    line->SetPosition(7, {0, 0, 0});
    EXPECT_EQ(log.Errors(), 1);
}

TEST_F(RenderFixture, TrailFadesByTimeAndClears) {
    GameObject* o = world_.CreateObject("Comet");
    auto* trail = o->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->startWidth = trail->endWidth = 0.6f;
    trail->startColor = trail->endColor = kWhite;
    // Twenty moves of 0.2 bring the object from x = -4 to 0, so the probe at -2 lies in the middle
    // of the path.
    for (int i = 0; i <= 20; ++i) {
        o->transform().SetPosition({-4 + i * 0.2f, 0, 0});
        world_.Step();
    }
    // 0.33 s of movement at 12 units per second: the whole path is still there.
    EXPECT_GT(trail->positionCount(), 15);
    EXPECT_TRUE(Near(PixelAt(-2, 0), kWhite));
    world_.Step(40);  // standing still for 0.66 s: every point has expired
    // One point may remain where the object stands; a single point has no length to draw.
    EXPECT_LE(trail->positionCount(), 1);
    EXPECT_TRUE(Near(PixelAt(-2, 0), kBackground));
    // Two more moves, so that Clear has a new trail to remove and not one that has already run
    // out.
    o->transform().SetPosition({0, 0, 0});
    world_.Step();
    o->transform().SetPosition({2, 0, 0});
    world_.Step();
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

// ---- particles ---------------------------------------------------------------------------------

TEST_F(RenderFixture, ParticlesLiveTheirLifetimeAndChildrenCount) {
    GameObject* root = world_.CreateObject("Burst");
    auto* parent = root->AddComponent<ParticleEffect>();
    parent->playOnAwake = false;
    parent->duration = 0.1f;
    // Made under root's transform: this link is what lets Play, Stop and IsAlive on the parent
    // reach the child.
    GameObject* child = world_.CreateObject("Sparks", &root->transform());
    auto* sparks = child->AddComponent<ParticleEffect>();
    sparks->playOnAwake = false;
    sparks->duration = 0.1f;
    sparks->bursts = {{0, 12}};
    // Both ends of the range are equal, so all 12 particles end together and the counts below do
    // not depend on chance.
    sparks->lifetime = {0.5f, 0.5f};
    parent->Stop(true, true);  // both played on enable (playOnAwake was still set then)

    EXPECT_FALSE(parent->IsAlive());
    parent->Play();  // plays the child too
    world_.Step();
    EXPECT_EQ(sparks->particleCount(), 12);
    EXPECT_TRUE(parent->IsAlive());
    world_.Step(20);  // 0.35 s: both are past their duration, the child's particles live on
    // With false only the effect itself is asked; by default its children count too, and their
    // particles keep the parent alive.
    EXPECT_FALSE(parent->IsAlive(false));
    EXPECT_TRUE(parent->IsAlive());
    // 1 + 20 + 12 = 33 steps of 1/60 s make 0.55 s, just beyond the lifetime of 0.5 s.
    world_.Step(12);  // past 0.5 s
    EXPECT_EQ(sparks->particleCount(), 0);
    EXPECT_FALSE(parent->IsAlive());

    // Stop ends emission at once; with clear, the particles go too.
    sparks->emissionRate = 100;
    sparks->looping = true;
    parent->Play();
    world_.Step(3);
    // Playing again repeats the burst of 12, and 100 per second over 3 steps adds about 5, so more
    // than 12 shows that both ways of emitting work together.
    EXPECT_GT(sparks->particleCount(), 12);
    parent->Stop(true, true);
    EXPECT_FALSE(parent->IsAlive());
}

TEST_F(RenderFixture, ParticlesDrawSoftDiscsWithColourOverLife) {
    auto* fx = world_.CreateObject("Puff")->AddComponent<ParticleEffect>();
    // One particle without speed stays at the origin, so the probe always hits the centre of its
    // disc, away from the soft rim.
    fx->speed = {0, 0};
    fx->size = {2, 2};
    fx->bursts = {{0, 1}};
    fx->lifetime = {1, 1};
    fx->startColor = kRed;
    fx->endColor = kBlue;
    fx->Play();
    world_.Step();
    // One step of the one-second life has passed, so the colour has already moved about 0.017
    // towards blue; the wider tolerance leaves room for that.
    EXPECT_TRUE(Near(PixelAt(0, 0), kRed, 0.06f));
    world_.Step(29);  // half its life
    const Color mid = PixelAt(0, 0);
    // 30 steps are half the life, so the colour is halfway between red and blue: 0.5 in both
    // channels.
    EXPECT_NEAR(mid.r, 0.5f, 0.08f);
    EXPECT_NEAR(mid.b, 0.5f, 0.08f);
}

// ---- render textures and camera effects ---------------------------------------------------------

// Tints the picture through a half-size temporary, as a blur-and-composite effect would.
class TintEffect : public CameraEffect {
  public:
    Color tint = kWhite;
    void OnRenderImage(Graphics& g, RenderTexture& src, RenderTexture& dst) override {
        // The temporary is borrowed and given back in the same call. The release must come after
        // Blit, which still reads from it.
        RenderTexture* half = g.GetTemporary(src.width / 2, src.height / 2);
        g.FourTapBlit(src, *half, 1);
        g.Blit(*half, dst, tint);
        g.ReleaseTemporary(half);
        ++calls;
    }
    // Lets a test check that the hook runs once for a rendered picture.
    int calls = 0;
};

TEST_F(RenderFixture, CameraIntoRenderTextureAndThroughAnEffect) {
    Shape({0, 0, 0}, ShapeKind::Rectangle, {4, 4}, kWhite);
    // An off-screen camera sees the shape into a texture; the screen camera sees nothing of it.
    auto target = RenderTexture::Create(50, 50);
    TextureCamera(target, kBlue);
    camera_->cullingMask = 0;
    // This probe also does the drawing for the next lines: rendering the world runs the texture
    // camera too, so it has to come before ReadPixels.
    EXPECT_TRUE(Near(PixelAt(0, 0), kBackground));
    Image img;
    ASSERT_TRUE(target->ReadPixels(*rs().device(), img));
    EXPECT_TRUE(Near(img.ColorAt(25, 25), kWhite));  // 5 px per unit on a 50 px texture
    // Pixel (2, 2) is world x = (2 - 25) / 5 = -4.6, outside the square's half width of 2, so it
    // shows the texture camera's own clear colour.
    EXPECT_TRUE(Near(img.ColorAt(2, 2), kBlue));

    // The screen camera with an effect: its picture goes through the hook.
    camera_->cullingMask = 0xffffffffu;
    auto* fx = camera_->gameObject().AddComponent<TintEffect>();
    fx->tint = Color(0, 1, 1, 1);
    EXPECT_TRUE(Near(PixelAt(0, 0), Color(0, 1, 1, 1)));
    // Exactly one picture has been made since the effect was added.
    EXPECT_EQ(fx->calls, 1);
    // The tint covers the whole picture and not just the shape: the background loses its red too,
    // while green and blue stay as they were.
    EXPECT_TRUE(Near(PixelAt(4, 4), Color(0, kBackground.g, kBackground.b, 1)));
    // A disabled effect is skipped.
    fx->SetEnabled(false);
    EXPECT_TRUE(Near(PixelAt(0, 0), kWhite));
}

TEST_F(RenderFixture, RenderTextureAsDataAsset) {
    std::ofstream(dir_ / "Targets.json") << R"({"type": "RenderTexture", "width": 64, "height": 32})";
    auto rt = world_.assets().Load<RenderTexture>("Targets");
    ASSERT_TRUE(rt);
    EXPECT_EQ(rt->width, 64);
    camera_->targetTexture = rt;
    // 64 / 32 = 2: the shape of the target counts, not that of the square screen.
    EXPECT_FLOAT_EQ(camera_->aspect(), 2.f);
}

TEST_F(RenderFixture, ScreenshotWritesThePicture) {
    Shape({0, 0, 0}, ShapeKind::Circle, {4, 4}, kRed);
    const std::string file = (dir_ / "frame.png").string();
    // ASSERT, because the lines below read the file back.
    ASSERT_TRUE(RenderSystem::Screenshot(world_, file));
    Image back;
    ASSERT_TRUE(Image::LoadPng(file, back, nullptr));
    EXPECT_EQ(back.width, 100);
    EXPECT_TRUE(Near(back.ColorAt(50, 50), kRed));

    // Failed writes are reported with the reason; no folder is made and nothing cut off is left.
    struct Case {
        std::string file;
        const char* why;
    };
    // Three ways to fail at different points: the folder is missing, the file opens but cannot
    // take the data (/dev/full on Linux refuses writes as a full disk would), and the path is a
    // folder itself.
    for (const Case& c :
         {Case{(dir_ / "shots/frame.png").string(), "No such file or directory"},
          Case{"/dev/full", "No space left on device"}, Case{dir_.string(), "Is a directory"}}) {
        SCOPED_TRACE(c.file);
        LogCapture log;
        Log::SetEcho(false);
        EXPECT_FALSE(RenderSystem::Screenshot(world_, c.file));
        Log::SetEcho(true);
        // One failure, one message: reporting the same cause twice would fail here.
        EXPECT_EQ(log.Errors(), 1);
        EXPECT_TRUE(log.Contains(c.why)) << log.Text();
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "shots"));
}

}  // namespace
}  // namespace engine::test
