#include "src/game/mechanics/MetaballCameraEffect.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "engine/core/SystemInfo.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "src/core/Logger.h"

namespace BoltfallGame::Water2D {

ENGINE_REGISTER_COMPONENT(MetaballCameraEffect, "MetaballCameraEffect");

namespace {
constexpr const char* kTag = "[MetaballCameraEffect]";
}

int MetaballCameraEffect::MaxRtSizeFor(int systemMemoryMb) {
    if (systemMemoryMb <= 1024) return 1024;
    if (systemMemoryMb <= 2048) return 1536;
    return 2048;
}

void MetaballCameraEffect::OnCreate() {
    CameraEffect::OnCreate();
    if (auto* camera = GetComponent<engine::Camera>()) savedClearFlags_ = camera->clearFlags;
    if (!bgCamera) return;
    saveTargetTexture = bgCamera->targetTexture;
    if (saveTargetTexture) {
        bgTargetTexture = saveTargetTexture;
        return;
    }
    MAX_RT_SIZE = MaxRtSizeFor(engine::SystemInfo::systemMemorySize());
    const int screenWidth = engine::Screen::width(), screenHeight = engine::Screen::height();
    if (screenWidth < 1 || screenHeight < 1) return;
    // The memory-based size is an upper bound: a background larger than the window shows nothing
    // more, and on a software renderer it only costs time.
    const int height = std::min(MAX_RT_SIZE, screenHeight);
    const int width = std::max(1, screenWidth * height / screenHeight);
    bgTargetTexture = engine::RenderTexture::Create(width, height);
    bgCamera->targetTexture = bgTargetTexture;
}

void MetaballCameraEffect::OnEnable() {
    CameraEffect::OnEnable();
    if (bgCamera && bgTargetTexture) bgCamera->targetTexture = bgTargetTexture;
    if (auto* camera = GetComponent<engine::Camera>()) camera->clearFlags = savedClearFlags_;
}

void MetaballCameraEffect::OnStart() {
    CameraEffect::OnStart();
    const bool blurOk = !blurShader.empty() && engine::Graphics::IsShaderSupported(BlurMaterial().shader);
    const bool cutOutOk = cutOutMaterial && engine::Graphics::IsShaderSupported(cutOutMaterial->shader);
    if (blurOk && cutOutOk) return;
    Zandor::Logger::Error(blurOk ? "the cut-out material is missing or its program is not supported here"
                                 : "the blur program is missing or not supported here",
                          kTag, &gameObject());
    SetEnabled(false);
}

void MetaballCameraEffect::OnDisable() {
    m_Material.reset();
    // While the effect is off the level still shows: the background on the screen again, and the
    // drops drawn over it as they are (the drop camera must not clear the background away).
    if (bgCamera) bgCamera->targetTexture = saveTargetTexture;
    if (auto* camera = GetComponent<engine::Camera>()) camera->clearFlags = engine::CameraClear::Nothing;
    CameraEffect::OnDisable();
}

void MetaballCameraEffect::OnDestroy() {
    if (bgCamera) bgCamera->targetTexture = saveTargetTexture;
    if (bgTargetTexture && bgTargetTexture != saveTargetTexture) bgTargetTexture->Release();
    bgTargetTexture.reset();
    CameraEffect::OnDestroy();
}

engine::Material& MetaballCameraEffect::BlurMaterial() {
    if (!m_Material) {
        m_Material = std::make_shared<engine::Material>();
        m_Material->shader = blurShader;
        m_Material->name = "Metaball blur";
    }
    return *m_Material;
}

void MetaballCameraEffect::OnRenderImage(engine::Graphics& g, engine::RenderTexture& source,
                                         engine::RenderTexture& destination) {
    if (!cutOutMaterial) return;
    BlurMaterial();
    const int width = source.width / 4, height = source.height / 4;
    buffer = g.GetTemporary(width, height, true);
    // Down-sample: with taps one source texel off the centre, each quarter pixel averages its 4 x 4
    // block.
    g.FourTapBlit(source, *buffer, 1.f);
    for (int i = 0; i < iterations; ++i) {
        buffer2 = g.GetTemporary(width, height, true);
        g.FourTapBlit(*buffer, *buffer2, 0.5f + i * blurSpread);
        g.ReleaseTemporary(buffer);
        buffer = buffer2;
    }
    if (bgTargetTexture) g.Blit(*bgTargetTexture, destination);
    g.CutOutBlit(*buffer, destination, *cutOutMaterial);
    g.ReleaseTemporary(buffer);
    buffer = buffer2 = nullptr;
}

}  // namespace BoltfallGame::Water2D
