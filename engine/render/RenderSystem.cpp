/*
 * Draws the world: cameras in order of depth, each painting the renderers it sees, then the screen
 * overlays. Renderers, cameras and facing components are held as plain pointers, so they must be
 * removed before they die. Render and RenderToImage read the settings once, make sure of a device
 * and then go through DrawCameras, DrawCamera and DrawRenderers, which rely on that device. A
 * camera with effects draws into a pooled texture or a memory canvas first, and the effects pass
 * the picture along to its target.
 */
#include "engine/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/JsonInput.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/FacingViews.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenOverlay.h"

namespace engine {

namespace {
// White disc whose alpha falls from 1 to 0 over one pixel around the radius, which ends one pixel
// inside the image. With size 16 the radius is 7, and a distance of exactly 7 from the middle
// gives alpha 0.5, stored as 128.
Image DiscImage(int size) {
    Image img(size, size);
    const float c = size * 0.5f, r = c - 1.f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
            const float a = std::clamp(r - d + 0.5f, 0.f, 1.f);
            img.At(x, y) = (static_cast<std::uint32_t>(std::lround(a * 255)) << 24) | 0xffffffu;
        }
    return img;
}

// A white strip, opaque in the middle and fading at top and bottom: rows 0, 1 and 2 get alpha 1/6,
// 1/2 and 5/6, and row 3 is full. The columns are alike.
Image SoftEdgeImage() {
    constexpr int kH = 32;
    Image img(4, kH);
    for (int y = 0; y < kH; ++y) {
        const float edge = std::min(y + 0.5f, kH - y - 0.5f);
        const float a = std::clamp(edge / 3.f, 0.f, 1.f);
        for (int x = 0; x < 4; ++x)
            img.At(x, y) = (static_cast<std::uint32_t>(std::lround(a * 255)) << 24) | 0xffffffu;
    }
    return img;
}
}  // namespace

// screen_ stands for the back buffer and is recognised by its address; DrawCameras gives it its
// size each time.
RenderSystem::RenderSystem() : screen_(0, 0) {}
RenderSystem::~RenderSystem() {
    // Device textures go with the device; drop the handles first so none outlives it.
    temps_.clear();
    effectUpload_.Reset();
    canvasDevice_.reset();  // before the memory it draws into
    canvas_.reset();
    for (auto& t : softCircles_)
        t.Reset();
    softEdge_.Reset();
    for (auto& t : exactDiscs_)
        t.Reset();
    tintedDiscs_.Clear();
    device_.reset();
}

void RenderSystem::ReadSettings(World& world) {
    if (settingsRead_) return;
    // Set before the early returns, so a world without a rendering block is not searched again.
    settingsRead_ = true;
    const auto& raw = world.settings().raw;
    auto it = raw.find("rendering");
    if (it == raw.end() || !it->is_object()) return;
    const auto& r = *it;
    if (auto l = r.find("sortingLayers"); l != r.end() && l->is_array()) {
        sortingLayers_.clear();
        for (const auto& n : *l)
            if (n.is_string()) sortingLayers_.push_back(n.get<std::string>());
        // List order is drawing order, so a missing "Default" goes to the front: Back, Front
        // becomes Default, Back, Front with indices 0, 1 and 2.
        if (std::find(sortingLayers_.begin(), sortingLayers_.end(), "Default") == sortingLayers_.end())
            sortingLayers_.insert(sortingLayers_.begin(), "Default");
    }
    if (explicitSize_) return;  // SetResolution wins over the settings file
    for (auto [key, out] :
         {std::pair{"screenWidth", &defaultWidth_}, std::pair{"screenHeight", &defaultHeight_}}) {
        int v = 0;
        if (auto s = r.find(key); s != r.end() && JsonToInteger(*s, v) == NumberFault::None && v > 0)
            *out = v;
    }
}

void RenderSystem::SetDevice(std::unique_ptr<RenderDevice> device) {
    device_ = std::move(device);
}

bool RenderSystem::UseWindow(SDL_Window* window, bool software) {
    auto d = RenderDevice::CreateForWindow(window, software);
    if (!d) return false;
    // The old device is replaced only once the new one exists, so a failure leaves drawing as it
    // was. Cached textures notice the new generation by themselves.
    device_ = std::move(d);
    return true;
}

bool RenderSystem::OpenWindow(const std::string& title, int width, int height) {
    auto d = RenderDevice::CreateWindowed(title, width, height);
    if (!d) return false;
    device_ = std::move(d);
    return true;
}

// Falls back to an offscreen device when there is none with a renderer. The settings are read
// first because they may hold its size. The returned reference holds until device_ is replaced.
RenderDevice& RenderSystem::EnsureDevice() {
    if (!device_ || !device_->sdl()) {
        if (World* w = World::Current()) ReadSettings(*w);
        device_ = RenderDevice::CreateSoftware(defaultWidth_, defaultHeight_);
        if (!device_) {
            // Without any device nothing can be drawn; this is a broken SDL installation.
            Log::Error("render: no render device could be made");
            std::abort();
        }
    }
    return *device_;
}

int RenderSystem::screenWidth() const {
    return device_ ? device_->width() : defaultWidth_;
}
int RenderSystem::screenHeight() const {
    return device_ ? device_->height() : defaultHeight_;
}

void RenderSystem::SetResolution(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("Screen.SetResolution: " + std::to_string(width) + " x " + std::to_string(height) +
                   " is not a size");
        return;
    }
    // Keeps a settings file read later from overruling this size. Without a device, the size waits
    // for EnsureDevice.
    explicitSize_ = true;
    defaultWidth_ = width;
    defaultHeight_ = height;
    if (device_) device_->Resize(width, height);
}

std::uint64_t RenderSystem::AddRenderer(Renderer* r) {
    if (std::find(renderers_.begin(), renderers_.end(), r) == renderers_.end()) renderers_.push_back(r);
    return ++sequence_;
}
void RenderSystem::RemoveRenderer(Renderer* r) {
    auto it = std::find(renderers_.begin(), renderers_.end(), r);
    if (it != renderers_.end()) renderers_.erase(it);
}
void RenderSystem::AddFacing(FacingViews* f) {
    if (std::find(facing_.begin(), facing_.end(), f) == facing_.end()) facing_.push_back(f);
}
void RenderSystem::RemoveFacing(FacingViews* f) {
    auto it = std::find(facing_.begin(), facing_.end(), f);
    if (it != facing_.end()) facing_.erase(it);
}
void RenderSystem::AddCamera(Camera* c) {
    if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}
void RenderSystem::RemoveCamera(Camera* c) {
    auto it = std::find(cameras_.begin(), cameras_.end(), c);
    if (it != cameras_.end()) cameras_.erase(it);
}

// A layer's place in the list is its sort key. The settings are read first, as reading them later
// would clear an appended name and shift indices that renderers have cached.
int RenderSystem::SortingLayerIndex(World& world, const std::string& name) {
    ReadSettings(world);
    for (std::size_t i = 0; i < sortingLayers_.size(); ++i)
        if (sortingLayers_[i] == name) return static_cast<int>(i);
    Log::Warning("render: unknown sorting layer '" + name + "', drawn as \"Default\"");
    sortingLayers_.push_back(name);  // warn once; it sorts after the known layers from now on
    return static_cast<int>(sortingLayers_.size() - 1);
}

// Picks the smallest image whose half width is at least the radius: 20 passes over 8 and 16 and
// takes 32, an image 64 wide. Above the largest size the last one is used.
SDL_Texture* RenderSystem::SoftCircle(RenderDevice& device, float radiusPx) {
    int i = 0;
    while (i < kSoftSizes - 1 && (8 << i) < radiusPx)
        ++i;
    GpuTexture& t = softCircles_[i];
    if (SDL_Texture* s = t.Get(device)) return s;
    return t.Upload(device, DiscImage(16 << i));
}

SDL_Texture* RenderSystem::SoftDisc(RenderDevice& device, int radiusPx) {
    // The radius is also the slot in the table, so it is clamped before use; a bigger request gets
    // the largest disc.
    radiusPx = std::clamp(radiusPx, 1, kExactDiscMax);
    GpuTexture& t = exactDiscs_[radiusPx];
    if (SDL_Texture* s = t.Get(device)) return s;
    return t.Upload(device, SoftDiscImage(radiusPx));
}

SDL_Texture* RenderSystem::SoftEdge(RenderDevice& device) {
    if (SDL_Texture* s = softEdge_.Get(device)) return s;
    return softEdge_.Upload(device, SoftEdgeImage());
}

// Hands out a free texture of exactly this size, or adds one; give it back with ReleaseTemporary.
// It may still hold an old picture. The pointer stays valid while temps_ grows, because each
// texture sits behind a unique_ptr.
RenderTexture* RenderSystem::GetTemporary(int width, int height) {
    for (auto& t : temps_)
        if (!t.inUse && !t.texture->cpuSide() && t.texture->width == width && t.texture->height == height) {
            t.inUse = true;
            t.idleFrames = 0;
            return t.texture.get();
        }
    temps_.push_back({std::make_unique<RenderTexture>(width, height), true, 0});
    return temps_.back().texture.get();
}

RenderTexture* RenderSystem::GetTemporaryCpu(int width, int height) {
    for (auto& t : temps_)
        if (!t.inUse && t.texture->cpuSide() && t.texture->width == width && t.texture->height == height) {
            t.inUse = true;
            t.idleFrames = 0;
            return t.texture.get();
        }
    temps_.push_back({std::make_unique<RenderTexture>(width, height, true), true, 0});
    return temps_.back().texture.get();
}

// The device draws straight into the canvas's pixels, so the two are made and dropped together,
// the device first. The device can be null if it could not be made: DrawCamera checks for that,
// and the next call tries again.
RenderTexture& RenderSystem::CpuCanvas(int width, int height) {
    if (!canvas_ || !canvasDevice_ || canvas_->width != width || canvas_->height != height) {
        canvasDevice_.reset();
        canvas_ = std::make_unique<RenderTexture>(width, height, true);
        canvasDevice_ = RenderDevice::CreateSoftwareOn(canvas_->cpuPixels().pixels.data(), width, height);
    }
    return *canvas_;
}

void RenderSystem::ReleaseTemporary(RenderTexture* tex) {
    for (auto& t : temps_)
        if (t.texture.get() == tex) {
            t.inUse = false;
            return;
        }
    Log::Error("render: ReleaseTemporary of a texture that is not temporary");
}

void RenderSystem::Render(World& world) {
    ReadSettings(world);
    RenderDevice& d = EnsureDevice();
    DrawCameras(world);
    d.Present();
    // Temporaries unused for a while are freed (sizes change with the screen).
    for (auto& t : temps_)
        if (!t.inUse) ++t.idleFrames;
    std::erase_if(temps_, [](const Temp& t) { return !t.inUse && t.idleFrames > 120; });
}

bool RenderSystem::RenderToImage(World& world, Image& out) {
    ReadSettings(world);
    RenderDevice& d = EnsureDevice();
    DrawCameras(world);
    d.SetTarget(nullptr);
    return d.ReadPixels(out);
}

bool RenderSystem::Screenshot(World& world, const std::string& pngPath) {
    Image img;
    if (!world.GetOrAddSystem<RenderSystem>().RenderToImage(world, img)) {
        Log::Error("screenshot: the picture could not be read");
        return false;
    }
    std::string error;
    if (!img.SavePng(pngPath, &error)) {
        Log::Error("screenshot: " + error);
        return false;
    }
    return true;
}

void RenderSystem::DrawCameras(World& world) {
    RenderDevice& d = *device_;
    screen_.width = d.width();
    screen_.height = d.height();
    drawn_ = 0;
    tintedDiscs_.NextFrame();
    // Turned flat figures follow their turn as it is now (a picture may be taken between frames).
    // Switching a view may enable or disable renderers, so this runs before they are listed; a
    // copy, since a switch may add or remove facing components below it.
    facingWork_ = facing_;
    for (FacingViews* f : facingWork_)
        if (std::find(facing_.begin(), facing_.end(), f) != facing_.end()) f->Apply();
    // Black where no camera paints the screen; skipped when one clears all of it anyway (a full
    // clear is a measurable part of a software frame).
    const bool covered = std::any_of(cameras_.begin(), cameras_.end(), [](Camera* c) {
        if (c->targetTexture) return false;
        // The last enabled effect writes the screen; it covers it when it paints all of it.
        CameraEffect* last = nullptr;
        for (CameraEffect* e : c->gameObject().GetComponents<CameraEffect>())
            if (e->enabled()) last = e;
        // With effects, the camera's own clear falls on an intermediate picture and not on the
        // screen, so only the last effect counts.
        return last ? last->CoversDestination() : c->clearFlags == CameraClear::SolidColor;
    });
    d.SetTarget(nullptr);
    if (!covered) d.Clear(0, 0, 0, 255);
    // Sorting a copy leaves cameras_ in the order of adding. The stable sort keeps that order at
    // equal depth, so the camera added later paints over the earlier one.
    std::vector<Camera*> order = cameras_;
    std::stable_sort(order.begin(), order.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    for (Camera* c : order)
        DrawCamera(world, *c);
    d.SetTarget(nullptr);
    // Overlays (the UI) go over every camera's picture, straight onto the screen.
    for (const auto& s : world.systems())
        if (auto* overlay = dynamic_cast<ScreenOverlay*>(s.get())) {
            // Overlays get no camera, a scale of 1 and the screen's size in pixels. The target is
            // set back after each one, because DrawOverlay may have changed it.
            RenderContext ctx(d, *this, nullptr, Affine2{}, 1.f, d.width(), d.height());
            overlay->DrawOverlay(ctx);
            d.SetTarget(nullptr);
        }
}

void RenderSystem::DrawCamera(World& world, Camera& cam) {
    RenderDevice& d = *device_;
    RenderTexture& final = cam.targetTexture ? *cam.targetTexture : screen_;
    const int w = final.width, h = final.height;
    if (w <= 0 || h <= 0) return;
    std::vector<CameraEffect*> effects;
    for (CameraEffect* e : cam.gameObject().GetComponents<CameraEffect>())
        if (e->enabled()) effects.push_back(e);
    Graphics g(*this, d);
    if (effects.empty()) {
        // A target the camera clears is drawn in memory on a software device, the offscreen one or
        // a window's (see RenderTexture).
        if (&final != &screen_ && !d.accelerated() && cam.clearFlags == CameraClear::SolidColor)
            if (RenderDevice* memory = final.MemoryDevice()) {
                DrawRenderers(world, cam, *memory, nullptr, w, h);
                // Queued drawing must reach the pixels before the texture is marked as drawn in
                // memory.
                memory->Flush();
                final.MarkDrawnInMemory();
                return;
            }
        SDL_Texture* target = &final == &screen_ ? nullptr : final.Target(d);
        // DrawRenderers takes nullptr for the back buffer, so passing on a failed target would put
        // this camera's picture on the screen.
        if (&final != &screen_ && !target) return;
        DrawRenderers(world, cam, d, target, w, h);
        return;
    }
    RenderTexture* src = nullptr;
    bool srcIsCanvas = false;
    if (effects.front()->WantsCpuSource()) {
        RenderTexture& canvas = CpuCanvas(w, h);
        if (canvasDevice_) {
            // On transparent black only what was drawn holds anything: the next frame clears just
            // that, and the filters read just that (drops usually fill a small part of the screen).
            const Color& bg = cam.backgroundColor;
            const bool clearToNothing =
                cam.clearFlags == CameraClear::SolidColor && bg.a <= 0 && bg.r <= 0 && bg.g <= 0 && bg.b <= 0;
            PixelBox touched;
            if (clearToNothing) {
                // Only the box recorded for the last picture is wiped: from (10, 20) to (50, 60)
                // that is 40 rows of 40 pixels. If that picture had a background, SetLiveBox
                // stored the full size, so the whole canvas is wiped.
                const PixelBox old = canvas.liveBox();
                Image& px = canvas.cpuPixels();
                for (int y = old.y0; y < old.y1; ++y)
                    std::fill(&px.At(old.x0, y), &px.At(old.x0, y) + (old.x1 - old.x0), 0u);
            }
            DrawRenderers(world, cam, *canvasDevice_, nullptr, w, h, !clearToNothing,
                          clearToNothing ? &touched : nullptr);
            canvasDevice_->Flush();
            canvas.SetLiveBox(clearToNothing ? touched : PixelBox{0, 0, w, h});
            src = &canvas;
            srcIsCanvas = true;
        }
    }
    if (!src) {
        src = GetTemporary(w, h);
        DrawRenderers(world, cam, d, src->Target(d), w, h);
    }
    // With two effects, src goes through the first into a temporary and through the second into
    // final. Each pooled source is given back as soon as it has been read, so a longer chain takes
    // turns between two textures. The canvas is not from the pool, so it must not reach
    // ReleaseTemporary.
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const bool last = i + 1 == effects.size();
        RenderTexture* dst = last ? &final : GetTemporary(w, h);
        effects[i]->OnRenderImage(g, *src, *dst);
        if (!srcIsCanvas) ReleaseTemporary(src);
        srcIsCanvas = false;
        src = dst;
    }
}

void RenderSystem::DrawRenderers(World& world, Camera& cam, RenderDevice& d, SDL_Texture* target, int w,
                                 int h, bool clear, PixelBox* touched) {
    d.SetTarget(target);
    if (clear && cam.clearFlags == CameraClear::SolidColor) {
        const Color& c = cam.backgroundColor;
        // Clamped before the cast: 1.5 would otherwise round to 383 and wrap to 127 in 8 bits.
        auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
        d.Clear(b(c.r), b(c.g), b(c.b), b(c.a));
    }
    const Vec3 cp = cam.transform().position();
    // viewSize is half the visible height in world units. With w 800, h 600 and viewSize 5, ppu is
    // 60; a camera at (2, 1) gives offsets 280 and 360, so that point lands in the middle, at
    // (400, 300). Y is negated because screen rows count downwards.
    const float ppu = h / (2.f * cam.viewSize());
    const Affine2 view{ppu, 0, 0, -ppu, w * 0.5f - cp.x * ppu, h * 0.5f + cp.y * ppu};

    items_.clear();
    for (Renderer* r : renderers_) {
        if (!cam.Sees(r->gameObject().layer())) continue;
        // The layer lookup compares names, so its result is kept until the renderer's sortingLayer
        // changes or the index is negative.
        if (r->cachedLayerIndex < 0 || r->cachedLayerName != r->sortingLayer) {
            r->cachedLayerName = r->sortingLayer;
            r->cachedLayerIndex = SortingLayerIndex(world, r->sortingLayer);
        }
        items_.push_back(
            {r, r->cachedLayerIndex, r->sortingOrder, r->transform().position().z, r->enableSequence()});
    }
    // Back to front: by layer, then order, then larger z first, so z 1 is drawn over z 5. seq
    // settles what is left, since std::sort gives equal items no fixed order and overlapping
    // pictures could swap between frames.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;
        return a.seq < b.seq;
    });
    RenderContext ctx(d, *this, &cam, view, ppu, w, h);
    ctx.TrackTouched(touched);
    // A Draw must not start another render on this system, as that would clear items_ during this
    // loop.
    for (const Item& it : items_)
        it.renderer->Draw(ctx);
    drawn_ += static_cast<int>(items_.size());
}

namespace Screen {
int width() {
    World* w = World::Current();
    return w ? w->GetOrAddSystem<RenderSystem>().screenWidth() : 0;
}
int height() {
    World* w = World::Current();
    return w ? w->GetOrAddSystem<RenderSystem>().screenHeight() : 0;
}
void SetResolution(int width, int height) {
    if (World* w = World::Current())
        w->GetOrAddSystem<RenderSystem>().SetResolution(width, height);
    else
        Log::Error("Screen.SetResolution: no world");
}
bool fullScreen() {
    World* w = World::Current();
    // Looks the system up without creating one: with no system or no device there is no window to
    // ask, and the answer is false.
    RenderSystem* r = w ? w->GetSystem<RenderSystem>() : nullptr;
    return r && r->device() && r->device()->fullScreen();
}
void SetFullScreen(bool on) {
    World* w = World::Current();
    RenderSystem* r = w ? w->GetSystem<RenderSystem>() : nullptr;
    if (r && r->device()) r->device()->SetFullScreen(on);
}
}  // namespace Screen

void RenderSystem::ReportUndrawable(const std::string& what) {
    // One flag serves all messages: after the first, later ones are dropped even when their text
    // differs, so a problem met in each frame does not flood the log.
    if (reportedUndrawable_) return;
    reportedUndrawable_ = true;
    Log::Error("render: " + what);
}

}  // namespace engine
