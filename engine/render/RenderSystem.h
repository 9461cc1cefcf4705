#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SoftDiscCache.h"
#include "engine/render/Texture.h"

namespace engine {

class Camera;
class FacingViews;
class Renderer;
class World;

// Draws the world in phase 9 of the frame: every enabled camera in ascending depth, each drawing
// the renderers on its culling layers in sorting order, then its effects, then the screen
// overlays (systems implementing ScreenOverlay: the UI), then the picture is shown. Headless worlds draw into
// an offscreen software device of the screen size (ProjectSettings "rendering": {"screenWidth",
// "screenHeight"}, default 540 x 960) made on first use; the app gives it a window device instead with
// SetDevice or OpenWindow.
class RenderSystem : public System {
  public:
    SystemKind systemKind() const override { return SystemKind::Render; }
    RenderSystem();
    ~RenderSystem() override;

    void Render(World& world) override;
    void ReleaseUnusedAssets() override { textures_.ReleaseUnused(); }

    // --- device and screen ---
    void SetDevice(std::unique_ptr<RenderDevice> device);
    // A device on the app's window (which the app keeps owning), the GPU's or SDL's software
    // renderer (RenderDevice::CreateForWindow); false, error logged, on failure.
    bool UseWindow(SDL_Window* window, bool software = false);
    // Makes its own window; false, error logged, on failure.
    bool OpenWindow(const std::string& title, int width, int height);
    RenderDevice* device() const { return device_.get(); }
    // The device, making the offscreen one when there is none.
    RenderDevice& EnsureDevice();
    int screenWidth() const;
    int screenHeight() const;
    // Resolution change: resizes the window or the offscreen picture.
    void SetResolution(int width, int height);

    // --- pictures ---
    // Draws the current world as a frame would (without showing it) and reads the picture.
    bool RenderToImage(World& world, Image& out);
    // Draws the current world and writes it as a PNG file; false, error logged, on failure.
    static bool Screenshot(World& world, const std::string& pngPath);

    // --- registries (kept by the components' enable and disable hooks) ---
    std::uint64_t AddRenderer(Renderer* r);
    void RemoveRenderer(Renderer* r);
    void AddFacing(FacingViews* f);
    void RemoveFacing(FacingViews* f);
    void AddCamera(Camera* c);
    void RemoveCamera(Camera* c);
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Renderer*>& renderers() const { return renderers_; }
    int SortingLayerIndex(World& world, const std::string& name);

    TextureCache& textures() { return textures_; }
    // Shared soft textures for antialiased discs (chosen near the drawn radius) and strips.
    SDL_Texture* SoftCircle(RenderDevice& device, float radiusPx);
    SDL_Texture* SoftEdge(RenderDevice& device);
    // A disc of exactly this pixel radius in a (2r + 2)-pixel square, for 1:1 blits.
    SDL_Texture* SoftDisc(RenderDevice& device, int radiusPx);
    static constexpr int kExactDiscMax = SoftDiscCache::kMaxRadius;
    // The same discs with their colour in the pixels (software backend).
    SoftDiscCache& tintedDiscs() { return tintedDiscs_; }

    // Temporary render textures for camera effects.
    RenderTexture* GetTemporary(int width, int height);
    void ReleaseTemporary(RenderTexture* t);
    // The in-memory picture (and the software device drawing into it) of cameras whose effect
    // wants a CPU-side source; re-made when the size changes. It holds the last such picture.
    RenderTexture& CpuCanvas(int width, int height);
    // A CPU-side temporary (see RenderTexture); its pixels are undefined until drawn.
    RenderTexture* GetTemporaryCpu(int width, int height);
    // The screen as a render texture (only ever a destination).
    RenderTexture& screen() { return screen_; }
    // A device texture and picture of the screen's size that effects fill in memory and upload
    // (their last step on a renderer whose target cannot be written directly).
    GpuTexture& effectUpload() { return effectUpload_; }
    Image& effectStaging() { return effectStaging_; }

    // Logs, once per render system, something a renderer could not draw (a data fault that would
    // otherwise repeat every frame).
    void ReportUndrawable(const std::string& what);

    // Counters of the last rendered frame.
    int drawnLastFrame() const { return drawn_; }

  private:
    void ReadSettings(World& world);
    void DrawCameras(World& world);
    void DrawCamera(World& world, Camera& camera);
    // `clear` false leaves the target as it is; `touched`, when set, receives the pixel box the
    // renderers drew in.
    void DrawRenderers(World& world, Camera& camera, RenderDevice& device, SDL_Texture* target, int width,
                       int height, bool clear = true, PixelBox* touched = nullptr);

    std::unique_ptr<RenderDevice> device_;
    std::vector<Renderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<FacingViews*> facing_;
    std::vector<FacingViews*> facingWork_;
    std::uint64_t sequence_ = 0;
    TextureCache textures_;
    std::vector<std::string> sortingLayers_{"Default"};
    bool settingsRead_ = false;
    bool explicitSize_ = false;
    int defaultWidth_ = 540, defaultHeight_ = 960;

    static constexpr int kSoftSizes = 4;  // 16, 32, 64, 128 px discs
    GpuTexture softCircles_[kSoftSizes];
    GpuTexture softEdge_;
    GpuTexture exactDiscs_[kExactDiscMax + 1];
    SoftDiscCache tintedDiscs_;

    struct Temp {
        std::unique_ptr<RenderTexture> texture;
        bool inUse = false;
        int idleFrames = 0;
    };
    std::vector<Temp> temps_;
    std::unique_ptr<RenderTexture> canvas_;
    std::unique_ptr<RenderDevice> canvasDevice_;
    GpuTexture effectUpload_;
    Image effectStaging_;
    RenderTexture screen_;
    int drawn_ = 0;
    bool reportedUndrawable_ = false;

    struct Item {
        Renderer* renderer;
        int layer;
        int order;
        float z;
        std::uint64_t seq;
    };
    std::vector<Item> items_;
};

// Screen size and resolution of the current world.
namespace Screen {
int width();
int height();
void SetResolution(int width, int height);
bool fullScreen();
void SetFullScreen(bool on);
}  // namespace Screen

}  // namespace engine
