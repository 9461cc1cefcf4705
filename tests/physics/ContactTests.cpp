/*
 * Checks which collider pairs report contacts, in what order enter, stay and exit arrive, and what
 * each side is told. Objects carry a Recorder that logs one string per event: T for trigger or C
 * for collision, then E, S or X for enter, stay or exit, then the name of the other collider's
 * object, as in "TE Zone". Tests place overlapping or approaching objects, step the world and
 * compare both sides' logs. The two parameterised suites run each table row once with a solid
 * collider and once with a trigger. A contact needs a step to begin, but some ways of ending it
 * report the exit inside the call itself.
 */
#include "tests/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// --- which body-type pairs report contacts --------------------------------------------------------
struct PairCase {
    Body a;
    // Handed to Object as the switch for full kinematic contacts. The table sets it only for
    // kinematic bodies, and one side having it is enough for the pair to report.
    bool fullA;
    Body b;
    bool fullB;
    // The same expectation holds for the solid and the trigger run of the row.
    bool contact;
};

// GoogleTest uses this operator to print the parameter of a failing case; without it the row would
// appear as raw bytes.
std::ostream& operator<<(std::ostream& os, const PairCase& c) {
    return os << Name(c.a) << (c.fullA ? "+full" : "") << " vs " << Name(c.b) << (c.fullB ? "+full" : "");
}

// Full kinematic contacts make a kinematic body notice kinematic and static colliders; the
// dynamic pairs always report; two bodiless or static colliders never do.
const PairCase kPairs[] = {
    {Body::Dynamic, false, Body::Dynamic, false, true},
    {Body::Dynamic, false, Body::Kinematic, false, true},
    {Body::Dynamic, false, Body::Static, false, true},
    {Body::Dynamic, false, Body::None, false, true},
    {Body::Kinematic, false, Body::Kinematic, false, false},
    {Body::Kinematic, true, Body::Kinematic, false, true},
    {Body::Kinematic, false, Body::Kinematic, true, true},
    {Body::Kinematic, true, Body::Kinematic, true, true},
    {Body::Kinematic, false, Body::Static, false, false},
    {Body::Kinematic, true, Body::Static, false, true},
    {Body::Kinematic, false, Body::None, false, false},
    {Body::Kinematic, true, Body::None, false, true},
    {Body::Static, false, Body::Static, false, false},
    {Body::Static, false, Body::None, false, false},
    {Body::None, false, Body::None, false, false},
};

// Combines the shared fixture with a parameter of table row and trigger flag. Fifteen rows times
// two flags give 30 tests.
class PairMatrix : public PhysicsTest, public ::testing::WithParamInterface<std::tuple<PairCase, bool>> {};

TEST_P(PairMatrix, ReportsContactsForTheRightPairs) {
    const auto [c, trigger] = GetParam();
    GameObject* a = Object("A", {0, 0}, c.a, c.fullA);
    // The circles overlap from the start, so no movement is needed to make contact. The 0.1 offset
    // gives the normal a definite direction along x, which two circles with the same centre would
    // not have.
    GameObject* b = Object("B", {0.1f, 0}, c.b, c.fullB);
    // Only A becomes a trigger. B stays solid in both runs, so one trigger in the pair must be
    // enough to turn the events into trigger events for both.
    Circle(a, 0.5f, trigger);
    Circle(b, 0.5f);
    const Vec2 kinematicStart = Pos(a);
    // Two steps are the least that show both events: the first gives the enter, the second a
    // single stay.
    StepFixed(2);

    const std::string enter = trigger ? "TE" : "CE";
    const std::string stay = trigger ? "TS" : "CS";
    EXPECT_EQ(Rec(a).Count(enter + " B"), c.contact ? 1 : 0) << ::testing::PrintToString(Rec(a).log);
    EXPECT_EQ(Rec(b).Count(enter + " A"), c.contact ? 1 : 0);
    EXPECT_EQ(Rec(a).Count(stay + " B"), c.contact ? 1 : 0);
    // Equal lengths catch stray events that the counts above do not look for, such as an exit on
    // one side only.
    EXPECT_EQ(Rec(a).log.size(), Rec(b).log.size());

    if (c.contact && !trigger) {
        // Seen from each receiver, the normal points from the other collider towards it.
        ASSERT_FALSE(Rec(a).collisions.empty());
        const Collision2D& ca = Rec(a).collisions.front();
        ASSERT_GT(ca.contactCount(), 0);
        EXPECT_LT(ca.contacts[0].normal.x, -0.9f);
        // In a record, collider and rigidbody describe the other party, while otherCollider is the
        // receiver's own.
        EXPECT_EQ(ca.collider, b->GetComponent<Collider2D>());
        EXPECT_EQ(ca.otherCollider, a->GetComponent<Collider2D>());
        EXPECT_EQ(ca.rigidbody, b->GetComponent<Rigidbody2D>());
        const Collision2D& cb = Rec(b).collisions.front();
        ASSERT_GT(cb.contactCount(), 0);
        EXPECT_GT(cb.contacts[0].normal.x, 0.9f);
    }
    // Full kinematic contacts never push anything.
    if (c.a == Body::Kinematic) {
        // Exact equality is possible because no row pairs a kinematic A with a dynamic B, so
        // nothing here is meant to move and no rounding comes in.
        EXPECT_EQ(Pos(a), kinematicStart);
    }
}

INSTANTIATE_TEST_SUITE_P(BodyTypes, PairMatrix,
                         ::testing::Combine(::testing::ValuesIn(kPairs), ::testing::Bool()),
                         [](const auto& param) {
                             const PairCase& c = std::get<0>(param.param);
                             // GoogleTest needs unique names made of letters, digits and
                             // underscores, so the printed form with its plus sign cannot be
                             // reused. The Full part keeps the four kinematic against kinematic
                             // rows apart.
                             std::string n = std::string(Name(c.a)) + (c.fullA ? "Full" : "") + "_" +
                                             Name(c.b) + (c.fullB ? "Full" : "") +
                                             (std::get<1>(param.param) ? "_trigger" : "_solid");
                             return n;
                         });

// --- enter, stay, exit -------------------------------------------------------------------------------
TEST_F(PhysicsTest, BallThroughTriggerGetsEnterStaysThenOneExit) {
    GameObject* ball = Object("Ball", {-2, 0}, Body::Dynamic);
    Circle(ball, 0.25f);
    ball->GetComponent<Rigidbody2D>()->SetVelocity({10, 0});
    GameObject* zone = Object("Zone", {0, 0}, Body::None);
    Box(zone, {1, 4}, true);
    // At 0.2 m per step the ball ends near x 6, far beyond the zone, so the exit is sure to be due
    // before the logs are read.
    StepFixed(40);

    for (auto [o, other] : {std::pair{ball, "Zone"}, std::pair{zone, "Ball"}}) {
        const auto& log = Rec(o).log;
        // At least one stay must lie between enter and exit. The assertion also guards front and
        // back, which may not be called on an empty log.
        ASSERT_GE(log.size(), 3u) << o->name();
        EXPECT_EQ(log.front(), std::string("TE ") + other);
        EXPECT_EQ(log.back(), std::string("TX ") + other);
        for (std::size_t i = 1; i + 1 < log.size(); ++i)
            EXPECT_EQ(log[i], std::string("TS ") + other);
    }
    // 1.5 m of overlap at 10 m/s and 50 steps per second: about 7 touching steps.
    EXPECT_NEAR(static_cast<int>(Rec(ball).log.size()), 8, 2);
}

enum class Ending {
    DisableMine,
    DisableTheirs,
    DeactivateMine,
    DestroyMine,
    DestroyMineImmediate,
    LayerToGhost,
    Unsimulate
};

struct EndCase {
    const char* name;
    Ending how;
    bool immediate;  // the exit is delivered inside the call, not after the next step
};

// Seven ways of ending a contact, each tried with a solid and a trigger mover, give 14 tests.
class Endings : public PhysicsTest, public ::testing::WithParamInterface<std::tuple<EndCase, bool>> {};

TEST_P(Endings, EndTheContactOnceOnBothSides) {
    const auto [c, trigger] = GetParam();
    // Both objects share a layer whose members collide, so moving one of them to another layer is
    // by itself enough to end the contact.
    GameObject* mover = Object("Mover", {0, 0}, Body::Dynamic, false, "Character");
    Collider2D* mine = Circle(mover, 0.5f, trigger);
    GameObject* other = Object("Other", {0.1f, 0}, Body::None, false, "Character");
    Collider2D* theirs = Box(other, {1, 1});
    StepFixed(2);
    const std::string tx = trigger ? "TX" : "CX";
    const std::string prefix = trigger ? "T" : "C";
    // Without an enter first, a missing exit would say nothing about the ending under test, so the
    // case stops here.
    ASSERT_EQ(Rec(other).Count((trigger ? "TE" : "CE") + std::string(" Mover")), 1);

    // Both recorders are fetched while the mover exists. After the destroying cases moverRec
    // refers to an object that is gone, so it must not be read there.
    Recorder& otherRec = Rec(other);
    Recorder& moverRec = Rec(mover);
    switch (c.how) {
        case Ending::DisableMine:
            mine->SetEnabled(false);
            break;
        case Ending::DisableTheirs:
            theirs->SetEnabled(false);
            break;
        case Ending::DeactivateMine:
            mover->SetActive(false);
            break;
        case Ending::DestroyMine:
            // Destroy only marks the object for removal, so the exit comes with the following
            // steps. DestroyImmediate below has to report it before returning.
            world.Destroy(mover);
            break;
        case Ending::DestroyMineImmediate:
            world.DestroyImmediate(mover);
            break;
        case Ending::LayerToGhost:
            mover->SetLayer(LayerMask::NameToLayer("Ghost"));
            break;
        case Ending::Unsimulate:
            mover->GetComponent<Rigidbody2D>()->SetSimulated(false);
            break;
    }
    if (c.immediate) {
        EXPECT_EQ(otherRec.Count(tx + " Mover"), 1) << "exit inside the call";
    }
    // Taken after the ending, so for immediate cases it already includes the exit, and the three
    // steps below must add nothing to it. In the other cases the log still has to grow.
    const std::size_t before = otherRec.log.size();
    StepFixed(3);
    EXPECT_EQ(otherRec.Count(tx + " Mover"), 1) << ::testing::PrintToString(otherRec.log);
    // An exit in last place rules out a late stay or a second enter, which the count alone would
    // miss.
    EXPECT_EQ(otherRec.log.back(), tx + " Mover");
    if (c.immediate) {
        EXPECT_EQ(otherRec.log.size(), before) << "nothing after the exit";
    }
    // A deactivated or disabled mover still has to receive its own exit. Only the destroyed ones
    // are left out, as their recorder went with them.
    if (c.how != Ending::DestroyMine && c.how != Ending::DestroyMineImmediate) {
        EXPECT_EQ(moverRec.Count(tx + " Other"), 1);
        EXPECT_EQ(moverRec.log.back(), tx + " Other");
    }
}

// Switching off a collider or object and destroying at once deliver the exit inside the call.
// Deferred destruction, a layer change and leaving the simulation wait for the next step.
const EndCase kEndings[] = {
    {"DisableMine", Ending::DisableMine, true},
    {"DisableTheirs", Ending::DisableTheirs, true},
    {"DeactivateMine", Ending::DeactivateMine, true},
    {"DestroyMine", Ending::DestroyMine, false},
    {"DestroyMineImmediate", Ending::DestroyMineImmediate, true},
    {"LayerToGhost", Ending::LayerToGhost, false},
    {"Unsimulate", Ending::Unsimulate, false},
};

INSTANTIATE_TEST_SUITE_P(Ways, Endings, ::testing::Combine(::testing::ValuesIn(kEndings), ::testing::Bool()),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param).name) +
                                    (std::get<1>(param.param) ? "_trigger" : "_solid");
                         });

// Two steps give the enter and a stay, disabling gives the exit at once, and the last step gives a
// new enter. Turning the collider off and on between steps must not be merged into an unbroken
// contact, which would show up as a second stay.
TEST_F(PhysicsTest, ReenablingAColliderStartsANewContact) {
    GameObject* a = Object("A", {0, 0}, Body::Dynamic);
    Collider2D* ca = Circle(a, 0.5f, true);
    GameObject* b = Object("B", {0.2f, 0}, Body::None);
    Circle(b, 0.5f);
    StepFixed(2);
    ca->SetEnabled(false);
    ca->SetEnabled(true);
    StepFixed(1);
    EXPECT_EQ(Rec(b).log, (std::vector<std::string>{"TE A", "TS A", "TX A", "TE A"}));
}

// --- receivers ---------------------------------------------------------------------------------------
TEST_F(PhysicsTest, ColliderOnChildNotifiesChildAndBodyObjectOnceEach) {
    GameObject* body = Object("Body", {0, 0}, Body::Dynamic);
    GameObject* child = world.CreateObject("Child", &body->transform());
    child->transform().SetLocalPosition({1, 0, 0});
    // The child is created directly through the world and not by the fixture's helper, so it needs
    // its own Recorder to be observed.
    child->AddComponent<Recorder>();
    auto* cc = child->AddComponent<CircleCollider2D>();
    cc->SetRadius(0.25f);
    cc->SetIsTrigger(true);
    GameObject* zone = Object("Zone", {1, 0}, Body::None);
    Box(zone, {0.2f, 0.2f});
    // The second pair sits 5 m away so that it cannot disturb the first. Here the collider's
    // object and the body's object are the same, and sending to both would wrongly log the enter
    // twice.
    GameObject* same = Object("Same", {5, 0}, Body::Dynamic);
    Circle(same, 0.25f, true);
    GameObject* zone2 = Object("Zone2", {5, 0}, Body::None);
    Box(zone2, {0.2f, 0.2f});
    StepFixed(1);

    EXPECT_EQ(cc->attachedRigidbody(), body->GetComponent<Rigidbody2D>());
    EXPECT_EQ(Rec(body).log, std::vector<std::string>{"TE Zone"});
    EXPECT_EQ(Rec(child).log, std::vector<std::string>{"TE Zone"});
    EXPECT_EQ(Rec(zone).log, std::vector<std::string>{"TE Child"});  // the other collider's object
    EXPECT_EQ(Rec(same).log, std::vector<std::string>{"TE Zone2"});  // body and collider on one object: once
}

TEST_F(PhysicsTest, CollisionRecordSeenFromEachSide) {
    physics().SetWorldGravity({0, -10});
    GameObject* ball = Object("Ball", {0, 1}, Body::Dynamic);
    Circle(ball, 0.25f);
    GameObject* ground = Object("Ground", {0, 0}, Body::None);
    Box(ground, {4, 0.5f});
    // Stepping one at a time stops at the first contact, so the first record is the impact itself.
    // The cap of 100 steps, or 2 s, turns a missing contact into a failed assertion and not an
    // endless loop.
    for (int i = 0; i < 100 && Rec(ball).log.empty(); ++i)
        StepFixed(1);
    ASSERT_FALSE(Rec(ball).collisions.empty());
    const Collision2D& mine = Rec(ball).collisions.front();
    EXPECT_EQ(mine.gameObject, ground);
    EXPECT_EQ(mine.rigidbody, nullptr);
    EXPECT_EQ(mine.otherRigidbody, ball->GetComponent<Rigidbody2D>());
    // The ball falls 0.5 before touching, which gives a speed of about 3.2. The value is the other
    // side's velocity minus the receiver's own, so a ball moving down onto still ground sees a
    // positive y, and the ground sees the negated value.
    EXPECT_GT(mine.relativeVelocity.y, 2.f) << "impact speed from before the solver stopped the ball";
    ASSERT_GT(mine.contactCount(), 0);
    EXPECT_NEAR(mine.contacts[0].normal.y, 1.f, 1e-4f);
    // The ground is 0.5 high and centred on 0, so its surface, where the contact lies, is at 0.25.
    EXPECT_NEAR(mine.contacts[0].point.y, 0.25f, 0.05f);
    const Collision2D& theirs = Rec(ground).collisions.front();
    EXPECT_EQ(theirs.gameObject, ball);
    EXPECT_NEAR(theirs.contacts[0].normal.y, -1.f, 1e-4f);
    EXPECT_FLOAT_EQ(theirs.relativeVelocity.y, -mine.relativeVelocity.y);

    // An upward speed of 20 lifts the ball nearly 2 m in five steps, enough to part it from the
    // ground. The exit record is still delivered, but with no contact points.
    ball->GetComponent<Rigidbody2D>()->SetVelocity({0, 20});
    StepFixed(5);
    ASSERT_EQ(Rec(ball).Count("CX Ground"), 1);
    EXPECT_EQ(Rec(ball).collisions.back().contactCount(), 0);
}

// Kinematic pins slide through each other and must notice it.
TEST_F(PhysicsTest, KinematicPinsPassingThroughEachOtherBothGetTriggerEnter) {
    // Both pins have full kinematic contacts on, because a kinematic pair with neither flag set
    // reports nothing.
    GameObject* left = Object("Left", {-2, 0}, Body::Kinematic, true, "PinBody");
    GameObject* right = Object("Right", {2, 0}, Body::Kinematic, true, "PinBody");
    Box(left, {1, 0.2f}, true);
    Box(right, {1, 0.2f}, true);
    // The centres start 4 apart and close by 0.4 per step. The boxes are 1 wide, so they overlap
    // from step 8, at distance 0.8, through step 12, and are apart again at step 13. That leaves
    // room for exactly one enter and one exit on each side.
    for (int i = 1; i <= 20; ++i) {
        left->GetComponent<Rigidbody2D>()->MovePosition({-2 + 0.2f * i, 0});
        right->GetComponent<Rigidbody2D>()->MovePosition({2 - 0.2f * i, 0});
        StepFixed(1);
    }
    EXPECT_EQ(Rec(left).Count("TE Right"), 1);
    EXPECT_EQ(Rec(right).Count("TE Left"), 1);
    EXPECT_EQ(Rec(left).Count("TX Right"), 1);
    EXPECT_EQ(Rec(right).Count("TX Left"), 1);
    EXPECT_NEAR(Pos(left).x, 2.f, 1e-4f);
}

TEST_F(PhysicsTest, CallbackThatDestroysTheOtherObjectIsSafe) {
    struct Killer : Component {
        // The other object is destroyed in the middle of event delivery, which ends its contact
        // while the step's remaining events are still to be handed out.
        void OnTriggerEnter2D(Collider2D& other) override { world().DestroyImmediate(&other.gameObject()); }
    };
    GameObject* zone = Object("Zone", {0, 0}, Body::None);
    zone->AddComponent<Killer>();
    Box(zone, {4, 4}, true);
    std::vector<GameObject*> drops;
    for (int i = 0; i < 5; ++i) {
        // Drops are 0.5 apart with radius 0.2, so they touch only the zone and not each other. All
        // five lie inside it from the start, so their enters fall due in the same step.
        GameObject* d = Object("Drop", {-1.f + 0.5f * i, 0}, Body::Dynamic);
        Circle(d, 0.2f);
        drops.push_back(d);
    }
    StepFixed(3);
    // All drops share one name, so a null result means that every one of them is gone. The pair
    // count then confirms that no contact record outlived its object.
    EXPECT_EQ(world.FindObject("Drop"), nullptr);
    EXPECT_EQ(physics().contactPairCount(), 0);
}

}  // namespace
}  // namespace physics_test
