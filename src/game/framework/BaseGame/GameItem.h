#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "src/game/framework/BaseGame/BaseGameItem.h"

namespace BaseGame {

// Base of every level item, built for controller type P and item base type C (C derives from this).
// The item knows its controller while registered, reports outcomes through it, and is removed by
// marking it deleted: the controller's next per-frame pass ends it and destroys its scene object.
template <class P, class C>
class GameItem : public BaseGameItem {
  public:
    // Stores the controller; nullptr unregisters.
    void SetGame(P* controller) { game = engine::Ref<P>(controller); }
    P* GetGame() const { return game.Get(); }

    void SetWin() {
        if (game) game->SetWin();
    }
    void SetLose() {
        if (game) game->SetLose();
    }
    // An item without a controller has nothing left to play for.
    bool HasEnd() const { return game ? game->HasEnd() : true; }

    void Delete() { isDeleted = true; }
    bool IsDeleted() const { return isDeleted; }
    // Destroys the scene object (with every component on it) of an item marked deleted.
    void Destroy() {
        if (isDeleted) gameObject().world().Destroy(&gameObject());
    }

    // Level-loop hooks. Overrides call the base version first.
    virtual void BeginGame() { isDeleted = false; }
    virtual void EndGame() {}
    virtual void UpdateGame(float dt) {}
    virtual void FixedUpdateGame(float dt) {}
    virtual void LateUpdateGame(float dt) {}

  protected:
    engine::Ref<P> game;  // null while unregistered, and once the controller is gone
    bool isDeleted = false;
};

}  // namespace BaseGame
