#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "src/game/mechanics/RopeItem.h"

namespace engine {
class LineRenderer;
}

namespace BoltfallGame {

// A straight rope from its object's position to `end` (local units) for demo levels until the real
// ropes exist: it registers with the controller when it begins, as every rope does, and a swipe
// segment that crosses it cuts it once. The optional line renderer on the object shows the rope;
// after the cut only the part above the cut is left.
class DemoRope : public RopeItem {
  public:
    engine::Vec2 end{0, -2};

    template <class V>
    void Reflect(V& v) {
        v("end", end);
    }

    void BeginGame() override;
    void CheckCut(const engine::Vec3& from, const engine::Vec3& to) override;

    bool IsCut() const { return cut_; }
    engine::Vec2 CutPoint() const { return cutPoint_; }  // world position of the cut

  protected:
    void OnCreate() override;

  private:
    void ShowLine(const engine::Vec2& localEnd);
    engine::Ref<engine::LineRenderer> line_;
    bool cut_ = false;
    engine::Vec2 cutPoint_{0, 0};
};

}  // namespace BoltfallGame
