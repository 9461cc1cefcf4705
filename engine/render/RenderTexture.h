#pragma once

#include <memory>

#include "engine/core/DataAsset.h"
#include "engine/render/PixelRuns.h"
#include "engine/render/RenderDevice.h"

namespace engine {

// A picture that cameras draw into and effects read from. As a data asset file:
// {"type": "RenderTexture", "width": 512, "height": 512}. The device target is made on first use
// and re-made after a size change.
//
// A CPU-side texture (camera effects that filter in memory) keeps its picture in `cpuPixels()`,
// premultiplied, and is never a device target: nothing is read back from the graphics card for it.
// Used as a blit source it is uploaded.
//
// A camera target of a software device (offscreen, or a window's software renderer) is drawn in
// memory instead, by a software device of its own on `memoryPixels()` (straight alpha, as SDL draws): SDL's
// target textures cannot be written directly, and a scene full of soft particles costs several times as much
// through SDL's copies. The memory picture is then the newer one until something uses the device
// target, which first takes the memory picture over (one upload; on the offscreen device a plain
// copy onto the screen goes straight from memory instead).
//
// States: device picture current --drawn in memory--> memory picture newer --Target() (an upload)
// or WritePixels--> device picture current.
class RenderTexture : public DataAsset {
  public:
    RenderTexture() = default;
    RenderTexture(int w, int h, bool cpuSide = false) : width(w), height(h), cpuSide_(cpuSide) {}
    static std::shared_ptr<RenderTexture> Create(int w, int h) {
        return std::make_shared<RenderTexture>(w, h);
    }

    int width = 256;
    int height = 256;

    template <class V>
    void Reflect(V& v) {
        v("width", width);
        v("height", height);
    }

    void Resize(int w, int h) {
        width = w;
        height = h;
    }
    // The device target (nullptr, error logged, when it cannot be made), holding the memory
    // picture when that was newer.
    SDL_Texture* Target(RenderDevice& device);
    // Draws into it, then reads its pixels back (tests, effects that work on the CPU).
    bool ReadPixels(RenderDevice& device, Image& out);
    bool WritePixels(RenderDevice& device, const Image& image);
    void Release() {
        gpu_.Reset();
        memoryDevice_.reset();
        memory_ = Image();
        memoryNewer_ = false;
    }

    bool cpuSide() const { return cpuSide_; }
    // The in-memory picture of a CPU-side texture, sized to width x height (contents undefined
    // after a size change).
    Image& cpuPixels();
    // A device texture holding the CPU-side picture (straight alpha), for blits onto the device.
    SDL_Texture* Upload(RenderDevice& device);
    // The part of a CPU-side picture that may hold anything but transparent black (all of it
    // unless the drawing said otherwise); filters may skip the rest.
    PixelBox liveBox() const;
    void SetLiveBox(const PixelBox& box) {
        live_ = box;
        hasLive_ = true;
    }

    // The software device drawing into the memory picture, made for the current size (nullptr,
    // error logged, when it cannot be made).
    RenderDevice* MemoryDevice();
    // After drawing through MemoryDevice: the memory picture is the texture's picture now.
    void MarkDrawnInMemory() { memoryNewer_ = true; }
    bool drawnInMemory() const { return memoryNewer_; }
    const Image& memoryPixels() const { return memory_; }

  private:
    GpuTexture gpu_;
    bool cpuSide_ = false;
    Image cpu_;
    Image straight_;
    PixelBox live_;
    bool hasLive_ = false;
    Image memory_;
    std::unique_ptr<RenderDevice> memoryDevice_;
    bool memoryNewer_ = false;
};
using RenderTextureRef = std::shared_ptr<RenderTexture>;

}  // namespace engine
