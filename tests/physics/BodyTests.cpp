/*
 * Exercises how rigid bodies, colliders and distance joints behave when the engine advances in
 * fixed steps of 0.02 s. Fixture tests build objects in the shared world, configure them, call
 * StepFixed and then compare the body's state with its transform, so any setup has to come before
 * the step it should affect. Some checks query a collider straight after a change, with no step
 * between, to pin down what takes effect at once. The determinism test stands apart: it builds its
 * own worlds through PourCircles and compares state hashes.
 */
#include <fstream>

#include "engine/core/Assets.h"
#include "engine/physics/DistanceJoint2D.h"
#include "tests/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// Both position requests are queued before a single step. The second replaces the first, so the
// body lands on (1, 2) and not on (5, 5) or a sum of the two; the rotation request is independent
// and is carried out in the same step.
TEST_F(PhysicsTest, MovePositionArrivesInOneStepAndOnlyTheLastRequestCounts) {
    GameObject* pin = Object("Pin", {0, 0}, Body::Kinematic);
    Box(pin, {1, 0.2f});
    auto* rb = pin->GetComponent<Rigidbody2D>();
    rb->MovePosition({5, 5});
    rb->MovePosition({1, 2});
    rb->MoveRotation(90);
    StepFixed(1);
    EXPECT_EQ(rb->position(), Vec2(1, 2));
    EXPECT_EQ(Pos(pin), Vec2(1, 2));
    EXPECT_NEAR(rb->rotation(), 90.f, 1e-3f);
    EXPECT_NEAR(pin->transform().eulerAngles().z, 90.f, 1e-3f);
    EXPECT_EQ(rb->velocity(), Vec2(0, 0)) << "the move's velocity lasts one step";
    // Idle steps show that a finished request is not replayed and leaves no drift behind.
    StepFixed(3);
    EXPECT_EQ(Pos(pin), Vec2(1, 2));
}

// The pin advances 0.2 per step and ends at x 2, so its right face ends at 2.25. The ball's left
// edge starts at 0.75 and the pin's face at 0.25, so they meet around the third step. One enter
// means that the pushing counts as a single contact, not a new one each step.
TEST_F(PhysicsTest, KinematicMoveSweepsIntoDynamicBodies) {
    GameObject* pin = Object("Pin", {0, 0}, Body::Kinematic);
    Box(pin, {0.5f, 0.5f});
    GameObject* ball = Object("Ball", {1, 0}, Body::Dynamic);
    Circle(ball, 0.25f);
    for (int i = 1; i <= 10; ++i) {
        pin->GetComponent<Rigidbody2D>()->MovePosition({0.2f * i, 0});
        StepFixed(1);
    }
    EXPECT_EQ(Rec(ball).Count("CE Pin"), 1);
    EXPECT_GT(Pos(ball).x, 2.2f) << "pushed ahead of the pin";
}

struct TypeCase {
    RigidbodyType2D type;
    bool falls;
    bool movedByVelocity;
};

// Thresholds follow from ten steps, or 0.2 s: a velocity of 1 covers 0.2 in x, and gravity of 10
// drops a body about 0.22. Both clear the 0.1 limit by about a factor of two, while a body that
// ignores the input stays at 0.
TEST_F(PhysicsTest, BodyTypesGravityScaleAndSimulatedFlag) {
    physics().SetWorldGravity({0, -10});
    const TypeCase cases[] = {
        {RigidbodyType2D::Dynamic, true, true},
        {RigidbodyType2D::Kinematic, false, true},
        {RigidbodyType2D::Static, false, false},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        GameObject* o = Object("O", {0, 0}, Body::Dynamic);
        Circle(o, 0.5f);
        auto* rb = o->GetComponent<Rigidbody2D>();
        // The object is created as Dynamic and switched afterwards, so this also covers changing
        // the type of a body that already has a collider.
        rb->SetBodyType(c.type);
        rb->SetVelocity({1, 0});
        StepFixed(10);
        EXPECT_EQ(Pos(o).y < -0.1f, c.falls);
        EXPECT_EQ(Pos(o).x > 0.1f, c.movedByVelocity);
        // Each case starts at the origin, so the previous circle has to be gone at once or the
        // next one would overlap it and be pushed.
        world.DestroyImmediate(o);
    }
    // Gravity scale multiplies gravity; zero floats; simulated off freezes in place.
    GameObject* heavy = Object("Heavy", {0, 0}, Body::Dynamic);
    GameObject* floating = Object("Floating", {5, 0}, Body::Dynamic);
    GameObject* frozen = Object("Frozen", {10, 0}, Body::Dynamic);
    heavy->GetComponent<Rigidbody2D>()->SetGravityScale(2);
    floating->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    frozen->GetComponent<Rigidbody2D>()->SetSimulated(false);
    GameObject* normal = Object("Normal", {15, 0}, Body::Dynamic);
    StepFixed(25);
    // A ratio removes the dependence on how the step integrates: both bodies fall for the same 25
    // steps, so only the gravity scale separates them.
    EXPECT_NEAR(Pos(heavy).y / Pos(normal).y, 2.f, 0.05f);
    EXPECT_EQ(Pos(floating).y, 0.f);
    EXPECT_EQ(Pos(frozen).y, 0.f);
}

TEST_F(PhysicsTest, ForcesActForOneStepAndImpulsesAtOnce) {
    GameObject* a = Object("A", {0, 0}, Body::Dynamic);
    GameObject* b = Object("B", {5, 0}, Body::Dynamic);
    auto* ra = a->GetComponent<Rigidbody2D>();
    auto* rbb = b->GetComponent<Rigidbody2D>();
    ra->SetMass(2);
    rbb->SetMass(2);
    ra->AddForce({100, 0});
    rbb->AddForce({2, 0}, ForceMode2D::Impulse);
    StepFixed(1);
    EXPECT_NEAR(ra->velocity().x, 100.f / 2 * 0.02f, 1e-4f);
    EXPECT_NEAR(rbb->velocity().x, 1.f, 1e-4f);
    StepFixed(1);
    EXPECT_NEAR(ra->velocity().x, 1.f, 1e-4f) << "the force is gone after its step";
}

TEST_F(PhysicsTest, TransformSyncBothWays) {
    physics().SetWorldGravity({0, -10});
    GameObject* ball = Object("Ball", {0, 5}, Body::Dynamic);
    // The z of 3 has no counterpart in the 2D simulation, so writing the body's result back to the
    // transform must leave it alone.
    ball->transform().SetPosition({0, 5, 3});
    Circle(ball, 0.5f);
    StepFixed(10);
    EXPECT_LT(Pos(ball).y, 4.9f);
    EXPECT_EQ(ball->transform().position().z, 3.f) << "depth is the game's";
    // Setting the transform teleports the body, which keeps its velocity.
    const float vy = ball->GetComponent<Rigidbody2D>()->velocity().y;
    ball->transform().SetPosition({10, 10, 3});
    // After ten steps the ball falls at about 2, so one more step moves it only about 0.044 below
    // the new height. That is why y must lie between 9 and 10. Had the teleport cleared the
    // velocity, it would be about -0.2 here, which is not below vy.
    StepFixed(1);
    EXPECT_NEAR(Pos(ball).x, 10.f, 1e-4f);
    EXPECT_LT(Pos(ball).y, 10.f);
    EXPECT_GT(Pos(ball).y, 9.f);
    EXPECT_LT(ball->GetComponent<Rigidbody2D>()->velocity().y, vy);

    // A static collider moved by its parent follows.
    GameObject* holder = world.CreateObject("Holder");
    GameObject* wall = Object("Wall", {0, 0}, Body::None);
    wall->transform().SetParent(&holder->transform());
    Box(wall, {1, 1});
    // Only the parent moves, and no step runs before the query, so the query has to see the new
    // world position of a child whose own local transform is unchanged.
    holder->transform().SetPosition({20, 0, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({20, 0}), wall->GetComponent<Collider2D>());
    // And scale reshapes it.
    holder->transform().SetLocalScale({4, 1, 1});
    // Scaled by 4, the 1 wide box reaches from 18 to 22 and covers 21.5. Unscaled it would end at
    // 20.5, so the hit proves that the shape was rebuilt.
    EXPECT_EQ(Physics2D::OverlapPoint({21.5f, 0}), wall->GetComponent<Collider2D>());
}

// The collider sits on a child without a body of its own, so it belongs to the parent's body and
// its shape depends on the child's offset from that body.
TEST_F(PhysicsTest, ColliderOnMovedChildIsRebuiltRelativeToItsBody) {
    GameObject* body = Object("Body", {0, 0}, Body::Kinematic);
    GameObject* child = world.CreateObject("Child", &body->transform());
    auto* c = child->AddComponent<BoxCollider2D>();
    c->SetSize({0.5f, 0.5f});
    EXPECT_TRUE(c->OverlapPoint({0, 0}));
    child->transform().SetLocalPosition({2, 0, 0});
    // The move is carried over by an explicit sync and not by a step. Afterwards the box covers x
    // 1.75 to 2.25, so the origin must no longer hit; a hit there would mean that the old shape
    // was left behind.
    Physics2D::SyncTransforms();
    EXPECT_TRUE(c->OverlapPoint({2, 0}));
    EXPECT_FALSE(c->OverlapPoint({0, 0}));
    // Removing the body leaves the collider static where it is; a new body adopts it again.
    body->GetComponent<Rigidbody2D>()->SetEnabled(false);
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    EXPECT_TRUE(c->OverlapPoint({2, 0}));
    body->GetComponent<Rigidbody2D>()->SetEnabled(true);
    EXPECT_EQ(c->attachedRigidbody(), body->GetComponent<Rigidbody2D>());
}

// The floor's top is at 0.25 and the box is 0.25 from centre to edge, hence the rest height of
// 0.5. After the layer change ten steps of free fall cover about 0.22, giving roughly 0.28, just
// under the 0.3 limit. The body has been at rest for over half a second by then, so the change
// must also set it moving again.
TEST_F(PhysicsTest, LayerChangeStopsCollisionAtOnce) {
    physics().SetWorldGravity({0, -10});
    GameObject* guy = Object("Guy", {0, 1}, Body::Dynamic, false, "Character");
    Box(guy, {0.5f, 0.5f});
    GameObject* floor = Object("Floor", {0, 0}, Body::None, false, "Character");
    Box(floor, {4, 0.5f});
    StepFixed(50);
    EXPECT_NEAR(Pos(guy).y, 0.5f, 0.05f) << "resting on the floor";
    guy->SetLayer(LayerMask::NameToLayer("Ghost"));
    StepFixed(10);
    EXPECT_LT(Pos(guy).y, 0.3f) << "falls through";
    EXPECT_EQ(Rec(guy).Count("CX Floor"), 1);
}

// Fixed hooks and the physics step are separate: with auto simulation off, five steps still raise
// the counter to 5 while the ball stays put. The manual Simulate call moves the ball without
// running the hooks, which is why the final count is 6 and not 7.
TEST_F(PhysicsTest, AutoSimulationOffStopsPhysicsButNotFixedHooks) {
    physics().SetWorldGravity({0, -10});
    GameObject* ball = Object("Ball", {0, 0}, Body::Dynamic);
    auto* counter = ball->AddComponent<Counter>();
    Physics2D::SetAutoSimulation(false);
    EXPECT_FALSE(Physics2D::autoSimulation());
    StepFixed(5);
    EXPECT_EQ(Pos(ball).y, 0.f);
    EXPECT_EQ(counter->fixed, 5);
    Physics2D::Simulate(0.02f);
    EXPECT_LT(Pos(ball).y, 0.f);
    Physics2D::SetAutoSimulation(true);
    StepFixed(1);
    EXPECT_EQ(counter->fixed, 6);
}

TEST_F(PhysicsTest, DistanceJointHoldsAndReleases) {
    physics().SetWorldGravity({0, -10});
    struct Case {
        const char* name;
        Vec2 start;
        bool maxOnly;
        float expectLow, expectHigh;  // distance from the anchor after 1 s
    };
    const Case cases[] = {
        {"rod keeps the distance", {2, 0}, false, 1.95f, 2.05f},
        {"rope lets it come closer", {0, -1}, true, 0.95f, 1.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* bob = Object("Bob", c.start, Body::Dynamic);
        Circle(bob, 0.1f);
        auto* j = bob->AddComponent<DistanceJoint2D>();
        // Automatic measuring is on by default, as the next test relies on, and must be off here
        // so that the length of 2 applies. For the rope the measured length would be 1, its
        // starting distance.
        j->SetAutoConfigureDistance(false);
        j->SetDistance(2);
        j->SetMaxDistanceOnly(c.maxOnly);
        j->SetConnectedAnchor({0, 0});  // a world point: no connected body
        // The rod is switched off and on again, so the checks below also cover a joint recreated
        // after its settings were made.
        if (!c.maxOnly) j->SetEnabled(false), j->SetEnabled(true);
        EXPECT_TRUE(j->IsJoined());
        StepFixed(c.maxOnly ? 1 : 50);
        if (c.maxOnly) {
            // Resting inside the rope's reach it just falls.
            EXPECT_LT(Pos(bob).y, -1.f);
            // The rope has 1 m of slack, which takes about 0.45 s to fall through, so 50 more
            // steps leave time for it to go taut and hold the bob at 2.
            StepFixed(50);
            EXPECT_NEAR(glm::length(Pos(bob)), 2.f, 0.05f);
        } else {
            EXPECT_GT(glm::length(Pos(bob)), c.expectLow);
            EXPECT_LT(glm::length(Pos(bob)), c.expectHigh);
        }
        j->SetEnabled(false);
        EXPECT_FALSE(j->IsJoined());
        // Hanging at y -2, the rope's bob drops about 5 m in this second, well past the limit of
        // 3. A joint still acting would hold it at 2.
        StepFixed(50);
        EXPECT_GT(glm::length(Pos(bob)), 3.f) << "falls free once the joint is disabled";
        world.DestroyImmediate(bob);
    }
}

TEST_F(PhysicsTest, DistanceJointBetweenBodiesMeasuresItsDistance) {
    GameObject* a = Object("A", {0, 0}, Body::Static);
    GameObject* b = Object("B", {0, -3}, Body::Dynamic);
    auto* j = b->AddComponent<DistanceJoint2D>();
    j->SetConnectedBody(a->GetComponent<Rigidbody2D>());
    EXPECT_NEAR(j->distance(), 3.f, 1e-5f);
    // The push points straight away from the anchor. Left free, the body would travel 2 m in these
    // 20 steps and end 5 m away, so staying near 3 shows that the measured length is enforced.
    b->GetComponent<Rigidbody2D>()->SetVelocity({0, -5});
    StepFixed(20);
    EXPECT_NEAR(glm::length(Pos(b)), 3.f, 0.05f);
    // Losing the connected body's simulation object drops the joint; it comes back with it.
    a->GetComponent<Rigidbody2D>()->SetEnabled(false);
    EXPECT_FALSE(j->IsJoined());
    a->GetComponent<Rigidbody2D>()->SetEnabled(true);
    EXPECT_TRUE(j->IsJoined());
}

// The benchmark's scene: 200 circles poured into a box. Same inputs, same result.
std::uint64_t PourCircles(int steps, int* awakeOut = nullptr) {
    World w(World::Options{BOLTFALL_ASSETS_DIR, 7, true});
    for (int i = 0; i < 30; ++i) {
        GameObject* wall = w.CreateObject("Wall");
        auto* box = wall->AddComponent<BoxCollider2D>();
        // Ten tiles form a floor from x -1.5 to 1.5 with its top at 0.05. The other twenty form
        // two side walls whose inner faces are at -1.5 and 1.5 and whose tops reach 3.05.
        if (i < 10) {
            wall->transform().SetPosition({-1.35f + 0.3f * i, 0, 0});
            box->SetSize({0.3f, 0.1f});
        } else {
            const int k = (i - 10) % 10;
            const float x = i < 20 ? -1.55f : 1.55f;
            wall->transform().SetPosition({x, 0.2f + 0.3f * k, 0});
            box->SetSize({0.1f, 0.3f});
        }
    }
    for (int i = 0; i < 200; ++i) {
        GameObject* o = w.CreateObject("Circle");
        // Circles start in 20 rows of 10, from y 3.5 to 8.25, all above the walls. The small shift
        // by i % 7 keeps the rows from lining up: circle 0 has no shift, while circle 10 directly
        // above it is moved by 0.03.
        o->transform().SetPosition({-1.2f + 0.25f * (i % 10) + 0.01f * (i % 7), 3.5f + 0.25f * (i / 10), 0});
        o->AddComponent<Rigidbody2D>();
        o->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
    }
    for (int i = 0; i < steps; ++i)
        w.Frame(0.02);
    // The count goes by height: bodies whose centre is below y 3, just under the wall tops. Since
    // the lowest circle starts at 3.5, each one counted has fallen. Passing null skips the count.
    if (awakeOut) {
        *awakeOut = 0;
        for (auto* rb : w.FindObjectsOfType<Rigidbody2D>())
            *awakeOut += rb->position().y < 3.f;
    }
    return Physics2D::Of(w).StateHash();
}

// Each call builds and tears down a whole world in the same process, so equal hashes also show
// that nothing carried over from the first run changes the second.
TEST(PhysicsDeterminism, SameSceneTwiceGivesTheSameStateAfter600Steps) {
    Log::SetEcho(false);
    int inside = 0;
    const std::uint64_t first = PourCircles(600, &inside);
    const std::uint64_t second = PourCircles(600);
    EXPECT_EQ(first, second);
    EXPECT_GT(inside, 150) << "the circles actually fell into the box";
    // One step fewer must give another hash. Without this, a hash that ignored the state would
    // pass the equality check.
    EXPECT_NE(PourCircles(599), first);
    Log::SetEcho(true);
}

TEST_F(PhysicsTest, FieldsComeFromTemplateFiles) {
    std::ifstream in(std::string(BOLTFALL_TESTDATA_DIR) + "/physics/Pendulum.json");
    // These assertions stop the test early, because parsing an unopened stream or using a null
    // object further down would hide the real cause.
    ASSERT_TRUE(in);
    TemplateData t{"Pendulum", "Pendulum.json", nlohmann::json::parse(in)};
    GameObject* root = world.Instantiate(t);
    ASSERT_NE(root, nullptr);
    GameObject* bob = root->Find("Bob");
    ASSERT_NE(bob, nullptr);
    auto* rb = bob->GetComponent<Rigidbody2D>();
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_FLOAT_EQ(rb->gravityScale(), 0.5f);
    EXPECT_FLOAT_EQ(rb->mass(), 3.f);
    EXPECT_TRUE(rb->fixedRotation());
    auto* circle = bob->GetComponent<CircleCollider2D>();
    EXPECT_FLOAT_EQ(circle->radius(), 0.25f);
    EXPECT_TRUE(circle->isTrigger());
    EXPECT_EQ(circle->offset(), Vec2(0.1f, 0));
    auto* j = bob->GetComponent<DistanceJoint2D>();
    // The joint's link must resolve to the body of this freshly created root, so a reference
    // between two objects of the template survives instantiation.
    EXPECT_EQ(j->connectedBody(), root->GetComponent<Rigidbody2D>());
    EXPECT_TRUE(j->maxDistanceOnly());
    EXPECT_FLOAT_EQ(j->distance(), 1.5f);
    EXPECT_TRUE(j->IsJoined());
    EXPECT_EQ(root->GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_TRUE(root->GetComponent<Rigidbody2D>()->useFullKinematicContacts());
    EXPECT_EQ(bob->layer(), LayerMask::NameToLayer("Character"));
}

TEST_F(PhysicsTest, BadShapesAreLoggedAndLeftOut) {
    // Capturing has to begin before the colliders are made, since the errors are logged while
    // their shapes are set up.
    LogCapture log;
    GameObject* o = Object("Flat", {0, 0}, Body::None);
    Box(o, {0, 1});
    auto* circle = Circle(Object("Dot", {3, 0}, Body::None), -1);
    // One box has no width and one circle has a negative radius. The lower bound allows a shape to
    // be reported more than once.
    EXPECT_GE(log.Errors(), 2);
    EXPECT_TRUE(log.Contains("/Flat"));
    EXPECT_FALSE(o->GetComponent<Collider2D>()->IsInSimulation());
    // A rejected collider stays on its object, and giving it a valid size is enough to bring it
    // into the simulation.
    circle->SetRadius(0.5f);
    EXPECT_TRUE(circle->IsInSimulation());
}

}  // namespace
}  // namespace physics_test
