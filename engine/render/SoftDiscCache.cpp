#include "engine/render/SoftDiscCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {
std::uint8_t DiscAlpha(int x, int y, int radius) {
    const float c = radius + 1.f;  // centre of the (2r + 2)-pixel square
    const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
    return static_cast<std::uint8_t>(std::lround(std::clamp(radius - d + 0.5f, 0.f, 1.f) * 255));
}

// The pixels SDL's modulated copy of the white disc would blend: colour = the tint, alpha =
// coverage * tint alpha / 255 (truncated, as SDL rounds).
void Tint(const std::uint8_t* cover, std::uint32_t argb, std::uint32_t* out, std::size_t n) {
    const std::uint32_t rgb = argb & 0xffffffu, alpha = argb >> 24;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Eight pixels at a time: coverage times alpha in 16-bit lanes, divided by 255 rounded down
    // exactly ((t + (t >> 8)) >> 8 with t = product + 1, for any two bytes).
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    const __m128i a = _mm_set1_epi16(static_cast<short>(alpha));
    const __m128i colour = _mm_set1_epi32(static_cast<int>(rgb));
    for (; i + 8 <= n; i += 8) {
        const __m128i c =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cover + i)), zero);
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(c, a), one);
        const __m128i q = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_or_si128(_mm_slli_epi32(_mm_unpacklo_epi16(q, zero), 24), colour));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4),
                         _mm_or_si128(_mm_slli_epi32(_mm_unpackhi_epi16(q, zero), 24), colour));
    }
#endif
    for (; i < n; ++i)
        out[i] = ((cover[i] * alpha / 255u) << 24) | rgb;
}
}  // namespace

Image SoftDiscImage(int r) {
    const int size = 2 * r + 2;
    Image img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            img.At(x, y) = (static_cast<std::uint32_t>(DiscAlpha(x, y, r)) << 24) | 0xffffffu;
    return img;
}

const std::vector<std::uint8_t>& SoftDiscCache::Coverage(int r) {
    if (coverage_.size() <= static_cast<std::size_t>(r)) coverage_.resize(r + 1);
    std::vector<std::uint8_t>& a = coverage_[r];
    if (a.empty()) {
        const int size = 2 * r + 2;
        a.resize(static_cast<std::size_t>(size) * size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                a[static_cast<std::size_t>(y) * size + x] = DiscAlpha(x, y, r);
    }
    return a;
}

SDL_Texture* SoftDiscCache::Get(RenderDevice& device, int r, std::uint32_t argb) {
    if (r < 1 || r > kMaxRadius) return nullptr;
    const std::uint64_t key = (static_cast<std::uint64_t>(r) << 32) | argb;
    if (auto it = entries_.find(key); it != entries_.end()) {
        if (SDL_Texture* t = it->second.texture.Get(device)) {
            it->second.lastFrame = frame_;
            return t;
        }
        // Made for a renderer that is gone (a resize): make it again below.
        bytes_ -= it->second.bytes;
        entries_.erase(it);
    }
    if (madeThisFrame_ >= kMaxNewPerFrame) return nullptr;
    ++madeThisFrame_;

    const std::vector<std::uint8_t>& cover = Coverage(r);
    const int size = 2 * r + 2;
    scratch_.width = scratch_.height = size;
    scratch_.pixels.resize(cover.size());
    Tint(cover.data(), argb, scratch_.pixels.data(), cover.size());
    Entry& e = entries_[key];
    SDL_Texture* t = e.texture.Upload(device, scratch_);
    if (!t) {
        entries_.erase(key);  // the upload logged why
        return nullptr;
    }
    e.lastFrame = frame_;
    e.bytes = cover.size() * 4;
    bytes_ += e.bytes;
    if (bytes_ > kMaxBytes) Trim();
    return t;
}

void SoftDiscCache::Draw(int r, std::uint32_t argb, std::uint32_t* dst, int pitch, int x, int y,
                         const PixelBox& clip) {
    if (r < 1 || r > kMaxRadius || (argb >> 24) == 0) return;
    const std::vector<std::uint8_t>& cover = Coverage(r);
    const int size = 2 * r + 2;
    const int x0 = std::max(x, clip.x0), x1 = std::min(x + size, clip.x1);
    const int y0 = std::max(y, clip.y0), y1 = std::min(y + size, clip.y1);
    if (x0 >= x1 || y0 >= y1) return;
    row_.resize(static_cast<std::size_t>(x1 - x0));
    for (int py = y0; py < y1; ++py) {
        Tint(&cover[static_cast<std::size_t>(py - y) * size + (x0 - x)], argb, row_.data(), row_.size());
        BlendRow(row_.data(), dst + static_cast<std::ptrdiff_t>(py) * pitch + x0, x1 - x0);
    }
}

void SoftDiscCache::Trim() {
    // Drop the discs unused for longest until a quarter of the budget is free again; discs of
    // this frame stay (their copies may still be queued in the renderer).
    std::vector<std::pair<std::uint64_t, std::uint64_t>> byAge;  // (last frame, key)
    byAge.reserve(entries_.size());
    for (const auto& [key, e] : entries_)
        if (e.lastFrame < frame_) byAge.emplace_back(e.lastFrame, key);
    std::sort(byAge.begin(), byAge.end());
    const std::size_t goal = kMaxBytes - kMaxBytes / 4;
    for (const auto& [age, key] : byAge) {
        if (bytes_ <= goal) break;
        auto it = entries_.find(key);
        bytes_ -= it->second.bytes;
        entries_.erase(it);
    }
}

void SoftDiscCache::NextFrame() {
    ++frame_;
    madeThisFrame_ = 0;
}

void SoftDiscCache::Clear() {
    entries_.clear();
    bytes_ = 0;
    madeThisFrame_ = 0;
}

}  // namespace engine
