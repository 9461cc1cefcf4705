#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Affine2.h"
#include "engine/render/RenderContext.h"
#include "engine/render/ShapePictureCache.h"
#include "engine/render/ShapeRaster.h"

namespace engine {

// The rasterised pictures of one drawn shape (a world shape or an interface shape). A shape that
// holds still is rasterised once at the exact pixel size it appears at and drawn 1:1; so is one
// that changes its size once (a layout change). While its on-screen size keeps changing (its own
// size animated, a pulse, a zoom) it is rasterised at quarter-octave steps of its size and of the
// pixel scale and those pictures are drawn stretched; the last few are kept, so a pulse or a size
// going back and forth soon stops rasterising at all. Once the size has held still for
// kSettleDraws draws it is rasterised at its exact size again. The pictures come from the shared
// ShapePictureCache: a shape in a look and at a scale drawn before (by another shape, in an
// earlier scene) is not rasterised again.
//
// States:  settled --change--> changed once (exact picture) --change within kSettleDraws draws-->
//          changing (quantised pictures, up to kKept) --kSettleDraws unchanged draws--> settled
//          (exact picture; the others are dropped). Changed once also settles after those draws.
class ShapePicture {
  public:
    static constexpr int kMaxTexture = 2048;
    static constexpr int kSettleDraws = 20;
    static constexpr std::size_t kKept = 6;

    struct View {
        const Image* image = nullptr;
        BakedPicture* picture = nullptr;
        Rect area;              // the local rectangle the picture covers, in picture units
        Affine2 toShape;        // picture units to the shape's own units (a stretch while unsettled)
        bool exact = false;     // rasterised at the exact size: may be drawn 1:1
        std::uint64_t key = 0;  // unique per rasterised picture (caches of derived pictures)
    };

    // The picture to draw `style` at `pixelsPerUnit` (the map's scale along x and y).
    View Get(const ShapeStyle& style, Vec2 pixelsPerUnit);
    // How many times a new picture was taken (rasterised, or found in the shared cache): once for
    // a shape that holds still (tests, benchmarks).
    int bakeCount() const { return bakes_; }

  private:
    struct Entry {
        ShapePictureRef picture;
        std::uint64_t used = 0;
    };
    std::vector<Entry> entries_;
    static constexpr float kSameSizePx = 1e-3f;
    Vec2 lastOnScreen_{0};
    Vec2 lastPpu_{0};
    int unsettledDraws_ = 0;  // draws left until the size counts as settled
    bool changing_ = false;
    int bakes_ = 0;
    std::uint64_t draws_ = 0;
};

}  // namespace engine
