#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Reflect.h"
#include "engine/input/EventCamera.h"
#include "engine/render/RenderTexture.h"

namespace engine {

struct ReadContext;

class Graphics;

enum class CameraClear { SolidColor, Nothing };
ENGINE_ENUM_NAMES(CameraClear, {"SolidColor", CameraClear::SolidColor}, {"Nothing", CameraClear::Nothing})

// An orthographic view of the world: centred on the object's x/y, `orthographicSize` units from
// the centre to the top edge, drawing the renderers whose layer is in `cullingMask` into
// `targetTexture` or, without one, onto the screen. Cameras draw in ascending `depth`.
//
// Camera effects (CameraEffect components on the same object, in attachment order) receive the
// camera's picture and write the next one; the last writes the camera's target.
// A camera drawing to the screen with a non-zero eventMask is also the pointer's event camera: the
// last one enabled gives pointer positions their world points and limits the hit test to its mask.
class Camera : public Component, public EventCamera {
  public:
    // The smallest half height in units: a file below it is refused, a smaller value set in code
    // draws as this one (a zoom without end would ask for endlessly large pictures).
    static constexpr float kMinOrthographicSize = 0.01f;

    float orthographicSize = 5;
    Color backgroundColor = Color(0.16f, 0.18f, 0.25f, 1);
    CameraClear clearFlags = CameraClear::SolidColor;
    LayerSet cullingMask = 0xffffffffu;
    // Layers that pointer events are hit-tested against.
    LayerSet eventMask = 0xffffffffu;
    float depth = 0;
    RenderTextureRef targetTexture;

    template <class V>
    void Reflect(V& v) {
        v("orthographicSize", orthographicSize);
        v("backgroundColor", backgroundColor);
        v("clearFlags", clearFlags);
        v("cullingMask", cullingMask);
        v("eventMask", eventMask);
        v("depth", depth);
        v("targetTexture", targetTexture);
    }

    void CheckLimits(ReadContext& ctx);
    // orthographicSize held to its smallest value.
    float viewSize() const {
        return orthographicSize >= kMinOrthographicSize ? orthographicSize : kMinOrthographicSize;
    }

    // The camera drawing to the screen with the lowest depth (tag "MainCamera" preferred).
    static Camera* main();

    // Size of what the camera draws into, in pixels.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    float pixelsPerUnit() const { return pixelHeight() / (2.f * viewSize()); }
    // Screen pixels (origin top left, y down) to world units and back; z is kept from the camera.
    Vec3 ScreenToWorldPoint(const Vec2& screen) const;
    Vec2 ScreenToWorld(const Vec2& screen) const override { return Vec2(ScreenToWorldPoint(screen)); }
    std::uint32_t EventMask() const override { return eventMask; }
    Vec2 WorldToScreenPoint(const Vec3& world) const;
    bool Sees(int layer) const { return (cullingMask >> (layer & 31)) & 1u; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

// A hook on a camera that turns the camera's picture (source) into the destination, using
// Graphics for blits and temporary render textures.
//
// An effect that filters in memory asks for a CPU-side source (WantsCpuSource on the camera's first
// enabled effect): the camera then draws its renderers on an offscreen software device straight
// into memory, so that even a windowed renderer on a graphics card reads nothing back.
class CameraEffect : public Component {
  public:
    virtual void OnRenderImage(Graphics& graphics, RenderTexture& source, RenderTexture& destination) = 0;
    virtual bool WantsCpuSource() const { return false; }
    // True when the effect paints every pixel of its destination opaquely (a full background copy
    // first, say), so the screen need not be cleared under it.
    virtual bool CoversDestination() const { return false; }
};

}  // namespace engine
