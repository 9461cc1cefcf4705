#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>

#include "engine/render/RenderContext.h"
#include "engine/render/ShapeRaster.h"

namespace engine {

// One rasterised shape picture with what drawing it needs (device copies, pieces, runs), shared by
// every shape drawn in the same look at the same pixel scale. Its picture never changes once made:
// a different look or scale is a different picture.
struct CachedShapePicture {
    ShapeStyle style;
    Vec2 scale{0};
    Rect area;
    Image image;
    BakedPicture picture;
    std::uint64_t key = 0;  // unique per rasterised picture (caches of derived pictures)
    std::size_t bytes = 0;  // estimate: the pixels, and a blended and an opaque device copy

  private:
    friend class ShapePictureCache;
    std::uint64_t hash = 0;
    int holders = 0;    // handles to it
    bool kept = false;  // still in the cache (a cleared cache leaves its pictures to their holders)
    bool idle = false;  // kept with no holder: in the idle list at idlePos
    std::list<CachedShapePicture*>::iterator idlePos;
};

// Rasterised shape pictures by look and pixel scale, outliving the shapes and scenes that drew
// them: a level played again, or the next level built from the same templates, draws its first
// frame from pictures already made, and identical shapes within a scene share one picture.
//
// Bound: a picture some shape still holds costs nothing extra to keep, so the budget counts only
// the idle ones (no handle left). Whenever the idle pictures exceed kMaxIdleBytes, those let go of
// longest ago are dropped until they fit; the pictures in use are bounded by the live shapes.
// Every step is constant time (per picture made or dropped). Rendering is single-threaded; the
// cache is not locked, and it must outlive its handles.
class ShapePictureCache {
  public:
    static constexpr std::size_t kMaxIdleBytes = 48u << 20;

    // A hold on a picture: while any exists the picture stays in the cache.
    class Handle {
      public:
        Handle() = default;
        Handle(const Handle& o) : Handle(o.cache_, o.picture_) {}
        Handle(Handle&& o) noexcept : cache_(o.cache_), picture_(std::move(o.picture_)) {
            o.cache_ = nullptr;
        }
        Handle& operator=(Handle o) noexcept {
            std::swap(cache_, o.cache_);
            std::swap(picture_, o.picture_);
            return *this;
        }
        ~Handle() {
            if (cache_ && picture_) cache_->Release(*picture_);
        }
        CachedShapePicture& operator*() const { return *picture_; }
        CachedShapePicture* operator->() const { return picture_.get(); }
        CachedShapePicture* get() const { return picture_.get(); }
        explicit operator bool() const { return picture_ != nullptr; }

      private:
        friend class ShapePictureCache;
        Handle(ShapePictureCache* cache, std::shared_ptr<CachedShapePicture> p)
            : cache_(cache), picture_(std::move(p)) {
            if (cache_ && picture_) cache_->Acquire(*picture_);
        }
        ShapePictureCache* cache_ = nullptr;
        std::shared_ptr<CachedShapePicture> picture_;
    };

    explicit ShapePictureCache(std::size_t maxIdleBytes = kMaxIdleBytes) : maxIdleBytes_(maxIdleBytes) {}
    ShapePictureCache(const ShapePictureCache&) = delete;
    ShapePictureCache& operator=(const ShapePictureCache&) = delete;

    // The process's cache, used by every ShapePicture.
    static ShapePictureCache& Shared();

    // The picture of `style` at `pixelsPerUnit`, rasterised now when no equal one is kept.
    Handle Get(const ShapeStyle& style, Vec2 pixelsPerUnit);
    // Drops every picture no handle holds; held ones leave the cache and live on with their holders.
    void Clear();

    std::size_t size() const { return entries_.size(); }
    // Bytes of the kept pictures: all, and those no handle holds.
    std::size_t bytes() const { return bytes_; }
    std::size_t idleBytes() const { return idleBytes_; }
    // How many pictures were rasterised (tests, benchmarks).
    std::uint64_t bakes() const { return bakes_; }

  private:
    static std::uint64_t Hash(const ShapeStyle& style, Vec2 scale);
    void Acquire(CachedShapePicture& p);
    void Release(CachedShapePicture& p);
    void Drop(CachedShapePicture& p);
    void Trim();

    std::unordered_multimap<std::uint64_t, std::shared_ptr<CachedShapePicture>> entries_;
    std::list<CachedShapePicture*> idle_;  // let go of most recently first
    std::size_t maxIdleBytes_;
    std::size_t bytes_ = 0;
    std::size_t idleBytes_ = 0;
    std::uint64_t bakes_ = 0;
};
using ShapePictureRef = ShapePictureCache::Handle;

}  // namespace engine
