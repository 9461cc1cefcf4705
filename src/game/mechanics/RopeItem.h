#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/render/LineRenderer.h"
#include "src/core/BoundEvent.h"
#include "src/game/framework/GameItem.h"

namespace BoltfallGame {

// A rope from a fixed `holder` to a hanging `item`, held by `distanceJoint` on the hanging body and
// drawn by `ropeLine` as a straight line between them. A swipe across it (the controller's cutter)
// cuts it once: the joint lets go, the line vanishes and `RopeCutEvent` gets the hanging body's
// velocity (level data binds it, for example to a hanging character's TriggerUnTie).
//
// States: intact -> cut (once; a second swipe changes nothing). A rope whose object falls into the
// dead zone is removed with it.
class RopeItem : public GameItem {
  public:
    engine::Ref<engine::LineRenderer> ropeLine;
    engine::Ref<engine::Transform> holder;
    engine::Ref<engine::Transform> item;
    engine::Ref<engine::DistanceJoint2D> distanceJoint;
    Zandor::BoundVectorEvent RopeCutEvent;

    template <class V>
    void Reflect(V& v) {
        v("ropeLine", ropeLine);
        v("holder", holder);
        v("item", item);
        v("distanceJoint", distanceJoint);
        v("RopeCutEvent", RopeCutEvent);
    }

    bool IsRopeCut() const { return isRopeCut; }

    void BeginGame() override;
    // Cuts the rope if the swipe segment from `from` to `to` crosses or touches it.
    virtual void CheckCut(const engine::Vec3& from, const engine::Vec3& to);
    void CutTheRope();

    // The line follows the hanging end every frame, whether or not the run is on.
    void OnUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

  protected:
    void OnCreate() override;

  private:
    bool isRopeCut = false;
    int deadZoneLayer = -1;
};

}  // namespace BoltfallGame
