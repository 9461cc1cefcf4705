#pragma once

#include <string>

#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace BoltfallGame::Water2D {

// The liquid look. It sits on a camera that sees only the drop layers; `bgCamera` draws the rest
// of the level into a texture. After the drop camera has drawn, the drops' picture is scaled down
// to a quarter, blurred `iterations` times, and drawn over the background through the cut-out
// material, which makes an opaque surface of the drops' own colour wherever the blurred coverage
// is above its threshold: overlapping soft drops merge into one liquid body with a sharp edge.
//
// The drops' picture stays in memory from the drawing to the cut-out (the filters run on the CPU),
// so a renderer on a graphics card never reads pixels back.
//
// States: created (background texture made and given to bgCamera) -> first frame (disabled when
// a program is missing) -> rendering each frame. Whenever it is disabled, bgCamera draws on its own
// target again and the drops show as drawn, over the background; enabled again, it takes the
// background texture back. Destroyed: bgCamera keeps its own target.
class MetaballCameraEffect : public engine::CameraEffect {
  public:
    int iterations = 3;
    float blurSpread = 0.6f;
    // The four-tap blur program; empty when missing.
    std::string blurShader;
    engine::MaterialRef cutOutMaterial;
    engine::Ref<engine::Camera> bgCamera;

    template <class V>
    void Reflect(V& v) {
        v("iterations", iterations);
        v("blurSpread", blurSpread);
        v("blurShader", blurShader);
        v("cutOutMaterial", cutOutMaterial);
        v("bgCamera", bgCamera);
    }

    void OnRenderImage(engine::Graphics& graphics, engine::RenderTexture& source,
                       engine::RenderTexture& destination) override;
    bool WantsCpuSource() const override { return true; }
    // The background copy fills the destination before the liquid goes on.
    bool CoversDestination() const override { return bgTargetTexture != nullptr; }

    const engine::RenderTextureRef& GetBgTargetTexture() const { return bgTargetTexture; }
    int GetMaxRtSize() const { return MAX_RT_SIZE; }
    // MAX_RT_SIZE for a machine with this much memory (megabytes).
    static int MaxRtSizeFor(int systemMemoryMb);

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    // The blur material, made from `blurShader` on first use and never saved with the scene.
    engine::Material& BlurMaterial();

    engine::MaterialRef m_Material;
    engine::RenderTextureRef bgTargetTexture;
    int MAX_RT_SIZE = 1536;
    engine::RenderTextureRef saveTargetTexture;
    engine::RenderTexture* buffer = nullptr;
    engine::RenderTexture* buffer2 = nullptr;
    engine::RenderTexture* buffer3 = nullptr;  // kept for the layout; never read
    engine::CameraClear savedClearFlags_ = engine::CameraClear::SolidColor;
};

}  // namespace BoltfallGame::Water2D
