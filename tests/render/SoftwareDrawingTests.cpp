// The software backend's shortcuts (pictures written in runs, opaque pieces copied unblended,
// discs with their colour in the pixels) must give the picture SDL's own blended copy gives.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/render/Graphics.h"
#include "engine/render/PixelRuns.h"
#include "engine/render/SoftDiscCache.h"
#include "tests/render/RenderFixture.h"

namespace engine::test {
namespace {

// An offscreen SDL software renderer of its own, to compare against SDL's blended copy.
struct SdlCanvas {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SdlCanvas(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    }
    ~SdlCanvas() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    std::uint32_t* pixels() const { return static_cast<std::uint32_t*>(surface->pixels); }
    int pitch() const { return surface->pitch / 4; }
    void Fill(const Image& background) {
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x)
                pixels()[y * pitch() + x] = background.At(x, y);
    }
    Image Read() const {
        Image out(surface->w, surface->h);
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x)
                out.At(x, y) = pixels()[y * pitch() + x];
        return out;
    }
    // SDL's blended 1:1 copy of the picture at (x, y), tinted.
    void Copy(const Image& img, int x, int y, SDL_Color tint = {255, 255, 255, 255}) {
        CopyTo(img, {x, y, img.width, img.height}, tint);
    }
    // SDL's blended copy of the picture stretched over dst, tinted.
    void CopyTo(const Image& img, SDL_Rect dst, SDL_Color tint) {
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                           img.width, img.height);
        ASSERT_TRUE(t) << SDL_GetError();
        SDL_UpdateTexture(t, nullptr, img.pixels.data(), img.width * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(t, tint.a);
        SDL_RenderCopy(renderer, t, nullptr, &dst);
        SDL_RenderFlush(renderer);
        SDL_DestroyTexture(t);
    }
};

Image Noise(int w, int h, unsigned seed, bool opaque = false) {
    std::mt19937 rng(seed);
    Image img(w, h);
    for (auto& p : img.pixels) {
        p = rng();
        // Plenty of fully transparent and fully opaque pixels, as baked pictures have.
        const unsigned kind = rng() % 4;
        if (opaque || kind == 0) p |= 0xff000000u;
        if (!opaque && kind == 1) p &= 0x00ffffffu;
    }
    return img;
}

Image Baked(ShapeKind kind, Vec2 size, float outline, bool filled, std::vector<Vec2> points = {}) {
    ShapeStyle s;
    s.kind = kind;
    s.size = size;
    s.outlineWidth = outline;
    s.filled = filled;
    s.points = std::move(points);
    s.gradient = true;
    s.fillColor = Color(0.9f, 0.3f, 0.1f, 1);
    s.gradientColor = Color(0.1f, 0.4f, 0.9f, 1);
    Rect area;
    return BakeShape(s, {20, 20}, area);
}

TEST(PixelRuns, DrawGivesSdlsBlendedCopyToTheBit) {
    const Image pictures[] = {Noise(13, 9, 1), Baked(ShapeKind::Circle, {1.3f, 1.3f}, 0.1f, true),
                              Baked(ShapeKind::RoundedRectangle, {2, 1}, 0.2f, false), Image(3, 3)};
    struct Place {
        const char* name;
        int x, y;
    } places[] = {
        {"inside", 7, 5}, {"cut left and top", -4, -3}, {"cut right and bottom", 34, 20}, {"outside", 60, 5}};
    const Image background = Noise(40, 30, 9, true);
    for (const Image& pic : pictures)
        for (const Place& at : places) {
            SdlCanvas want(40, 30), got(40, 30);
            ASSERT_TRUE(want.renderer && got.renderer) << SDL_GetError();
            want.Fill(background);
            got.Fill(background);
            want.Copy(pic, at.x, at.y);
            PixelRuns(pic).Draw(pic, got.pixels(), got.pitch(), at.x, at.y, {0, 0, 40, 30});
            EXPECT_EQ(got.Read().pixels, want.Read().pixels)
                << at.name << ", " << pic.width << " x " << pic.height;
        }
}

// Fades and tints: the modulated copy, 1:1 and stretched (SDL's fixed-point stepping up and
// down, odd ratios), over opaque and translucent backgrounds.
TEST(DrawModulated, GivesSdlsModulatedCopyToTheBit) {
    const Image pictures[] = {Noise(13, 9, 2), Baked(ShapeKind::RoundedRectangle, {2, 1}, 0.2f, true),
                              Noise(31, 250, 3)};
    const SDL_Color tints[] = {
        {255, 255, 255, 128}, {200, 120, 40, 255}, {90, 250, 17, 77}, {255, 255, 255, 0}};
    const SDL_Rect places[] = {{7, 5, 0, 0},     {-4, -3, 0, 0},  {60, 40, 0, 0},
                               {3, 2, 37, 29},   {1, 1, 287, 13}, {2, 9, 3, 250},
                               {0, 0, 300, 270}, {5, 5, 1, 1},    {295, 265, 0, 0}};
    for (const bool opaque : {true, false}) {
        const Image background = Noise(300, 270, 9, opaque);
        for (const Image& pic : pictures)
            for (const SDL_Color& tint : tints)
                for (SDL_Rect to : places) {
                    if (to.w == 0) {
                        to.w = pic.width;
                        to.h = pic.height;
                    }
                    SdlCanvas want(300, 270), got(300, 270);
                    ASSERT_TRUE(want.renderer && got.renderer) << SDL_GetError();
                    want.Fill(background);
                    got.Fill(background);
                    want.CopyTo(pic, to, tint);
                    const std::uint32_t argb = (std::uint32_t{tint.a} << 24) | (std::uint32_t{tint.r} << 16) |
                                               (std::uint32_t{tint.g} << 8) | tint.b;
                    const bool drawn =
                        DrawModulated(pic, argb, got.pixels(), got.pitch(),
                                      {to.x, to.y, to.x + to.w, to.y + to.h}, {0, 0, 300, 270});
                    const bool stretched = to.w != pic.width || to.h != pic.height;
                    const bool inside = to.x >= 0 && to.y >= 0 && to.x + to.w <= 300 && to.y + to.h <= 270;
                    // A clipped stretched copy is left to SDL.
                    ASSERT_EQ(drawn, !stretched || inside);
                    if (!drawn) continue;
                    EXPECT_EQ(got.Read().pixels, want.Read().pixels)
                        << pic.width << " x " << pic.height << " onto " << to.x << ", " << to.y << ", "
                        << to.w << " x " << to.h << ", tint " << int(tint.r) << " " << int(tint.g) << " "
                        << int(tint.b) << " " << int(tint.a) << (opaque ? "" : ", translucent background");
                }
    }
}

// RenderContext draws untextured triangle lists of opaque colours unblended, for speed: SDL's
// software filler must give them the blended picture, gradients and edges included.
TEST(OpaqueTriangles, UnblendedGiveTheBlendedPictureToTheBit) {
    std::mt19937 rng(5);
    auto coord = [&](int range) {
        return static_cast<float>(rng() % (range + 20)) - 10.f + (rng() % 1000) / 1000.f;
    };
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (int piece = 0; piece < 140; ++piece) {
        const int base = static_cast<int>(vertices.size());
        const float cx = coord(200), cy = coord(150);
        for (int corner = 0; corner < 4; ++corner) {
            const SDL_Color c{static_cast<Uint8>(rng()), static_cast<Uint8>(rng()), static_cast<Uint8>(rng()),
                              255};
            vertices.push_back({{cx + coord(6) * 0.5f, cy + coord(4) * 0.5f}, c, {0, 0}});
        }
        for (int k : {0, 1, 2, 0, 2, 3})
            indices.push_back(base + k);
    }
    for (const bool opaque : {true, false}) {
        const Image background = Noise(200, 150, 4, opaque);
        SdlCanvas blended(200, 150), unblended(200, 150);
        ASSERT_TRUE(blended.renderer && unblended.renderer) << SDL_GetError();
        blended.Fill(background);
        unblended.Fill(background);
        SDL_SetRenderDrawBlendMode(blended.renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawBlendMode(unblended.renderer, SDL_BLENDMODE_NONE);
        for (SdlCanvas* canvas : {&blended, &unblended}) {
            SDL_RenderGeometry(canvas->renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                               indices.data(), static_cast<int>(indices.size()));
            SDL_RenderFlush(canvas->renderer);
        }
        EXPECT_EQ(unblended.Read().pixels, blended.Read().pixels) << (opaque ? "" : "translucent background");
    }
}

// The row blends go four pixels at a time; every row width puts a different number of pixels
// through the one-pixel rest. The copy is SDL's to the bit; the fill is within one step of SDL's
// own (which divides its two products apart), and a row of it is the same as its pixels one by one.
TEST(RowBlends, GiveSdlsBlendedCopyAndFillPixelForPixel) {
    const int widths[] = {1, 3, 4, 5, 8, 13, 37};
    const SDL_Color fills[] = {{255, 0, 0, 1}, {30, 200, 90, 77}, {255, 255, 255, 128}, {0, 0, 0, 254}};
    for (const bool opaque : {true, false}) {
        const Image background = Noise(40, 4, 7, opaque);
        for (const int width : widths) {
            const Image pic = Noise(width, 4, 11 + width);
            SdlCanvas want(40, 4), got(40, 4);
            ASSERT_TRUE(want.renderer && got.renderer) << SDL_GetError();
            want.Fill(background);
            got.Fill(background);
            want.Copy(pic, 2, 0);
            for (int y = 0; y < 4; ++y)
                BlendRow(&pic.pixels[static_cast<std::size_t>(y) * width], got.pixels() + y * got.pitch() + 2,
                         width);
            EXPECT_EQ(got.Read().pixels, want.Read().pixels)
                << "copy " << width << (opaque ? "" : " translucent");

            // The plain row copy: the picture's pixels as they are, alpha included, and nothing
            // beside the row touched.
            Image pasted = background;
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < width; ++x)
                    pasted.At(2 + x, y) = pic.pixels[static_cast<std::size_t>(y) * width + x];
            got.Fill(background);
            for (int y = 0; y < 4; ++y)
                CopyRow(&pic.pixels[static_cast<std::size_t>(y) * width], got.pixels() + y * got.pitch() + 2,
                        width);
            EXPECT_EQ(got.Read().pixels, pasted.pixels) << "plain copy " << width;

            for (const SDL_Color& c : fills) {
                const std::string name = "fill " + std::to_string(width) + " alpha " + std::to_string(c.a) +
                                         (opaque ? "" : " translucent");
                want.Fill(background);
                got.Fill(background);
                SDL_SetRenderDrawBlendMode(want.renderer, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(want.renderer, c.r, c.g, c.b, c.a);
                const SDL_Rect box{2, 0, width, 4};
                SDL_RenderFillRect(want.renderer, &box);
                SDL_RenderFlush(want.renderer);
                const std::uint32_t argb =
                    (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
                Image single = background;
                for (int y = 0; y < 4; ++y) {
                    BlendFillRow(argb, got.pixels() + y * got.pitch() + 2, width);
                    for (int x = 0; x < width; ++x)
                        BlendFillRow(argb, &single.At(2 + x, y), 1);
                }
                const Image rows = got.Read(), sdl = want.Read();
                EXPECT_EQ(rows.pixels, single.pixels) << name;
                for (std::size_t i = 0; i < rows.pixels.size(); ++i)
                    for (int shift = 0; shift < 32; shift += 8)
                        ASSERT_LE(std::abs(static_cast<int>((rows.pixels[i] >> shift) & 255) -
                                           static_cast<int>((sdl.pixels[i] >> shift) & 255)),
                                  1)
                            << name << ", pixel " << i;
            }
        }
    }
}

// Smoke on the offscreen device is written straight into its pixels: the same picture as the
// blended copy of the disc texture the cache makes for a window.
TEST(SoftDiscCache, DiscWrittenInMemoryIsTheCopyOfItsTexture) {
    struct Case {
        int radius;
        std::uint32_t argb;
        int x, y;
    } cases[] = {{1, 0xccff8040u, 5, 5},    {7, 0x10ffffffu, 10, 3},     {30, 0xfff0e0d0u, -20, -9},
                 {12, 0x80123456u, 30, 32}, {96, 0x40ffffffu, -90, -80}, {4, 0x01ffffffu, 2, 2}};
    const Image background = Noise(48, 48, 3, true);
    SoftDiscCache cache;
    for (const Case& c : cases) {
        const Image white = SoftDiscImage(c.radius);
        Image tinted(white.width, white.height);
        for (std::size_t i = 0; i < white.pixels.size(); ++i)
            tinted.pixels[i] =
                (((white.pixels[i] >> 24) * (c.argb >> 24) / 255u) << 24) | (c.argb & 0xffffffu);
        SdlCanvas want(48, 48), got(48, 48);
        ASSERT_TRUE(want.renderer && got.renderer) << SDL_GetError();
        want.Fill(background);
        got.Fill(background);
        want.Copy(tinted, c.x, c.y);
        cache.Draw(c.radius, c.argb, got.pixels(), got.pitch(), c.x, c.y, {0, 0, 48, 48});
        EXPECT_EQ(got.Read().pixels, want.Read().pixels)
            << "radius " << c.radius << " at " << c.x << ", " << c.y;
    }
    EXPECT_EQ(cache.size(), 0u) << "no texture is made for it";
}

TEST(DrawModulated, ClipLimitsTheWrites) {
    const Image pic(10, 10, 0xffff0000u);
    Image canvas(20, 20, 0xff000000u);
    EXPECT_TRUE(DrawModulated(pic, 0x80ffffffu, canvas.pixels.data(), 20, {5, 5, 15, 15}, {8, 0, 12, 9}));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool inside = x >= 8 && x < 12 && y >= 5 && y < 9;
            ASSERT_EQ(canvas.At(x, y) != 0xff000000u, inside) << x << ", " << y;
        }
}

TEST(PixelRuns, ClipLimitsTheWrites) {
    const Image pic(10, 10, 0xffff0000u);
    Image canvas(20, 20, 0xff000000u);
    PixelRuns(pic).Draw(pic, canvas.pixels.data(), 20, 5, 5, {8, 0, 12, 9});
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool inside = x >= 8 && x < 12 && y >= 5 && y < 9;
            ASSERT_EQ(canvas.At(x, y), inside ? 0xffff0000u : 0xff000000u) << x << ", " << y;
        }
}

TEST(SplitForBlit, PiecesHoldEveryVisiblePixelOnceAndOpaqueOnesOnlyOpaquePixels) {
    struct Case {
        const char* name;
        Image image;
    } cases[] = {
        {"noise", Noise(17, 11, 4)},
        {"disc", SoftDiscImage(20)},
        {"outline only", Baked(ShapeKind::RoundedRectangle, {3, 2}, 0.15f, false)},
        {"concave polygon",
         Baked(ShapeKind::Polygon, {}, 0, true, {{0, 0}, {2, 0}, {2, 2}, {1, 0.5f}, {0, 2}})},
        {"nothing visible", Image(6, 4)},
    };
    for (const Case& c : cases) {
        const std::vector<BlitPiece> pieces = SplitForBlit(c.image);
        std::vector<int> hits(c.image.pixels.size(), 0);
        for (const BlitPiece& p : pieces) {
            ASSERT_TRUE(p.x >= 0 && p.y >= 0 && p.width > 0 && p.height > 0 &&
                        p.x + p.width <= c.image.width && p.y + p.height <= c.image.height)
                << c.name;
            for (int y = p.y; y < p.y + p.height; ++y)
                for (int x = p.x; x < p.x + p.width; ++x) {
                    ++hits[y * c.image.width + x];
                    if (p.opaque) {
                        ASSERT_EQ(c.image.At(x, y) >> 24, 255u) << c.name << " at " << x << ", " << y;
                    }
                }
        }
        for (int y = 0; y < c.image.height; ++y)
            for (int x = 0; x < c.image.width; ++x) {
                const bool visible = (c.image.At(x, y) >> 24) != 0;
                const int n = hits[y * c.image.width + x];
                ASSERT_TRUE(visible ? n == 1 : n <= 1) << c.name << " at " << x << ", " << y << ": " << n;
            }
    }
    // A plain opaque picture is one unblended copy.
    const Image block(30, 20, 0xff336699u);
    EXPECT_EQ(SplitForBlit(block), (std::vector<BlitPiece>{{0, 0, 30, 20, true}}));
}

TEST(SoftDiscCache, TintedDiscMatchesTheModulatedWhiteDiscAndTheCacheStaysBounded) {
    auto device = RenderDevice::CreateSoftware(64, 64);
    ASSERT_TRUE(device);
    SoftDiscCache cache;
    SDL_Texture* first = cache.Get(*device, 10, 0xccff8040u);
    ASSERT_TRUE(first);
    EXPECT_EQ(cache.Get(*device, 10, 0xccff8040u), first);  // found again

    // The same picture as SDL's colour- and alpha-modulated copy of the white disc.
    const Image white = SoftDiscImage(10);
    Image tinted(white.width, white.height);
    for (std::size_t i = 0; i < white.pixels.size(); ++i)
        tinted.pixels[i] = (((white.pixels[i] >> 24) * 0xccu / 255u) << 24) | 0xff8040u;
    const Image background = Noise(30, 30, 5, true);
    SdlCanvas modulated(30, 30), baked(30, 30);
    modulated.Fill(background);
    baked.Fill(background);
    modulated.Copy(white, 4, 4, {0xff, 0x80, 0x40, 0xcc});
    baked.Copy(tinted, 4, 4);
    const Image a = modulated.Read(), b = baked.Read();
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            ASSERT_LE(std::abs(static_cast<int>((a.pixels[i] >> shift) & 255) -
                               static_cast<int>((b.pixels[i] >> shift) & 255)),
                      2)
                << "pixel " << i;

    // A frame makes a bounded number of new discs; the rest are drawn modulated by the caller.
    cache.NextFrame();
    int made = 0;
    for (std::uint32_t c = 0; c < SoftDiscCache::kMaxNewPerFrame + 10; ++c)
        if (cache.Get(*device, 5, 0xff000000u | c)) ++made;
    EXPECT_EQ(made, SoftDiscCache::kMaxNewPerFrame);
    // Over many frames of new large discs the cache keeps to its byte budget.
    for (int frame = 0; frame < 8; ++frame) {
        cache.NextFrame();
        for (std::uint32_t c = 0; c < 20; ++c)
            ASSERT_TRUE(cache.Get(*device, SoftDiscCache::kMaxRadius, 0xff000000u | (frame * 20 + c)));
        EXPECT_LE(cache.bytes(), SoftDiscCache::kMaxBytes + 20 * 194 * 194 * 4u);
    }
}

// ---- through the render system ------------------------------------------------------------------

TEST_F(RenderFixture, ScreenPictureInRunsEqualsTheRenderTexturePictureInPieces) {
    // Shapes of every kind, some see-through, some crossing the picture's edges.
    const ShapeKind kinds[] = {ShapeKind::Rectangle, ShapeKind::RoundedRectangle, ShapeKind::Circle,
                               ShapeKind::Capsule};
    for (int i = 0; i < 12; ++i) {
        ShapeRenderer* s = Shape({-5.5f + i * 1.0f, (i % 3 - 1) * 3.5f, 0}, kinds[i % 4], {1.7f, 1.1f},
                                 Color(0.2f + i * 0.05f, 0.8f, 0.4f, i % 5 == 4 ? 0.6f : 1));
        s->style.gradient = i % 2 == 0;
        s->style.outlineWidth = i % 3 == 0 ? 0.1f : 0;
        s->style.softness = i == 7 ? 0.3f : 0;
        s->sortingOrder = i;
    }
    // The same view into a render texture: one its camera clears, drawn in memory as the screen
    // is, and one drawn over what it holds, where the pieces go through SDL.
    for (const bool clears : {true, false}) {
        auto target = RenderTexture::Create(100, 100);
        Camera* rtCam = TextureCamera(target, kBackground);
        if (!clears) {
            rtCam->clearFlags = CameraClear::Nothing;
            Image filled;
            ASSERT_TRUE(rs().RenderToImage(world_, filled));  // makes the device
            ASSERT_TRUE(target->WritePixels(*rs().device(), Image(100, 100, 0xff333333u)));
        }
        Image screen, texture;
        ASSERT_TRUE(rs().RenderToImage(world_, screen));
        EXPECT_EQ(target->drawnInMemory(), clears);
        ASSERT_TRUE(target->ReadPixels(*rs().device(), texture));
        ASSERT_EQ(screen.width, texture.width);
        int differing = 0;
        for (std::size_t i = 0; i < screen.pixels.size(); ++i)
            if (screen.pixels[i] != texture.pixels[i]) ++differing;
        EXPECT_EQ(differing, 0) << (clears ? "in memory" : "through SDL");
        world_.DestroyImmediate(&rtCam->gameObject());
    }
}

// What a camera drew into a target in memory reaches every reader: a plain copy onto the screen
// is written straight, a tinted one goes through the device, which takes the picture over first.
class CopyEffect : public CameraEffect {
  public:
    RenderTexture* from = nullptr;
    Color tint = Color::White();
    void OnRenderImage(Graphics& g, RenderTexture&, RenderTexture& dst) override { g.Blit(*from, dst, tint); }
};

TEST_F(RenderFixture, TargetDrawnInMemoryReachesTheScreenAndTheDevice) {
    Shape({0, 0, 0}, ShapeKind::Rectangle, {4, 4}, Color(1, 1, 1, 1), 1);
    auto target = RenderTexture::Create(100, 100);
    TextureCamera(target, Color(0, 0, 1, 1))->depth = -1;
    camera_->cullingMask = 0;
    auto* copy = camera_->gameObject().AddComponent<CopyEffect>();
    copy->from = target.get();
    struct Case {
        const char* name;
        Color tint, centre, corner;
    } cases[] = {{"plain", Color(1, 1, 1, 1), Color(1, 1, 1, 1), Color(0, 0, 1, 1)},
                 {"tinted", Color(1, 0, 1, 1), Color(1, 0, 1, 1), Color(0, 0, 1, 1)}};
    for (const Case& c : cases) {
        copy->tint = c.tint;
        Image img;
        ASSERT_TRUE(rs().RenderToImage(world_, img));
        EXPECT_TRUE(Near(img.ColorAt(50, 50), c.centre)) << c.name;
        EXPECT_TRUE(Near(img.ColorAt(3, 3), c.corner)) << c.name;
    }
    EXPECT_FALSE(target->drawnInMemory()) << "the tinted copy uploaded it";
}

TEST_F(RenderFixture, DirectDrawingKeepsToTheRenderersClipRectangle) {
    Shape({0, 0, 0}, ShapeKind::Rectangle, {20, 20}, Color(1, 1, 1, 1));
    rs().EnsureDevice();
    const SDL_Rect clip{0, 0, 50, 100};
    SDL_RenderSetClipRect(rs().device()->sdl(), &clip);
    EXPECT_TRUE(Near(PixelAt(-2, 0), Color(1, 1, 1, 1)));
    EXPECT_TRUE(Near(PixelAt(2, 0), kBackground));  // the clear ignores the clip, drawing does not
}

TEST_F(RenderFixture, StillShapeIsRasterisedOnceAndAgainOnlyAfterAResize) {
    auto* s = Shape({0, 0, 0}, ShapeKind::Circle, {2, 2}, Color(1, 0, 0, 1));
    auto draw = [this](int frames) {
        for (int i = 0; i < frames; ++i)
            world_.Step(1, true);
    };
    draw(30);
    EXPECT_EQ(s->bakeCount(), 1);
    // Growing: quarter-octave pictures while it changes, its exact size once it holds still.
    for (int i = 1; i <= 5; ++i) {
        s->transform().SetLocalScale({1 + i * 0.1f, 1 + i * 0.1f, 1});
        draw(1);
    }
    draw(25);
    const int settled = s->bakeCount();
    EXPECT_GT(settled, 1);
    draw(10);
    EXPECT_EQ(s->bakeCount(), settled);
    EXPECT_TRUE(Near(PixelAt(1.45f, 0), Color(1, 0, 0, 1)));  // radius 1.5 now
}

// A shape whose own size changes every frame (a pulse) is drawn from a few stretched pictures,
// not rasterised again each frame, and once it holds still it is rasterised at its exact size.
TEST_F(RenderFixture, PulsingShapeReusesAFewPicturesAndSettlesExactly) {
    auto* s = Shape({0, 0, 0}, ShapeKind::RoundedRectangle, {3, 2}, Color(0, 0, 1, 1));
    s->style.outlineWidth = 0.2f;
    s->style.outlineColor = Color(1, 1, 0, 1);
    world_.Step(1, true);
    ASSERT_EQ(s->bakeCount(), 1);
    for (int frame = 0; frame < 240; ++frame) {
        const float pulse = 1.f + 0.3f * std::sin(frame * 0.1f);
        s->style.size = Vec2(3, 2) * pulse;
        world_.Step(1, true);
    }
    EXPECT_LE(s->bakeCount(), 12) << "four pulses drawn from a handful of pictures";
    EXPECT_TRUE(Near(PixelAt(0, 0), Color(0, 0, 1, 1)));

    s->style.size = {6, 4};
    world_.Step(30, true);
    const int settled = s->bakeCount();
    world_.Step(10, true);
    EXPECT_EQ(s->bakeCount(), settled);
    // The exact picture: the outline is 0.2 units (2 pixels) wide at the new size.
    EXPECT_TRUE(Near(PixelAt(2.95f, 0), Color(1, 1, 0, 1)));
    EXPECT_TRUE(Near(PixelAt(2.65f, 0), Color(0, 0, 1, 1)));
    EXPECT_TRUE(Near(PixelAt(3.15f, 0), kBackground));
}

// A single change of size (a layout change) is rasterised at once at its exact size.
TEST_F(RenderFixture, OneSizeChangeIsRasterisedExactlyAtOnce) {
    auto* s = Shape({0, 0, 0}, ShapeKind::Rectangle, {2, 2}, Color(1, 0, 0, 1));
    world_.Step(30, true);
    s->style.size = {5, 3};
    world_.Step(1, true);
    EXPECT_EQ(s->bakeCount(), 2);
    EXPECT_TRUE(Near(PixelAt(2.45f, 0), Color(1, 0, 0, 1)));
    EXPECT_TRUE(Near(PixelAt(2.65f, 0), kBackground));
}

// Polygons are filled row by row: the picture must agree with the polygon's distance function
// (wholly inside is the fill, beyond the soft edge is empty), for a concave outline too.
TEST_F(RenderFixture, PolygonPictureAgreesWithItsDistance) {
    ShapeStyle star;
    star.kind = ShapeKind::Polygon;
    star.fillColor = Color(0, 0.5f, 1, 1);
    star.outlineWidth = 0.15f;
    star.outlineColor = Color(1, 1, 1, 1);
    for (int i = 0; i < 10; ++i) {
        const float angle = glm::radians(90.f + i * 36.f), r = i % 2 == 0 ? 3.f : 1.2f;
        star.points.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    const Vec2 ppu(20, 20);
    Rect area;
    const Image img = BakeShape(star, ppu, area);
    const float pixel = 1.f / ppu.x;
    const std::uint32_t fill = PackColor(star.fillColor);
    int inside = 0, outside = 0, wrong = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const Vec2 p(area.x + (x + 0.5f) * pixel, area.y + area.height - (y + 0.5f) * pixel);
            const float d = star.Distance(p);
            if (d < -(star.outlineWidth + pixel)) {
                ++inside;
                wrong += img.At(x, y) != fill;
            } else if (d > pixel) {
                ++outside;
                wrong += (img.At(x, y) >> 24) != 0;
            } else if (d > -star.outlineWidth + pixel && d < -pixel) {
                wrong += img.At(x, y) != 0xffffffffu;  // the outline ring
            }
        }
    EXPECT_GT(inside, 1000);
    EXPECT_GT(outside, 1000);
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace engine::test
