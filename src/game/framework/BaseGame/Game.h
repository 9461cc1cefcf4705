#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/World.h"
#include "src/game/framework/BaseGame/BaseGame.h"

namespace BaseGame {

// The level controller with its item registry, built for controller type P (the concrete
// controller, deriving from this) and item base type C (deriving from GameItem<P, C>).
//
// Registry invariants:
// - entries are handles: an item whose scene object was destroyed by other means than Delete()
//   tests null; every pass skips such entries and the per-frame pass drops them, so no item is
//   used after its object is gone;
// - the per-frame pass reads the count once, so items appended during it are updated from the
//   next frame; its compaction keeps them;
// - removal during a pass leaves a null slot (dropped by the next per-frame pass) instead of
//   shifting the entries under the running loop.
template <class P, class C>
class Game : public BaseGame {
  public:
    // Whether BeginGame registers every active item of the loaded scenes (level data).
    bool autoAddSceneObjects = true;

    template <class V>
    void Reflect(V& v) {
        v("autoAddSceneObjects", autoAddSceneObjects);
    }

    void BeginGame(bool isRefresh) override {
        runState = RunState::RUNNING;
        if (!autoAddSceneObjects) return;
        for (C* item : world().template FindObjectsOfType<C>())
            AddObject(item);
    }
    // Items are not ended: the level scene is about to go.
    void EndGame(bool isRefresh) override {}

    // Registers an item (once) and begins it (on every call, so a re-added item starts anew).
    void AddObject(C* item) {
        if (!item) return;
        item->SetGame(static_cast<P*>(this));
        item->BeginGame();
        if (IndexOf(item) == kNone) gameItems.emplace_back(item);
    }
    // Unregisters an item without ending it.
    void RemoveObject(C* item) {
        if (!item) return;
        item->SetGame(nullptr);
        const std::size_t i = IndexOf(item);
        if (i == kNone) return;
        if (passDepth_ > 0)
            gameItems[i].Reset();
        else
            gameItems.erase(gameItems.begin() + static_cast<std::ptrdiff_t>(i));
    }

    // The per-frame pass: updates live items and compacts the registry in place, ending and
    // destroying the deleted ones.
    void UpdateGame(float dt) override {
        const std::size_t count = gameItems.size();
        if (count < 1) return;
        ++passDepth_;
        std::size_t w = 0;
        for (std::size_t r = 0; r < count; ++r) {
            engine::Ref<C> item = gameItems[r];
            if (!item) continue;  // object gone, or removed during a pass
            if (item->IsDeleted()) {
                item->SetGame(nullptr);
                item->EndGame();
                item->Destroy();
                continue;
            }
            item->UpdateGame(dt);
            // Removed during its own update: its slot was cleared, so it is not kept.
            if (gameItems[r].Get() != item.Get()) continue;
            gameItems[w++] = std::move(item);
        }
        --passDepth_;
        if (w < count)
            gameItems.erase(gameItems.begin() + static_cast<std::ptrdiff_t>(w),
                            gameItems.begin() + static_cast<std::ptrdiff_t>(count));
    }
    void FixedUpdateGame(float dt) override {
        Pass([dt](C& item) { item.FixedUpdateGame(dt); });
    }
    void LateUpdateGame(float dt) override {
        Pass([dt](C& item) { item.LateUpdateGame(dt); });
    }
    // On the outcome: items already marked deleted go at once; their entries stay.
    void Cleanup() override {
        const std::size_t count = gameItems.size();
        for (std::size_t i = 0; i < count; ++i) {
            C* item = gameItems[i].Get();
            if (item && item->IsDeleted()) item->Destroy();
        }
    }

    const std::vector<engine::Ref<C>>& GetGameItems() const { return gameItems; }

  protected:
    void OnCreate() override { gameItems.clear(); }
    void OnDestroy() override {
        gameItems.clear();
        gameItems.shrink_to_fit();
    }

    std::vector<engine::Ref<C>> gameItems;

  private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    std::size_t IndexOf(const C* item) const {
        for (std::size_t i = 0; i < gameItems.size(); ++i)
            if (gameItems[i].Get() == item) return i;
        return kNone;
    }
    template <class F>
    void Pass(F&& call) {
        const std::size_t count = gameItems.size();
        ++passDepth_;
        for (std::size_t i = 0; i < count; ++i) {
            C* item = gameItems[i].Get();
            if (item && !item->IsDeleted()) call(*item);
        }
        --passDepth_;
    }

    int passDepth_ = 0;
};

}  // namespace BaseGame
