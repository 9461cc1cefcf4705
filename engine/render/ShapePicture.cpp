#include "engine/render/ShapePicture.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float QuarterOctave(float v) {
    return std::exp2(std::round(std::log2(v) * 4.f) / 4.f);
}
// A size on the grid: its width in quarter octaves and its aspect in 1/64 octaves, so that a shape
// growing or pulsing as a whole steps through one short series of pictures (quantising the two
// sides apart would pair every width step with every height step).
Vec2 GridSize(const Vec2& size) {
    const float w = QuarterOctave(size.x);
    const float aspect = std::exp2(std::round(std::log2(size.y / size.x) * 64.f) / 64.f);
    return {w, w * aspect};
}
}  // namespace

ShapePicture::View ShapePicture::Get(const ShapeStyle& style, Vec2 ppu) {
    ++draws_;
    // Polygons are drawn where their points are: only the pixel scale can change their size.
    const bool sized = style.kind != ShapeKind::Polygon && style.size.x > 0 && style.size.y > 0;
    const Vec2 dims = sized ? style.size : Vec2(1, 1);
    // A scale that differs from the last one by rounding noise only (a turn and its undoing
    // multiplied out, a matrix rebuilt from moved parents) is the same size: it is drawn from the
    // same picture instead of counting as a change.
    if (lastOnScreen_ != Vec2(0) && std::fabs(dims.x * ppu.x - lastOnScreen_.x) < kSameSizePx &&
        std::fabs(dims.y * ppu.y - lastOnScreen_.y) < kSameSizePx)
        ppu = lastPpu_;
    lastPpu_ = ppu;
    const Vec2 onScreen = dims * ppu;
    if (onScreen != lastOnScreen_) {
        // The first size seen is no change: a shape that never changes is rasterised once. A
        // single change is rasterised exactly; a second one before the size settled means it keeps
        // changing.
        if (lastOnScreen_ != Vec2(0)) {
            changing_ = unsettledDraws_ > 0;
            unsettledDraws_ = kSettleDraws;
        }
        lastOnScreen_ = onScreen;
    } else if (unsettledDraws_ > 0 && --unsettledDraws_ == 0) {
        changing_ = false;
    }
    const bool quantise = changing_;
    ShapeStyle baked = style;
    Vec2 scale = ppu;
    if (quantise) {
        scale = {QuarterOctave(ppu.x), QuarterOctave(ppu.y)};
        if (sized) baked.size = GridSize(dims);
    }
    const Rect b = baked.Bounds();
    const float margin = 2 * baked.softness;
    scale.x = std::min(scale.x, (kMaxTexture - 8) / std::max(b.width + margin, 1e-4f));
    scale.y = std::min(scale.y, (kMaxTexture - 8) / std::max(b.height + margin, 1e-4f));

    Entry* hit = nullptr;
    for (Entry& e : entries_)
        if (e.picture->scale == scale && e.picture->style == baked) {
            hit = &e;
            break;
        }
    if (!hit) {
        if (entries_.size() >= kKept) {
            auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                           [](const Entry& x, const Entry& y) { return x.used < y.used; });
            entries_.erase(oldest);
        }
        entries_.push_back({ShapePictureCache::Shared().Get(baked, scale)});
        ++bakes_;
        hit = &entries_.back();
    }
    hit->used = draws_;
    CachedShapePicture* const held = hit->picture.get();
    const bool exact = !quantise && scale == ppu;
    if (!quantise && entries_.size() > 1) {
        // Settled: the stretched pictures of the change are no longer wanted.
        std::erase_if(entries_, [&held](const Entry& e) { return e.picture.get() != held; });
    }
    CachedShapePicture& p = *held;
    View v;
    v.image = &p.image;
    v.picture = &p.picture;
    v.area = p.area;
    v.toShape = Affine2::Scale(dims.x / (sized ? baked.size.x : 1.f), dims.y / (sized ? baked.size.y : 1.f));
    v.exact = exact;
    v.key = p.key;
    return v;
}

}  // namespace engine
