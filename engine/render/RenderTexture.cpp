/*
 * Holds a device target, a memory picture and a CPU-side picture, and moves pixels between the
 * first two on demand. memoryNewer_ says which of those is current: Target uploads the memory
 * picture and clears the flag, and WritePixels goes through it. cpuPixels, liveBox and Upload work
 * on the CPU-side picture and ignore that flag.
 */
#include "engine/render/RenderTexture.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/render/ImageFilters.h"

namespace engine {

ENGINE_REGISTER_ASSET(RenderTexture, "RenderTexture");

SDL_Texture* RenderTexture::Target(RenderDevice& device) {
    SDL_Texture* t = gpu_.Target(device, width, height);
    // A memory picture from before a Resize fails the size test and is not uploaded, as its rows
    // would not fit the target.
    if (t && memoryNewer_ && memory_.width == width && memory_.height == height) {
        if (SDL_UpdateTexture(t, nullptr, memory_.pixels.data(), width * 4) != 0)
            Log::Error(std::string("render: cannot write a render texture: ") + SDL_GetError());
    }
    memoryNewer_ = false;
    return t;
}

RenderDevice* RenderTexture::MemoryDevice() {
    if (width <= 0 || height <= 0) return nullptr;
    if (!memoryDevice_ || memory_.width != width || memory_.height != height) {
        // The device draws through a raw pointer into memory_.pixels, so it goes before the image
        // is replaced.
        memoryDevice_.reset();
        memoryNewer_ = false;
        memory_ = Image(width, height);
        memoryDevice_ = RenderDevice::CreateSoftwareOn(memory_.pixels.data(), width, height);
    }
    return memoryDevice_.get();
}

bool RenderTexture::ReadPixels(RenderDevice& device, Image& out) {
    if (memoryNewer_) {
        out = memory_;
        return true;
    }
    SDL_Texture* t = Target(device);
    if (!t) return false;
    // Put back after the read, so a caller in the middle of drawing keeps its target.
    SDL_Texture* previous = SDL_GetRenderTarget(device.sdl());
    device.SetTarget(t);
    const bool ok = device.ReadPixels(out);
    device.SetTarget(previous);
    return ok;
}

bool RenderTexture::WritePixels(RenderDevice& device, const Image& image) {
    if (image.width != width || image.height != height) {
        Log::Error("render: image size does not match the render texture");
        return false;
    }
    SDL_Texture* t = Target(device);  // the device picture is the current one from here on
    if (!t) return false;
    if (SDL_UpdateTexture(t, nullptr, image.pixels.data(), image.width * 4) != 0) {
        Log::Error(std::string("render: cannot write a render texture: ") + SDL_GetError());
        return false;
    }
    return true;
}

Image& RenderTexture::cpuPixels() {
    if (cpu_.width != width || cpu_.height != height) cpu_ = Image(std::max(width, 0), std::max(height, 0));
    return cpu_;
}

PixelBox RenderTexture::liveBox() const {
    const PixelBox all{0, 0, width, height};
    if (!hasLive_) return all;
    // Clipped to the current size: on 256 x 256, {-5, 10, 300, 40} becomes {0, 10, 256, 40}.
    return {std::max(live_.x0, 0), std::max(live_.y0, 0), std::min(live_.x1, width),
            std::min(live_.y1, height)};
}

SDL_Texture* RenderTexture::Upload(RenderDevice& device) {
    const Image& src = cpuPixels();
    if (src.empty()) return nullptr;
    Unpremultiply(src, straight_);
    return gpu_.Upload(device, straight_);
}

}  // namespace engine
