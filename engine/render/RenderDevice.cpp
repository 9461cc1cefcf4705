/*
 * Draws through an SDL renderer into a memory surface or a window, and ties textures to the
 * renderer that made them. The static factories build a device, whose Create makes the SDL
 * renderer and hands it to Adopt, which enters a fresh number in a set shared by the process under
 * a mutex. GpuTexture keeps that number beside its SDL_Texture, so it can tell a usable texture
 * from one that died with its renderer. On the memory surface, drawing may skip SDL through
 * Direct, which Clear tries first.
 */
#include "engine/render/RenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <mutex>
#include <set>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::mutex g_liveMutex;
std::set<std::uint64_t> g_live;
// Starts at 1 because an empty GpuTexture carries generation 0, so that number is never found in
// g_live.
std::uint64_t g_nextGeneration = 1;

// Offscreen: an ARGB surface with SDL's software renderer on it.
class SoftwareRenderDevice final : public RenderDevice {
  public:
    // With `pixels` the surface draws into that memory (w x h, rows w pixels apart), which the
    // caller keeps alive and unmoved for the device's life.
    bool Create(int w, int h, std::uint32_t* pixels = nullptr) {
        // The old renderer draws into the old surface, so it has to go first. Its textures go with
        // it, and the generation taken by Adopt below makes GpuTexture objects build theirs again.
        Release();
        if (surface_) SDL_FreeSurface(surface_);
        borrowed_ = pixels != nullptr;
        surface_ = pixels
                       ? SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888)
                       : SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface_) {
            Log::Error(std::string("render: cannot make an offscreen surface: ") + SDL_GetError());
            return false;
        }
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface_);
        if (!r) {
            Log::Error(std::string("render: cannot make the software renderer: ") + SDL_GetError());
            return false;
        }
        // SDL renderers start with blending off for fills and lines, which would write translucent
        // colours over the picture instead of mixing them in.
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        Adopt(r);
        return true;
    }
    ~SoftwareRenderDevice() override {
        // Done here and not left to the base destructor, which runs after this body: by then the
        // surface under the renderer would be freed. The base's own Release then finds no renderer
        // and returns.
        Release();
        if (surface_) SDL_FreeSurface(surface_);
    }
    int width() const override { return surface_ ? surface_->w : 0; }
    int height() const override { return surface_ ? surface_->h : 0; }
    bool accelerated() const override { return false; }
    bool Resize(int w, int h) override {
        if (w <= 0 || h <= 0) {
            Log::Error("render: screen size must be positive");
            return false;
        }
        if (w == width() && h == height()) return true;
        if (borrowed_) {
            Log::Error("render: a device on borrowed pixels cannot change its size");
            return false;
        }
        return Create(w, h);
    }

    // Describes the surface for writing by hand, or refuses when a texture is the target, a scale
    // is set or the surface needs locking. The coordinates handed out are surface pixels, with
    // clipX1 and clipY1 one past the last writable pixel. An empty overlap gives equal bounds, so
    // a loop over them writes nothing.
    bool Direct(DirectPixels& out) override {
        SDL_Renderer* r = sdl();
        if (!r || !surface_ || SDL_GetRenderTarget(r)) return false;
        float sx = 1, sy = 1;
        SDL_RenderGetScale(r, &sx, &sy);
        if (sx != 1 || sy != 1 || SDL_MUSTLOCK(surface_)) return false;
        SDL_Rect view{0, 0, surface_->w, surface_->h};
        SDL_RenderGetViewport(r, &view);
        SDL_Rect box{0, 0, surface_->w, surface_->h};
        if (!SDL_IntersectRect(&box, &view, &box)) box = {0, 0, 0, 0};
        if (SDL_RenderIsClipEnabled(r)) {
            SDL_Rect clip{};
            SDL_RenderGetClipRect(r, &clip);
            // SDL gives the clip relative to the viewport. With a 100 x 100 viewport at (10, 20),
            // a clip of 30 x 30 at (5, 5) covers surface pixels 15 to 44 across and 25 to 54 down.
            clip.x += view.x;
            clip.y += view.y;
            if (!SDL_IntersectRect(&box, &clip, &box)) box = {0, 0, 0, 0};
        }
        // What is queued must land first, or it would cover what is drawn here.
        SDL_RenderFlush(r);
        out.pixels = static_cast<std::uint32_t*>(surface_->pixels);
        out.pitch = surface_->pitch / 4;
        out.originX = view.x;
        out.originY = view.y;
        out.clipX0 = box.x;
        out.clipY0 = box.y;
        out.clipX1 = box.x + box.w;
        out.clipY1 = box.y + box.h;
        return true;
    }

  private:
    SDL_Surface* surface_ = nullptr;
    bool borrowed_ = false;
};

class WindowRenderDevice final : public RenderDevice {
  public:
    WindowRenderDevice(SDL_Window* window, bool owned) : window_(window), owned_(owned) {}
    bool Create(bool software = false) {
        SDL_Renderer* r = nullptr;
        if (software)
            // Else SDL would back the window's pixels with a GPU texture, loading the GPU
            // interface after all (the environment variable of the hint still wins).
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        else
            r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        // Also reached when no accelerated renderer could be made. For that reason accelerated_ is
        // read back from the renderer that resulted, not taken from what was asked.
        if (!r) r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        if (!r) {
            Log::Error(std::string("render: cannot make a window renderer: ") + SDL_GetError());
            return false;
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(r, &info);
        accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        Adopt(r);
        return true;
    }
    ~WindowRenderDevice() override {
        // The renderer draws into the window, so it goes first. A window the caller owns is left
        // open.
        Release();
        if (owned_ && window_) SDL_DestroyWindow(window_);
    }
    // Asks SDL at each call, so a window resized by the user is followed at once. The answer is in
    // output pixels, which on a high-density display can exceed the window's size: 800 units may
    // be 1600 pixels.
    int width() const override {
        int w = 0, h = 0;
        if (sdl()) SDL_GetRendererOutputSize(sdl(), &w, &h);
        return w;
    }
    int height() const override {
        int w = 0, h = 0;
        if (sdl()) SDL_GetRendererOutputSize(sdl(), &w, &h);
        return h;
    }
    bool accelerated() const override { return accelerated_; }
    bool Resize(int w, int h) override {
        if (w <= 0 || h <= 0) {
            Log::Error("render: screen size must be positive");
            return false;
        }
        // Unlike the offscreen device, this keeps the renderer and its generation, so GpuTexture
        // objects are not re-made.
        SDL_SetWindowSize(window_, w, h);
        return true;
    }
    void Present() override {
        if (sdl()) SDL_RenderPresent(sdl());
    }
    void SetFullScreen(bool on) override {
        // The desktop's own mode: no mode switch, and the picture follows the window's size.
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
            Log::Error(std::string("render: cannot change full screen: ") + SDL_GetError());
    }
    bool fullScreen() const override {
        return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
    }

  private:
    SDL_Window* window_;
    bool owned_;
    bool accelerated_ = false;
};
}  // namespace

RenderDevice::~RenderDevice() {
    Release();
}

// Drops a renderer held before, then takes the next number for the new one. Numbers are not
// reused, so a texture from an earlier renderer cannot match a later one, even if SDL places both
// at the same address.
void RenderDevice::Adopt(SDL_Renderer* renderer) {
    Release();
    renderer_ = renderer;
    std::lock_guard lock(g_liveMutex);
    generation_ = g_nextGeneration++;
    g_live.insert(generation_);
}

void RenderDevice::Release() {
    if (!renderer_) return;
    {
        // The number leaves the set before the renderer is destroyed, and the lock ends with this
        // block, so other devices do not wait on SDL.
        std::lock_guard lock(g_liveMutex);
        g_live.erase(generation_);
    }
    // SDL frees the renderer's textures with it; GpuTexture objects see the generation gone.
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
}

bool RenderDevice::IsLive(std::uint64_t generation) {
    std::lock_guard lock(g_liveMutex);
    return g_live.count(generation) != 0;
}

std::unique_ptr<RenderDevice> RenderDevice::CreateSoftware(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("render: screen size must be positive");
        return nullptr;
    }
    auto d = std::make_unique<SoftwareRenderDevice>();
    if (!d->Create(width, height)) return nullptr;
    return d;
}

std::unique_ptr<RenderDevice> RenderDevice::CreateSoftwareOn(std::uint32_t* pixels, int width, int height) {
    if (!pixels || width <= 0 || height <= 0) {
        Log::Error("render: an offscreen device needs pixels of a positive size");
        return nullptr;
    }
    auto d = std::make_unique<SoftwareRenderDevice>();
    if (!d->Create(width, height, pixels)) return nullptr;
    return d;
}

std::unique_ptr<RenderDevice> RenderDevice::CreateForWindow(SDL_Window* window, bool software) {
    if (!window) {
        Log::Error("render: no window to draw in");
        return nullptr;
    }
    auto d = std::make_unique<WindowRenderDevice>(window, false);
    if (!d->Create(software)) return nullptr;
    return d;
}

std::unique_ptr<RenderDevice> RenderDevice::CreateWindowed(const std::string& title, int width, int height) {
    if (!(SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("render: cannot start SDL video: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                     height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) {
        Log::Error(std::string("render: cannot make a window: ") + SDL_GetError());
        return nullptr;
    }
    auto d = std::make_unique<WindowRenderDevice>(w, true);
    // The device already owns the window, so a failed Create destroys it on return.
    if (!d->Create()) return nullptr;
    return d;
}

void RenderDevice::SetTarget(SDL_Texture* target) {
    if (renderer_ && SDL_GetRenderTarget(renderer_) != target) SDL_SetRenderTarget(renderer_, target);
}

void RenderDevice::Flush() {
    if (renderer_) SDL_RenderFlush(renderer_);
}

void RenderDevice::Clear(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    if (!renderer_) return;
    DirectPixels px;
    if (Direct(px)) {
        // SDL's software clear writes past the cache, so the drawing that follows reads every
        // pixel back from memory; a plain fill leaves the picture in the cache.
        const std::uint32_t argb =
            (std::uint32_t{a} << 24) | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | std::uint32_t{b};
        const int rows = height();
        // Fills by pitch, so a gap between rows is written too, and ignores the clip box because a
        // clear covers the whole surface. The alpha is stored, not blended: (255, 128, 0, 255)
        // becomes 0xFFFF8000.
        std::fill(px.pixels, px.pixels + static_cast<std::ptrdiff_t>(px.pitch) * rows, argb);
        return;
    }
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    SDL_RenderClear(renderer_);
}

// Takes the size from the bound texture, or from the output when drawing to the back buffer. out
// is replaced before the read, so a failed read still loses what it held.
bool RenderDevice::ReadPixels(Image& out) {
    if (!renderer_) return false;
    int w = 0, h = 0;
    if (SDL_Texture* t = SDL_GetRenderTarget(renderer_))
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    else
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    out = Image(w, h);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.pixels.data(), w * 4) != 0) {
        Log::Error(std::string("render: cannot read pixels: ") + SDL_GetError());
        return false;
    }
    return true;
}

SDL_Texture* GpuTexture::Get(const RenderDevice& device) const {
    return texture_ && generation_ == device.generation() ? texture_ : nullptr;
}

// Destroys the texture only while its renderer lives; otherwise SDL has freed it already and this
// would be a second free. The handle is cleared either way.
void GpuTexture::Reset() {
    if (texture_ && RenderDevice::IsLive(generation_)) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    generation_ = 0;
    width_ = height_ = 0;
}

SDL_Texture* GpuTexture::Upload(RenderDevice& device, const Image& image, bool blended) {
    if (image.empty() || !device.sdl()) return nullptr;
    // Reuse needs the same generation, size and kind: a render target of equal size is not taken,
    // since the image goes into a static texture. When all match, only the pixels are sent again.
    if (!Get(device) || target_ || width_ != image.width || height_ != image.height) {
        Reset();
        texture_ = SDL_CreateTexture(device.sdl(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     image.width, image.height);
        if (!texture_) {
            Log::Error(std::string("render: cannot make a texture: ") + SDL_GetError());
            return nullptr;
        }
        generation_ = device.generation();
        width_ = image.width;
        height_ = image.height;
        target_ = false;
    }
    SDL_SetTextureBlendMode(texture_, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_UpdateTexture(texture_, nullptr, image.pixels.data(), image.width * 4);
    return texture_;
}

// A reused texture still holds what was last drawn on it, so a caller that needs a blank target
// must clear it. Check for nullptr before passing the result to SetTarget, where nullptr means the
// back buffer.
SDL_Texture* GpuTexture::Target(RenderDevice& device, int width, int height) {
    if (width <= 0 || height <= 0 || !device.sdl()) return nullptr;
    if (Get(device) && target_ && width_ == width && height_ == height) return texture_;
    Reset();
    texture_ =
        SDL_CreateTexture(device.sdl(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture_) {
        Log::Error(std::string("render: cannot make a render texture: ") + SDL_GetError());
        return nullptr;
    }
    generation_ = device.generation();
    width_ = width;
    height_ = height;
    target_ = true;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    return texture_;
}

}  // namespace engine
