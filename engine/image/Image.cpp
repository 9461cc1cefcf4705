/*
 * Converts pictures between packed 0xAARRGGBB pixels and float colours, RGBA bytes, SDL surfaces
 * and PNG or JPEG data. Both decoders hand stb's buffer to FromRgba, which repacks and frees it;
 * saving goes the other way, encoding in memory before it opens the file. The pixel loops rely on
 * pixels holding width × height values. All three members are public, so code that changes one
 * must keep the others in step.
 */
#include "engine/image/Image.h"

#include <SDL.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

// stb is compiled here with internal linkage so that another module may compile its own copy.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow=local"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include "stb_image.h"
#include "stb_image_write.h"
#pragma GCC diagnostic pop

namespace engine {

std::uint32_t PackColor(const Color& c) {
    // Rounded to the nearest level; NaN counts as 0. (Without lround: this runs for every pixel of
    // every rasterised shape.)
    auto b = [](float v) {
        // Clamping before the cast keeps each level within 8 bits, so a shifted channel cannot
        // spill into its neighbour. A value of 0.5 gives 127.5 + 0.5 = 128.
        v = v > 0.f ? (v < 1.f ? v : 1.f) : 0.f;
        return static_cast<std::uint32_t>(v * 255.f + 0.5f);
    };
    return (b(c.a) << 24) | (b(c.r) << 16) | (b(c.g) << 8) | b(c.b);
}

Color UnpackColor(std::uint32_t p) {
    // A level k becomes k / 255, which PackColor rounds back to k, so a packed colour survives the
    // round trip unchanged.
    return Color(((p >> 16) & 255) / 255.f, ((p >> 8) & 255) / 255.f, (p & 255) / 255.f, (p >> 24) / 255.f);
}

// The pixel count uses the clamped members, not w and h, which works because width and height are
// declared before pixels. A negative size gives an empty image instead of a huge allocation.
Image::Image(int w, int h, std::uint32_t fill)
    : width(std::max(w, 0)),
      height(std::max(h, 0)),
      pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

namespace {

// Straight-alpha "source over": out = src + dst × (1 - srcA), with colours weighted by alpha.
std::uint32_t Over(std::uint32_t src, std::uint32_t dst) {
    const std::uint32_t sa = src >> 24;
    if (sa == 255) return src;
    if (sa == 0) return dst;
    const std::uint32_t da = dst >> 24;
    const std::uint32_t inv = 255 - sa;
    // Alpha of the result, scaled by 255.
    const std::uint32_t oa255 = sa * 255 + da * inv;
    if (oa255 == 0) return 0;
    auto channel = [&](int shift) {
        const std::uint32_t s = (src >> shift) & 0xFF;
        const std::uint32_t d = (dst >> shift) & 0xFF;
        // Dividing by oa255 takes the alpha weight out again, so the colour stays straight; adding
        // half the divisor rounds. White at alpha 128 over opaque black: oa255 = 32640 + 32385 =
        // 65025 and the channel is (8323200 + 32512) / 65025 = 128. The largest sum, about 16.6
        // million, fits in 32 bits.
        return (s * sa * 255 + d * da * inv + oa255 / 2) / oa255;
    };
    const std::uint32_t oa = (oa255 + 127) / 255;
    return (oa << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

}  // namespace

void Image::BlendOver(const Image& src, int x, int y) {
    const int x0 = std::max(x, 0);
    const int y0 = std::max(y, 0);
    const int x1 = std::min(x + src.width, width);
    const int y1 = std::min(y + src.height, height);
    for (int ty = y0; ty < y1; ++ty) {
        // Both pointers start at the clipped corner. A src 10 pixels wide at x = -3 on an image 8
        // wide gives x0 = 0 and x1 = 7, so source columns 3 to 9 are read.
        const std::uint32_t* s = &src.pixels[static_cast<std::size_t>(ty - y) * src.width + (x0 - x)];
        std::uint32_t* d = &pixels[static_cast<std::size_t>(ty) * width + x0];
        for (int tx = x0; tx < x1; ++tx, ++s, ++d)
            *d = Over(*s, *d);
    }
}

std::vector<std::uint8_t> Image::ToRGBA() const {
    std::vector<std::uint8_t> out;
    out.reserve(pixels.size() * 4);
    for (std::uint32_t p : pixels) {
        out.push_back(static_cast<std::uint8_t>(p >> 16));
        out.push_back(static_cast<std::uint8_t>(p >> 8));
        out.push_back(static_cast<std::uint8_t>(p));
        out.push_back(static_cast<std::uint8_t>(p >> 24));
    }
    return out;
}

Image Image::FromSurface(SDL_Surface* surface) {
    if (!surface) return {};
    // Either the caller's surface or a converted copy owned here; only the copy is freed at the
    // end.
    SDL_Surface* argb = surface;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!argb) {
            Log::Error(std::string("Image: cannot convert a surface to ARGB8888: ") + SDL_GetError());
            return {};
        }
    }
    Image img(argb->w, argb->h);
    if (SDL_MUSTLOCK(argb)) SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        // Rows are copied one by one because pitch, the byte length of a surface row, may exceed w
        // * 4.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
        std::copy(row, row + argb->w, img.pixels.begin() + static_cast<std::ptrdiff_t>(y) * img.width);
    }
    if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
    if (argb != surface) SDL_FreeSurface(argb);
    return img;
}

Color Image::ColorAt(int x, int y) const {
    return UnpackColor(At(x, y));
}

namespace {
// Takes ownership of data, stb's buffer of four bytes per pixel, and frees it after repacking.
// Null means that decoding failed: out keeps its contents and the caller asks stb for the reason.
// The hex bytes 10 20 30 FF become 0xFF102030.
bool FromRgba(unsigned char* data, int w, int h, Image& out) {
    if (!data) return false;
    out.width = w;
    out.height = h;
    out.pixels.resize(std::size_t(w) * h);
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        const unsigned char* p = data + i * 4;
        out.pixels[i] =
            (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
    }
    stbi_image_free(data);
    return true;
}
}  // namespace

bool Image::LoadPng(const std::string& file, Image& out, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        if (error) *error = "image '" + file + "' does not exist";
        return false;
    }
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!FromRgba(data, w, h, out)) {
        if (error) *error = "image '" + file + "' cannot be decoded: " + stbi_failure_reason();
        return false;
    }
    return true;
}

bool Image::DecodeFromMemory(const void* bytes, std::size_t size, Image& out, std::string* error) {
    int w = 0, h = 0, n = 0;
    unsigned char* data =
        stbi_load_from_memory(static_cast<const stbi_uc*>(bytes), static_cast<int>(size), &w, &h, &n, 4);
    if (!FromRgba(data, w, h, out)) {
        if (error) *error = std::string("image data cannot be decoded: ") + stbi_failure_reason();
        return false;
    }
    return true;
}

bool Image::SavePng(const std::string& file, std::string* error) const {
    if (empty()) {
        if (error) *error = "cannot write an empty image to '" + file + "'";
        return false;
    }
    std::vector<unsigned char> rgba(pixels.size() * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint32_t p = pixels[i];
        rgba[i * 4 + 0] = (p >> 16) & 255;
        rgba[i * 4 + 1] = (p >> 8) & 255;
        rgba[i * 4 + 2] = p & 255;
        rgba[i * 4 + 3] = p >> 24;
    }
    int length = 0;
    unsigned char* png = stbi_write_png_to_mem(rgba.data(), width * 4, width, height, 4, &length);
    if (!png) {
        if (error) *error = "cannot encode a PNG for '" + file + "'";
        return false;
    }
    // Every write and the close are checked: a full disc or /dev/full must not pass for a picture.
    // The folder must exist already; none is made on the caller's behalf.
    std::string why;
    bool regular = false;
    // O_TRUNC empties an existing file here, so the checks that need no disk, for an empty image
    // and a failed encoding, come first.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
    } else {
        struct stat st {};
        // Decides whether a failed save may unlink the path; if fstat fails, it stays false and
        // the path is left alone.
        regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        std::size_t done = 0;
        // write may take fewer bytes than asked, so the loop continues from done. An interrupted
        // call is retried, but a zero result counts as failure, since retrying it could spin
        // forever.
        while (done < static_cast<std::size_t>(length)) {
            const ssize_t n = ::write(fd, png + done, static_cast<std::size_t>(length) - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                why = n < 0 ? std::strerror(errno) : "nothing written";
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        // close can report an error that the writes did not. An earlier reason is kept, and an
        // empty why means success from here on.
        if (::close(fd) != 0 && why.empty()) why = std::strerror(errno);
    }
    STBIW_FREE(png);
    if (!why.empty()) {
        // A cut-off picture is not left behind (a device such as /dev/full is never removed).
        if (regular) ::unlink(file.c_str());
        if (error) *error = "cannot write '" + file + "': " + why;
        return false;
    }
    return true;
}

}  // namespace engine
