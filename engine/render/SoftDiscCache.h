#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/image/Image.h"
#include "engine/render/PixelRuns.h"
#include "engine/render/RenderDevice.h"

namespace engine {

// A white antialiased disc of exactly this pixel radius, centred in a (2r + 2)-pixel square: the
// picture behind every 1:1 soft circle.
Image SoftDiscImage(int radiusPx);

// Soft discs with their colour already in the pixels, for the software backend. SDL's software
// renderer is several times slower at a colour- or alpha-modulated blended copy than at a plain
// blended one, and particles are nothing but modulated discs; a disc made once per radius and
// colour turns each of them into the plain copy. Making one costs less than a single modulated
// draw of it, so even a miss pays off; the number made per frame is capped all the same (callers
// fall back to a modulated copy), and the cache stays under a byte budget by dropping the discs
// used longest ago, never one used in the current frame.
class SoftDiscCache {
  public:
    static constexpr std::size_t kMaxBytes = 8u << 20;
    static constexpr int kMaxNewPerFrame = 64;

    // The disc of this radius (1..kMaxRadius) in colour `argb` (0xAARRGGBB: the pixels take its
    // colour and its alpha times the disc's coverage, rounded as SDL's modulation rounds), or
    // nullptr when this frame's quota of new discs is spent or the device fails.
    SDL_Texture* Get(RenderDevice& device, int radiusPx, std::uint32_t argb);
    // The same disc written straight into ARGB pixels `dst` (rows `pitch` pixels apart) with its
    // square's top-left corner at (x, y), only pixels inside `clip` changing: the very picture the
    // blended copy of Get's texture gives, with no texture made and no quota spent (devices drawing
    // in memory, where smoke is hundreds of fading puffs a frame).
    void Draw(int radiusPx, std::uint32_t argb, std::uint32_t* dst, int pitch, int x, int y,
              const PixelBox& clip);
    // Starts a new frame: renews the quota and lets the discs of earlier frames be dropped.
    void NextFrame();
    void Clear();

    std::size_t size() const { return entries_.size(); }
    std::size_t bytes() const { return bytes_; }
    static constexpr int kMaxRadius = 96;

  private:
    struct Entry {
        GpuTexture texture;
        std::uint64_t lastFrame = 0;
        std::size_t bytes = 0;
    };
    const std::vector<std::uint8_t>& Coverage(int radiusPx);
    void Trim();

    std::unordered_map<std::uint64_t, Entry> entries_;
    std::vector<std::vector<std::uint8_t>> coverage_;  // per radius, the disc's alpha
    std::uint64_t frame_ = 1;
    int madeThisFrame_ = 0;
    std::size_t bytes_ = 0;
    Image scratch_;
    std::vector<std::uint32_t> row_;
};

}  // namespace engine
