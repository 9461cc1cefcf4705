#include "engine/render/RenderContext.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}
SDL_Color ToSdl(const Color& c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}
std::uint32_t Argb(SDL_Color c) {
    return (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}
// A channel on 64 levels, as a byte: 0 and 1 stay exact.
std::uint32_t Level64(float v) {
    const auto q = static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 63.f));
    return (q * 255u + 31u) / 63u;
}
// Where a picture drawn through m lands: two opposite corners, and whether the map neither turns
// nor mirrors it. Only then do pictures drawn in picture pixels (pieces, runs, stretched rows) go
// where the whole quad would go.
struct Placement {
    Vec2 p0, p2;
    bool upright;
};
Placement Place(const Affine2& m, const Rect& local, const Vec4& uv) {
    const Vec2 p0 = m({local.x, local.y});
    const Vec2 p2 = m({local.x + local.width, local.y + local.height});
    return {p0, p2, m.AxisAligned() && (p2.x < p0.x) == (uv.z < uv.x) && (p2.y < p0.y) == (uv.w < uv.y)};
}
std::uint32_t QuantisedArgb(const Color& c) {
    return (Level64(c.a) << 24) | (Level64(c.r) << 16) | (Level64(c.g) << 8) | Level64(c.b);
}
}  // namespace

Rect RenderContext::worldView() const {
    // Inverse of the view map for an unrotated orthographic camera.
    const float sx = view_.a, sy = view_.d;
    const float x0 = (0 - view_.tx) / sx, x1 = (w_ - view_.tx) / sx;
    const float y0 = (0 - view_.ty) / sy, y1 = (h_ - view_.ty) / sy;
    return {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
}

namespace {
// A translucent fill written straight into the offscreen picture: SDL's own blended fill of a
// whole screen costs several milliseconds in software.
void BlendFill(const RenderDevice::DirectPixels& px, int x0, int y0, int x1, int y1, SDL_Color c) {
    x0 = std::max(x0 + px.originX, px.clipX0);
    x1 = std::min(x1 + px.originX, px.clipX1);
    y0 = std::max(y0 + px.originY, px.clipY0);
    y1 = std::min(y1 + px.originY, px.clipY1);
    if (x1 <= x0 || y1 <= y0) return;
    const std::uint32_t argb = Argb(c);
    for (int y = y0; y < y1; ++y)
        BlendFillRow(argb, px.pixels + static_cast<std::ptrdiff_t>(y) * px.pitch + x0, x1 - x0);
}
}  // namespace

void RenderContext::DrawQuad(SDL_Texture* texture, const Affine2& m, const Rect& local, const Vec4& uv,
                             const Color& color, bool exact) {
    if (color.a <= 0) return;
    SDL_Renderer* r = device_.sdl();
    const Vec2 p0 = m({local.x, local.y});
    const Vec2 p2 = m({local.x + local.width, local.y + local.height});
    const Vec2 p1 = m({local.x + local.width, local.y});
    const Vec2 p3 = m({local.x, local.y + local.height});
    {
        const float minX = std::min({p0.x, p1.x, p2.x, p3.x}), maxX = std::max({p0.x, p1.x, p2.x, p3.x});
        const float minY = std::min({p0.y, p1.y, p2.y, p3.y}), maxY = std::max({p0.y, p1.y, p2.y, p3.y});
        if (!std::isfinite(maxX - minX) || !std::isfinite(maxY - minY)) {
            system_.ReportUndrawable("a quad at a non-finite position or size is not drawn");
            return;
        }
        if (maxX <= 0 || maxY <= 0 || minX >= w_ || minY >= h_) return;  // off the target
        if (maxX - minX > kMaxQuadSide || maxY - minY > kMaxQuadSide) {
            // SDL's scaled and mirrored copies work on the whole destination rectangle (a mirrored
            // one allocates it), and its triangle filler loses the texture's place in fixed point.
            system_.ReportUndrawable("a quad larger than " + std::to_string(static_cast<int>(kMaxQuadSide)) +
                                     " pixels on a side is not drawn");
            return;
        }
    }
    if (m.AxisAligned()) {
        // The fast path: a (scaled) blit or a rectangle fill. Edges are rounded to whole pixels
        // here, each on its own, so that placement errors stay under half a pixel (SDL would
        // truncate position and size separately).
        const int x0 = static_cast<int>(std::lround(std::min(p0.x, p2.x)));
        int x1 = static_cast<int>(std::lround(std::max(p0.x, p2.x)));
        const int y0 = static_cast<int>(std::lround(std::min(p0.y, p2.y)));
        int y1 = static_cast<int>(std::lround(std::max(p0.y, p2.y)));
        if (exact && texture) {
            int tw = 0, th = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
            x1 = x0 + tw;
            y1 = y0 + th;
        }
        if (x1 <= x0 || y1 <= y0) return;
        if (x1 <= 0 || y1 <= 0 || x0 >= w_ || y0 >= h_) return;  // off the target
        const SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
        Touch(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1), static_cast<float>(y1));
        const SDL_Color c = ToSdl(color);
        if (!texture) {
            RenderDevice::DirectPixels px;
            if (c.a < 255 && device_.Direct(px)) {
                BlendFill(px, x0, y0, x1, y1, c);
                return;
            }
            SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
            // An opaque fill is the same picture unblended, and SDL's software fill is several
            // times faster so.
            SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
            SDL_GetRenderDrawBlendMode(r, &mode);
            const bool opaque = c.a == 255 && mode == SDL_BLENDMODE_BLEND;
            if (opaque) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(r, &dst);
            if (opaque) SDL_SetRenderDrawBlendMode(r, mode);
            return;
        }
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        float u0 = uv.x, v0 = uv.y, u1 = uv.z, v1 = uv.w;
        int flip = SDL_FLIP_NONE;
        // Mirrored maps or reversed coordinates become SDL flips of a plain source rectangle.
        if ((p2.x < p0.x) != (u1 < u0)) flip |= SDL_FLIP_HORIZONTAL;
        if ((p2.y < p0.y) != (v1 < v0)) flip |= SDL_FLIP_VERTICAL;
        SDL_Rect src{static_cast<int>(std::lround(std::min(u0, u1) * tw)),
                     static_cast<int>(std::lround(std::min(v0, v1) * th)),
                     std::max(1, static_cast<int>(std::lround(std::fabs(u1 - u0) * tw))),
                     std::max(1, static_cast<int>(std::lround(std::fabs(v1 - v0) * th)))};
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopy(r, texture, &src, &dst);
        else
            SDL_RenderCopyEx(r, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // A quarter turn makes a screen-aligned rectangle, which SDL's software renderer takes for a
    // plain (possibly flipped) copy and so draws unturned. A corner moved by a hundredth of a
    // pixel keeps it a true turn. Geometry() records the touched pixels.
    Vec2 turned1 = p1;
    if (std::fabs(m.a) < 1e-4f && std::fabs(m.d) < 1e-4f) turned1.x += 0.01f;
    // uv.y is v at local.y (the rectangle's lower edge in world terms).
    const DrawVertex v[4] = {{p0, color, {uv.x, uv.y}},
                             {turned1, color, {uv.z, uv.y}},
                             {p2, color, {uv.z, uv.w}},
                             {p3, color, {uv.x, uv.w}}};
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    Geometry(texture, v, 4, kQuad, 6);
}

void RenderContext::DrawBaked(const Image& image, BakedPicture& pic, const Affine2& m, const Rect& local,
                              const Vec4& uv, const Color& color) {
    if (image.empty()) return;
    const auto [p0, p2, upright] = Place(m, local, uv);
    const SDL_Color c = ToSdl(color);
    if (c.a == 0) return;
    const int x0 = static_cast<int>(std::lround(std::min(p0.x, p2.x)));
    const int y0 = static_cast<int>(std::lround(std::min(p0.y, p2.y)));
    if (upright && (x0 >= w_ || y0 >= h_ || x0 + image.width <= 0 || y0 + image.height <= 0)) return;
    if (upright)
        Touch(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x0 + image.width),
              static_cast<float>(y0 + image.height));

    RenderDevice::DirectPixels px;
    if (upright && device_.Direct(px)) {
        const PixelBox clip{px.clipX0, px.clipY0, px.clipX1, px.clipY1};
        if (c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255) {
            if (!pic.runsMade) {
                pic.runs = PixelRuns(image);
                pic.runsMade = true;
            }
            pic.runs.Draw(image, px.pixels, px.pitch, px.originX + x0, px.originY + y0, clip);
            return;
        }
        // Tinted or fading: SDL's modulated copy, written straight into the picture.
        const PixelBox to{px.originX + x0, px.originY + y0, px.originX + x0 + image.width,
                          px.originY + y0 + image.height};
        if (DrawModulated(image, Argb(c), px.pixels, px.pitch, to, clip)) return;
    }
    SDL_Texture* texture = pic.blended.Get(device_);
    if (!texture) texture = pic.blended.Upload(device_, image);
    if (!texture) return;
    if (!upright || c.a != 255 || device_.accelerated()) {
        DrawQuad(texture, m, local, uv, color, true);
        return;
    }
    if (!pic.piecesCut) {
        pic.pieces = SplitForBlit(image);
        pic.piecesCut = true;
    }
    SDL_Texture* opaque = pic.opaque.Get(device_);
    if (!opaque) opaque = pic.opaque.Upload(device_, image, false);
    if (!opaque) {
        DrawQuad(texture, m, local, uv, color, true);
        return;
    }
    SDL_Renderer* r = device_.sdl();
    for (SDL_Texture* t : {texture, opaque}) {
        SDL_SetTextureColorMod(t, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t, 255);
    }
    for (const BlitPiece& p : pic.pieces) {
        const SDL_Rect dst{x0 + p.x, y0 + p.y, p.width, p.height};
        if (dst.x + dst.w <= 0 || dst.y + dst.h <= 0 || dst.x >= w_ || dst.y >= h_) continue;
        const SDL_Rect src{p.x, p.y, p.width, p.height};
        SDL_RenderCopy(r, p.opaque ? opaque : texture, &src, &dst);
    }
}

void RenderContext::DrawStretched(const Image& image, BakedPicture& pic, const Affine2& m, const Rect& local,
                                  const Vec4& uv, const Color& color) {
    if (image.empty()) return;
    const auto [p0, p2, upright] = Place(m, local, uv);
    const SDL_Color c = ToSdl(color);
    if (c.a == 0) return;
    RenderDevice::DirectPixels px;
    if (upright) {
        const PixelBox to{static_cast<int>(std::lround(std::min(p0.x, p2.x))),
                          static_cast<int>(std::lround(std::min(p0.y, p2.y))),
                          static_cast<int>(std::lround(std::max(p0.x, p2.x))),
                          static_cast<int>(std::lround(std::max(p0.y, p2.y)))};
        if (to.x1 <= 0 || to.y1 <= 0 || to.x0 >= w_ || to.y0 >= h_) return;
        const bool plain = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
        // Quads too large for the target are left to DrawQuad, which reports them.
        const bool drawable = to.x1 - to.x0 <= kMaxQuadSide && to.y1 - to.y0 <= kMaxQuadSide;
        if ((plain || drawable) && device_.Direct(px)) {
            const PixelBox shifted{to.x0 + px.originX, to.y0 + px.originY, to.x1 + px.originX,
                                   to.y1 + px.originY};
            const PixelBox clip{px.clipX0, px.clipY0, px.clipX1, px.clipY1};
            if (plain) {
                engine::DrawStretched(image, px.pixels, px.pitch, shifted, clip);
                return;
            }
            // Tinted or fading: SDL's modulated scaled copy, written straight into the picture.
            if (DrawModulated(image, Argb(c), px.pixels, px.pitch, shifted, clip)) {
                Touch(static_cast<float>(to.x0), static_cast<float>(to.y0), static_cast<float>(to.x1),
                      static_cast<float>(to.y1));
                return;
            }
        }
    }
    SDL_Texture* texture = pic.blended.Get(device_);
    if (!texture) texture = pic.blended.Upload(device_, image);
    if (texture) DrawQuad(texture, m, local, uv, color);
}

void RenderContext::DrawTriangles(SDL_Texture* texture, const std::vector<DrawVertex>& vertices,
                                  const std::vector<int>& indices) {
    Geometry(texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
             static_cast<int>(indices.size()));
}

void RenderContext::Touch(float x0, float y0, float x1, float y1) {
    if (!touched_) return;
    // One pixel of slack each way for antialiased edges and rounding.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int ix1 = std::min(w_, static_cast<int>(std::ceil(x1)) + 1);
    const int iy1 = std::min(h_, static_cast<int>(std::ceil(y1)) + 1);
    if (ix1 <= ix0 || iy1 <= iy0) return;
    PixelBox& b = *touched_;
    if (b.x1 <= b.x0 || b.y1 <= b.y0) {
        b = {ix0, iy0, ix1, iy1};
        return;
    }
    b = {std::min(b.x0, ix0), std::min(b.y0, iy0), std::max(b.x1, ix1), std::max(b.y1, iy1)};
}

void RenderContext::Geometry(SDL_Texture* texture, const DrawVertex* vertices, int count, const int* indices,
                             int indexCount) {
    if (count <= 0 || indexCount <= 0) return;
    if (touched_) {
        float x0 = vertices[0].position.x, y0 = vertices[0].position.y, x1 = x0, y1 = y0;
        for (int i = 1; i < count; ++i) {
            x0 = std::min(x0, vertices[i].position.x);
            y0 = std::min(y0, vertices[i].position.y);
            x1 = std::max(x1, vertices[i].position.x);
            y1 = std::max(y1, vertices[i].position.y);
        }
        Touch(x0, y0, x1, y1);
    }
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    // Kept between calls: a frame draws many lists and should not allocate for each.
    thread_local std::vector<SDL_Vertex> sdl;
    sdl.resize(static_cast<std::size_t>(count));
    bool opaque = !texture;
    for (int i = 0; i < count; ++i) {
        sdl[i] = {{vertices[i].position.x, vertices[i].position.y},
                  ToSdl(vertices[i].color),
                  {vertices[i].uv.x, vertices[i].uv.y}};
        opaque = opaque && sdl[i].color.a == 255;
    }
    // SDL's software filler draws each blended triangle into a temporary picture of its own and
    // blends that over; opaque colours blend to themselves, so they are drawn unblended, to the
    // same pixels, several times faster (confetti, lines).
    SDL_Renderer* r = device_.sdl();
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    if (opaque && !device_.accelerated()) SDL_GetRenderDrawBlendMode(r, &mode);
    const bool unblend = mode == SDL_BLENDMODE_BLEND;
    if (unblend) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(r, texture, sdl.data(), count, indices, indexCount);
    if (unblend) SDL_SetRenderDrawBlendMode(r, mode);
}

void RenderContext::DrawSoftCircle(const Vec2& c, float radius, const Color& color) {
    if (radius <= 0.05f || color.a <= 0) return;
    // Wholly outside the target: nothing to draw (and no disc to make for it).
    if (c.x + radius + 2 <= 0 || c.y + radius + 2 <= 0 || c.x - radius - 2 >= w_ || c.y - radius - 2 >= h_)
        return;
    const int whole = static_cast<int>(std::lround(radius));
    if (whole >= 1 && whole <= RenderSystem::kExactDiscMax) {
        // A disc made for this radius, blitted 1:1.
        const float half = whole + 1.f;
        const Rect quad{c.x - half, c.y - half, half * 2, half * 2};
        if (!device_.accelerated()) {
            // The software renderer's modulated copy is slow: take a disc with the colour in its
            // pixels. Colours go to 64 levels a channel (about 2/255 off at most) so that discs fading
            // or changing colour share their pictures.
            const std::uint32_t argb = QuantisedArgb(color);
            if ((argb >> 24) == 0) return;  // under 1/126 opacity: invisible
            RenderDevice::DirectPixels px;
            if (device_.Direct(px)) {
                // A device drawing in memory takes the same disc straight into its pixels, placed
                // where the 1:1 copy would put it.
                const int x0 = static_cast<int>(std::lround(quad.x)),
                          y0 = static_cast<int>(std::lround(quad.y));
                const int side = 2 * whole + 2;
                if (x0 + side <= 0 || y0 + side <= 0 || x0 >= w_ || y0 >= h_) return;
                Touch(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x0 + side),
                      static_cast<float>(y0 + side));
                system_.tintedDiscs().Draw(whole, argb, px.pixels, px.pitch, px.originX + x0, px.originY + y0,
                                           {px.clipX0, px.clipY0, px.clipX1, px.clipY1});
                return;
            }
            if (SDL_Texture* t = system_.tintedDiscs().Get(device_, whole, argb)) {
                DrawQuad(t, Affine2{}, quad, {0, 0, 1, 1}, Color::White(), true);
                return;
            }
        }
        DrawQuad(system_.SoftDisc(device_, whole), Affine2{}, quad, {0, 0, 1, 1}, color, true);
        return;
    }
    SDL_Texture* t = system_.SoftCircle(device_, radius);
    DrawQuad(t, Affine2{}, {c.x - radius, c.y - radius, radius * 2, radius * 2}, {0, 0, 1, 1}, color);
}

void RenderContext::DrawStrip(const std::vector<Vec2>& pts, const std::vector<float>& widths,
                              const std::vector<Color>& colors, bool loop) {
    const std::size_t n = pts.size();
    if (n < 2) return;
    std::vector<DrawVertex> v;
    std::vector<int> idx;
    v.reserve(n * 2 + 2);
    auto dir = [&](std::size_t i, std::size_t j) {
        Vec2 d = pts[j] - pts[i];
        const float len = glm::length(d);
        return len > 1e-5f ? d / len : Vec2(1, 0);
    };
    const std::size_t count = loop ? n + 1 : n;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t i = k % n;
        Vec2 tangent;
        if (loop)
            tangent = dir((i + n - 1) % n, i) + dir(i, (i + 1) % n);
        else if (i == 0)
            tangent = dir(0, 1);
        else if (i == n - 1)
            tangent = dir(n - 2, n - 1);
        else
            tangent = dir(i - 1, i) + dir(i, i + 1);
        if (glm::length(tangent) < 1e-5f) tangent = dir(i, (i + 1) % n);
        tangent = glm::normalize(tangent);
        Vec2 normal(-tangent.y, tangent.x);
        // Miter length, clamped so that sharp corners do not spike.
        float miter = 1.f;
        if (loop || (i > 0 && i < n - 1)) {
            const Vec2 seg = dir(i == 0 ? n - 1 : i - 1, i);
            const float cosHalf = std::fabs(glm::dot(normal, Vec2(-seg.y, seg.x)));
            miter = std::min(1.f / std::max(cosHalf, 0.25f), 2.5f);
        }
        // One extra pixel each side carries the soft edge of the strip texture.
        const float half = widths[i] * 0.5f * miter + 1.f;
        v.push_back({pts[i] + normal * half, colors[i], {0.5f, 0.f}});
        v.push_back({pts[i] - normal * half, colors[i], {0.5f, 1.f}});
    }
    for (std::size_t k = 0; k + 1 < count; ++k) {
        const int a = static_cast<int>(k * 2);
        idx.insert(idx.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    DrawTriangles(system_.SoftEdge(device_), v, idx);
}

}  // namespace engine
