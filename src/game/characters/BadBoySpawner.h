#pragma once

#include <vector>

#include "engine/core/Assets.h"
#include "src/game/characters/Character.h"
#include "src/game/framework/GameItem.h"

namespace BoltfallGame {

// Places one opponent, chosen at random from `badBoyTemplate`, as its child when it is created,
// walking at the spawner's speed; the opponent joins the level when the spawner begins.
class BadBoySpawner : public GameItem {
  public:
    std::vector<engine::TemplateRef> badBoyTemplate;
    float speed = 1;

    template <class V>
    void Reflect(V& v) {
        v("badBoyTemplate", badBoyTemplate);
        v("speed", speed);
    }

    void OnCreate() override;
    void BeginGame() override;
    Character* GetBadBoy() const { return badBoy.Get(); }

  private:
    engine::Ref<Character> badBoy;
};

}  // namespace BoltfallGame
