/*
 * Looks up a rasterised picture by style and scale, rasterises it on a miss, and keeps it after
 * its last user lets go. Get returns a Handle, whose constructor calls Acquire and whose
 * destructor calls Release. When the last holder goes, the picture joins the idle list, and Trim
 * then drops from the list's old end until the idle bytes fit the budget. The map owns the
 * pictures together with the handles, while the idle list has plain pointers, so a picture must
 * leave that list before the map lets go of it.
 */
#include "engine/render/ShapePictureCache.h"

#include <bit>

namespace engine {

namespace {
// Keys of rasterised pictures; the covered pictures of ShapeRenderer count from 2^62 apart.
std::uint64_t g_pictureKeys = 1;

class Hasher {
  public:
    void Add(std::uint64_t v) { h_ ^= v + 0x9e3779b97f4a7c15ull + (h_ << 6) + (h_ >> 2); }
    // Minus zero equals zero, so both hash alike.
    void Add(float f) { Add(std::uint64_t{std::bit_cast<std::uint32_t>(f + 0.f)}); }
    void Add(const Vec2& v) {
        Add(v.x);
        Add(v.y);
    }
    void Add(const Color& c) {
        Add(c.r);
        Add(c.g);
        Add(c.b);
        Add(c.a);
    }
    std::uint64_t value() const { return h_; }

  private:
    std::uint64_t h_ = 0xcbf29ce484222325ull;
};
}  // namespace

ShapePictureCache& ShapePictureCache::Shared() {
    // Never destroyed: its device copies would otherwise be freed after the device registry they
    // check (static destruction order); the process's exit frees the memory.
    static ShapePictureCache* const cache = new ShapePictureCache();
    return *cache;
}

std::uint64_t ShapePictureCache::Hash(const ShapeStyle& s, Vec2 scale) {
    Hasher h;
    h.Add(static_cast<std::uint64_t>(s.kind));
    h.Add(s.size);
    h.Add(s.cornerRadius);
    // The count goes in first, so a point list and a longer one starting with it feed the hash
    // differently.
    h.Add(static_cast<std::uint64_t>(s.points.size()));
    for (const Vec2& p : s.points)
        h.Add(p);
    h.Add(std::uint64_t{s.filled} | std::uint64_t{s.gradient} << 1);
    h.Add(s.fillColor);
    h.Add(s.gradientColor);
    h.Add(s.gradientAngle);
    h.Add(s.outlineWidth);
    h.Add(s.outlineColor);
    h.Add(s.softness);
    h.Add(scale);
    return h.value();
}

ShapePictureCache::Handle ShapePictureCache::Get(const ShapeStyle& style, Vec2 scale) {
    const std::uint64_t hash = Hash(style, scale);
    const auto [from, to] = entries_.equal_range(hash);
    // Different looks can share a hash, so only a full comparison settles a match.
    for (auto it = from; it != to; ++it)
        if (it->second->scale == scale && it->second->style == style) return Handle(this, it->second);
    auto p = std::make_shared<CachedShapePicture>();
    p->style = style;
    p->scale = scale;
    p->image = BakeShape(style, scale, p->area);
    p->key = g_pictureKeys++;
    // Four bytes a pixel, three times over: 100 x 100 pixels count as 120000 bytes plus the
    // struct.
    p->bytes = p->image.pixels.size() * sizeof(std::uint32_t) * 3 + sizeof(CachedShapePicture);
    p->hash = hash;
    p->kept = true;
    ++bakes_;
    bytes_ += p->bytes;
    entries_.emplace(hash, p);
    return Handle(this, std::move(p));
}

void ShapePictureCache::Acquire(CachedShapePicture& p) {
    if (p.idle) {
        idle_.erase(p.idlePos);
        idleBytes_ -= p.bytes;
        p.idle = false;
    }
    ++p.holders;
}

void ShapePictureCache::Release(CachedShapePicture& p) {
    // After Clear a held picture is no longer kept: its bytes are already uncounted, and it is
    // freed with its last handle.
    if (--p.holders > 0 || !p.kept) return;
    idle_.push_front(&p);
    p.idlePos = idle_.begin();
    p.idle = true;
    idleBytes_ += p.bytes;
    // This may drop p itself if it alone exceeds the budget; the handle being destroyed still owns
    // it until Release returns.
    Trim();
}

void ShapePictureCache::Drop(CachedShapePicture& p) {
    idle_.erase(p.idlePos);
    idleBytes_ -= p.bytes;
    bytes_ -= p.bytes;
    p.kept = p.idle = false;
    const auto [from, to] = entries_.equal_range(p.hash);
    for (auto it = from; it != to; ++it)
        if (it->second.get() == &p) {
            entries_.erase(it);  // frees p: nothing else holds an idle picture
            return;
        }
}

void ShapePictureCache::Trim() {
    while (idleBytes_ > maxIdleBytes_ && !idle_.empty())
        Drop(*idle_.back());
}

void ShapePictureCache::Clear() {
    // The flags must change before the map is cleared, which frees the pictures without a holder.
    for (auto& [hash, p] : entries_)
        p->kept = p->idle = false;
    entries_.clear();
    idle_.clear();
    bytes_ = idleBytes_ = 0;
}

}  // namespace engine
