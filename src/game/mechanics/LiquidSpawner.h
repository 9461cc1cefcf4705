#pragma once

#include "engine/core/Assets.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "src/game/framework/GameItem.h"
#include "src/game/mechanics/DropItem.h"

namespace BoltfallGame::Water2D {

// Releases `DropCount` drops of `dropTemplate` in its chamber, one per frame, once the run has
// begun, and keeps the shared sound of its liquid kind going until every drop has reported its
// end. When every drop of a paper spawner is gone, the level is lost.
//
// States: waiting for registration (its `game` is set when the run begins) -> releasing (one drop
// per frame) -> done (every drop reported: sound stopped; paper: SetLose).
class LiquidSpawner : public GameItem {
  public:
    engine::TemplateRef dropTemplate;
    int DropCount = 50;
    // Force applied to every new drop for one physics step.
    engine::Vec2 Direction{0, 0};
    DROP_TYPE dropType = DROP_TYPE::WATER;
    // Each drop starts up to this far (units) left or right of the spawner, drawn from the world's
    // seeded generator: drops released at one exact point would stack into a column instead of
    // flowing apart.
    float spawnJitter = 0.04f;

    template <class V>
    void Reflect(V& v) {
        v("dropTemplate", dropTemplate);
        v("DropCount", DropCount);
        v("Direction", Direction);
        v("dropType", dropType);
        v("spawnJitter", spawnJitter);
    }

    int GetItemDeadCount() const { return itemDeadCount; }
    int GetReleasedCount() const { return released_; }
    bool IsSoundOn() const { return soundOn_; }

  protected:
    void OnStart() override;
    void OnDestroy() override;

  private:
    engine::Routine Release();
    void OnItemDead();
    void PlaySound();
    void StopSound();

    int itemDeadCount = 0;
    int released_ = 0;
    // This spawner holds its kind's shared sound: set when it started it, cleared when it stopped
    // it, so that it never stops a sound another spawner still holds.
    bool soundOn_ = false;
};

}  // namespace BoltfallGame::Water2D
