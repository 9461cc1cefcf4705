// Reproducible physics: the order contact callbacks arrive in, and state hashes of fixed scenes.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// Five dynamic circles (made in the order c0..c4) enter a trigger zone one per step in a scrambled
// order and all leave in the same step: their exits, like their enters, come in the order of the
// pair's colliders, not in the order the pairs were found or stored.
TEST_F(PhysicsTest, CallbacksOfOneStepComeInTheOrderTheCollidersWereMade) {
    GameObject* zone = Object("Zone", {0, 0}, Body::Static);
    Box(zone, {2, 2}, true);
    std::vector<GameObject*> circles;
    for (int i = 0; i < 5; ++i) {
        GameObject* c = Object("c" + std::to_string(i), {10.f + 2 * i, 0}, Body::Dynamic);
        Circle(c, 0.1f);
        circles.push_back(c);
    }
    StepFixed();
    auto moveTo = [](GameObject* c, float x) { c->transform().SetPosition({x, 0, 0}); };
    for (int i : {3, 1, 4, 0, 2}) {
        moveTo(circles[i], -0.8f + 0.4f * i);
        StepFixed();
    }
    EXPECT_EQ(Rec(zone).log, (std::vector<std::string>{"TE c3",                             //
                                                       "TE c1", "TS c3",                    //
                                                       "TS c1", "TS c3", "TE c4",           //
                                                       "TE c0", "TS c1", "TS c3", "TS c4",  //
                                                       "TS c0", "TS c1", "TE c2", "TS c3", "TS c4"}))
        << "each step's callbacks in the colliders' order";
    Rec(zone).log.clear();
    for (GameObject* c : circles)
        moveTo(c, -10);
    StepFixed();
    EXPECT_EQ(Rec(zone).log, (std::vector<std::string>{"TX c0", "TX c1", "TX c2", "TX c3", "TX c4"}));

    // A collider leaving the simulation ends its pairs at once, in the same order.
    for (int i = 0; i < 5; ++i)
        moveTo(circles[i], -0.8f + 0.4f * i);
    StepFixed();
    Rec(zone).log.clear();
    zone->GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(Rec(zone).log, (std::vector<std::string>{"TX c0", "TX c1", "TX c2", "TX c3", "TX c4"}));
}

// A fixed scene: circles at seeded random places pour through a trigger band into a box. The hash
// folds the bodies' final state and every trigger callback, in order.
struct PourResult {
    std::uint64_t state = 0;
    std::uint64_t events = 0;
    int callbacks = 0;
};

PourResult Pour(std::uint64_t seed, int steps) {
    World w(World::Options{BOLTFALL_ASSETS_DIR, seed, true});
    auto box = [&](Vec2 at, Vec2 size, bool trigger) {
        GameObject* o = w.CreateObject(trigger ? "Band" : "Wall");
        o->transform().SetPosition({at.x, at.y, 0});
        auto* c = o->AddComponent<BoxCollider2D>();
        c->SetSize(size);
        c->SetIsTrigger(trigger);
        return o;
    };
    box({0, -0.05f}, {3, 0.1f}, false);
    box({-1.55f, 1.5f}, {0.1f, 3}, false);
    box({1.55f, 1.5f}, {0.1f, 3}, false);
    Recorder* band = box({0, 1.5f}, {3, 0.4f}, true)->AddComponent<Recorder>();
    for (int i = 0; i < 60; ++i) {
        GameObject* o = w.CreateObject("Circle " + std::to_string(i));
        o->transform().SetPosition({w.random().Range(-1.3f, 1.3f), w.random().Range(2.5f, 6.f), 0});
        o->AddComponent<Rigidbody2D>();
        o->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
    }
    for (int i = 0; i < steps; ++i)
        w.Frame(0.02);
    PourResult r;
    r.state = Physics2D::Of(w).StateHash();
    std::uint64_t h = 1469598103934665603ull;
    for (const std::string& line : band->log)
        for (char ch : line + "\n") {
            h ^= static_cast<unsigned char>(ch);
            h *= 1099511628211ull;
        }
    r.events = h;
    r.callbacks = static_cast<int>(band->log.size());
    return r;
}

TEST(PhysicsDeterminism, SameSeedGivesIdenticalHashesAndAnotherSeedDoesNot) {
    Log::SetEcho(false);
    const PourResult first = Pour(7, 240);
    const PourResult second = Pour(7, 240);
    EXPECT_GT(first.callbacks, 60) << "the circles passed through the band";
    EXPECT_EQ(first.state, second.state);
    EXPECT_EQ(first.events, second.events);
    const PourResult other = Pour(8, 240);
    EXPECT_NE(other.state, first.state);
    EXPECT_NE(other.events, first.events);
    Log::SetEcho(true);
}

// The golden values of the scene above. They change when the physics step, the order of callbacks
// or the random generator changes: check that such a change is meant, then pin the new values.
TEST(PhysicsDeterminism, GoldenHashOfTheFixedPour) {
    Log::SetEcho(false);
    const PourResult r = Pour(7, 240);
    EXPECT_EQ(r.state, 0x241f783999188067ull) << std::hex << "state hash 0x" << r.state;
    EXPECT_EQ(r.events, 0xf1a411659a1b7eccull) << std::hex << "callback hash 0x" << r.events;
    Log::SetEcho(true);
}

}  // namespace
}  // namespace physics_test
