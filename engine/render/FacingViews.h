#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

namespace engine {

// A flat figure that turns about the vertical axis. The pictures are drawn in the x/y plane, so a
// turn about y would squeeze them to nothing at a quarter turn. This component sits on the node
// that is turned; its `content` child holds the figure's views, a `front` view drawn for the
// camera and a `side` view drawn looking towards +x (each a list of objects). Every frame (after the
// animations, and again just before drawing) it undoes the node's turn on `content` and draws it as a squash
// instead:
//
//   heading h = the turned node's forward axis, seen from above: 0 towards the camera (-z),
//               +90 towards +x, -90 towards -x, +-180 away from the camera
//   |h| <  45         front view, width |cos 2h|         (full facing the camera)
//   45 <= |h| <= 135  side view, width |cos 2h|, mirrored when h < 0 (full at +-90)
//   |h| >  135        front view again (the back of a flat figure shows its front)
//   the width never drops below `minWidth`, so the figure thins through a turn but never vanishes;
//   it moves in steps of a sixth (see WidthFor).
//
// The view switches where the width is smallest, so a turn reads as the figure rolling round.
// The whole rotation of the turned node is taken as the turn: a tilt in the picture plane belongs
// on a child of `content`. `content`'s own position and scale (as it was created) are kept.
class FacingViews : public Component {
  public:
    Ref<Transform> content;
    // The objects drawn in each view (a figure may keep parts of both views under one parent, such
    // as an expression drawn in front and in profile).
    std::vector<Ref<GameObject>> front;
    std::vector<Ref<GameObject>> side;
    float minWidth = 0.2f;
    static constexpr float kWidthSteps = 6;

    template <class V>
    void Reflect(V& v) {
        v("content", content);
        v("front", front);
        v("side", side);
        v("minWidth", minWidth);
    }

    enum class View { Front, Side };
    // The heading in degrees (-180..180] of a rotation, as above.
    static float Heading(const Quat& rotation);
    // The view and the signed horizontal scale drawn for a heading.
    static View ViewFor(float headingDegrees);
    static float WidthFor(float headingDegrees, float minWidth);

    // Brings `content` and the views up to date with the node's rotation now.
    void Apply();
    View view() const { return view_; }

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override { Apply(); }

  private:
    Vec3 baseScale_{1, 1, 1};
    Vec3 basePosition_{0, 0, 0};
    bool baseKept_ = false;
    View view_ = View::Front;
    bool viewSet_ = false;
};

}  // namespace engine
