#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/image/Image.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

// The drawing seam. Both backends are an SDL_Renderer, so every renderer component draws through
// the same calls and the two give the same picture: a window renderer (accelerated when the machine
// offers it) and an offscreen software renderer on a memory surface for headless runs. The one
// exception: the offscreen device lets baked pictures and clears be written straight into its
// surface (Direct), with the same result as SDL's copy, because that is several times faster.
//
// Device textures belong to one SDL_Renderer. Each renderer the device makes gets a fresh
// generation number; a GpuTexture remembers the generation it was made under and is re-created
// (never used or freed) when that generation is gone, such as after a software resize.
class RenderDevice {
  public:
    virtual ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // The offscreen backend: works with no window and no video driver.
    static std::unique_ptr<RenderDevice> CreateSoftware(int width, int height);
    // The same drawing into memory the caller owns (ARGB8888, rows `width` pixels apart), which
    // must outlive the device and never move; its size is fixed.
    static std::unique_ptr<RenderDevice> CreateSoftwareOn(std::uint32_t* pixels, int width, int height);
    // A renderer on a window the caller made (and keeps owning): the GPU's, or with `software`
    // SDL's software renderer blitting straight into the window, which loads no GPU interface.
    static std::unique_ptr<RenderDevice> CreateForWindow(SDL_Window* window, bool software = false);
    // Makes a window of its own (owned by the device) and a renderer on it; nullptr (error
    // logged) when no window can be made.
    static std::unique_ptr<RenderDevice> CreateWindowed(const std::string& title, int width, int height);

    SDL_Renderer* sdl() const { return renderer_; }
    std::uint64_t generation() const { return generation_; }
    static bool IsLive(std::uint64_t generation);

    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual bool accelerated() const = 0;
    // Changes the size of the picture (the window's or the offscreen surface's).
    virtual bool Resize(int width, int height) = 0;
    // Shows the finished picture (window) or does nothing (offscreen).
    virtual void Present() {}
    // Full screen on the desktop's display; devices without a window ignore it.
    virtual void SetFullScreen(bool on) {}
    virtual bool fullScreen() const { return false; }

    // nullptr draws to the back buffer.
    void SetTarget(SDL_Texture* target);
    // Makes the drawing queued so far land in the target (before its pixels are used in memory).
    void Flush();
    // Fills the whole current target with the colour, as SDL_RenderClear does (clip and viewport
    // do not apply).
    void Clear(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);

    // The current target's pixels, for drawing without SDL.
    struct DirectPixels {
        std::uint32_t* pixels = nullptr;  // ARGB8888
        int pitch = 0;                    // pixels from one row to the next
        int originX = 0, originY = 0;     // where a draw call's (0, 0) lands (the viewport)
        int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;  // writes stay inside (viewport, clip)
    };
    // When this device can write the current target itself (the offscreen device drawing to its
    // own picture, unscaled): finishes the SDL drawing queued so far, fills `out` and returns true.
    // Otherwise false: draw through SDL.
    virtual bool Direct(DirectPixels& out) { return false; }
    // The pixels of the current target.
    bool ReadPixels(Image& out);

  protected:
    RenderDevice() = default;
    // Adopts a renderer (nullptr allowed) under a new generation.
    void Adopt(SDL_Renderer* renderer);
    void Release();

  private:
    SDL_Renderer* renderer_ = nullptr;
    std::uint64_t generation_ = 0;
};

// A device texture that knows which renderer generation it belongs to.
class GpuTexture {
  public:
    GpuTexture() = default;
    ~GpuTexture() { Reset(); }
    GpuTexture(const GpuTexture&) = delete;
    GpuTexture& operator=(const GpuTexture&) = delete;

    // The texture when it is valid on this device, else nullptr.
    SDL_Texture* Get(const RenderDevice& device) const;
    // A static texture holding the image, blended when drawn or (blended = false) copied as it is.
    SDL_Texture* Upload(RenderDevice& device, const Image& image, bool blended = true);
    // A render target of this size (re-made when the size changes).
    SDL_Texture* Target(RenderDevice& device, int width, int height);
    void Reset();

  private:
    SDL_Texture* texture_ = nullptr;
    std::uint64_t generation_ = 0;
    int width_ = 0, height_ = 0;
    bool target_ = false;
};

}  // namespace engine
