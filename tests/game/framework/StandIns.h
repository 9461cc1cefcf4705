#pragma once

// Small stand-ins for the level items the controller drives, recording what reaches them.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "src/game/characters/Character.h"
#include "src/game/characters/EmojiHandler.h"
#include "src/game/characters/SubChar.h"
#include "src/game/framework/Game.h"
#include "src/game/mechanics/Pin.h"
#include "src/game/mechanics/RopeItem.h"
#include "src/game/projectiles/Booger.h"

namespace leveltest {

// "<label>:<hook>" lines in the order the hooks ran.
std::vector<std::string>& Events();
std::vector<std::string> EventsOf(const std::string& label);
void Record(const std::string& label, const char* hook);

class TestItem : public BoltfallGame::GameItem {
  public:
    std::string label;
    std::function<void(TestItem&)> onUpdate, onFixed;
    template <class V>
    void Reflect(V& v) {
        v("label", label);
    }
    void BeginGame() override {
        GameItem::BeginGame();
        Record(label, "begin");
    }
    void EndGame() override { Record(label, "end"); }
    void UpdateGame(float dt) override;
    void FixedUpdateGame(float dt) override;
    void LateUpdateGame(float dt) override { Record(label, "late"); }
};

class TestCharacter : public BoltfallGame::Character {
  public:
    std::string label;
    BoltfallGame::ROLE role = BoltfallGame::ROLE::GIRL;
    template <class V>
    void Reflect(V& v) {
        v("label", label);
        v("role", role);
    }
    BoltfallGame::ROLE GetRole() const override { return role; }
    void TriggerPinRunning() override { Record(label, "pinRunning"); }
    void TriggerPinFinish() override { Record(label, "pinFinish"); }
    void ForceRayCastBothSide() override { Record(label, "look"); }
};

class TestPin : public BoltfallGame::Pin {
  public:
    std::string label;
    template <class V>
    void Reflect(V& v) {
        v("label", label);
    }
    // Only the relays matter here: no path, no target point.
    void BeginGame() override { GameItem::BeginGame(); }
    void TriggerUnlocked() override { Record(label, "unlocked"); }
};

// Registers with the controller when it begins, as every rope does.
class TestRope : public BoltfallGame::RopeItem {
  public:
    std::vector<std::pair<engine::Vec3, engine::Vec3>> cuts;
    void BeginGame() override;
    void CheckCut(const engine::Vec3& from, const engine::Vec3& to) override { cuts.emplace_back(from, to); }
};

class TestEmoji : public BoltfallGame::EmojiHandler {
  public:
    int shown = -1;
    using EmojiHandler::TriggerEmoji;
    void TriggerEmoji(int index) override { shown = index; }
};

// Ends its showing when told to, like a figure whose dissolve has finished.
class TestSubChar : public BoltfallGame::SubChar {
  public:
    int begun = 0;
    template <class V>
    void Reflect(V& v) {
        v("display", display);
        v("emoji", emoji);
    }
    void BeginGame() override {
        SubChar::BeginGame();
        ++begun;
    }
    void Finish() { subCharDisableEvent(gameObject()); }
};

class TestBooger : public BoltfallGame::Booger {
  public:
    int flights = 0;
    template <class V>
    void Reflect(V& v) {
        Booger::Reflect(v);
    }
    void BeginGame() override {
        Booger::BeginGame();
        ++flights;
    }
    void Spend() { deactiveObj(gameObject()); }
};

// A world over tests/data/game/framework.
engine::World::Options TestWorldOptions();

}  // namespace leveltest
