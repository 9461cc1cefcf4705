/*
 * Checks raycasts, point overlaps and the layer collision matrix. The Rays fixture lays three
 * targets on the x axis, and its tests query them directly, without running a physics step, so an
 * edit to a collider, body or transform has to show in the next query. Hits are compared as lists
 * of object names, which checks their order as well as their presence.
 */
#include "tests/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// A row of targets along +x: Wall (Ground) at 2, Guy (Character) at 4, Zone (trigger) at 6.
class Rays : public PhysicsTest {
  protected:
    // Along y = 0 the targets cover x from 1.5 to 2.5, 3.5 to 4.5 and 5.5 to 6.5; the expected
    // distances below follow from these edges. Wall and Zone have no rigidbody, and Zone keeps the
    // layer a new object gets, which the "Default" mask finds.
    Rays() {
        Box(Object("Wall", {2, 0}, Body::None, false, "Ground"), {1, 1});
        Circle(Object("Guy", {4, 0}, Body::Dynamic, false, "Character"), 0.5f);
        Box(Object("Zone", {6, 0}, Body::None), {1, 1}, true);
    }
    std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
        std::vector<std::string> out;
        for (auto& h : hits)
            out.push_back(h.gameObject->name());
        return out;
    }
};

struct RayCase {
    const char* name;
    Vec2 origin, direction;
    float distance;
    std::vector<const char*> layers;  // empty: every layer
    std::vector<std::string> expected;
    float firstFraction;  // of the first hit; < 0 to skip
};

TEST_F(Rays, CastAllTable) {
    // A fraction is the hit distance over the ray length: Wall's near edge at 1.5 on a ray of 10
    // gives 0.15. Direction {5, 0} gives the same, so its length does not stretch the ray. A
    // length of 1.4 stops just short of the wall. From x = 6.2 going left, Zone is at 0, Guy at
    // 1.7 and Wall at 3.7.
    const RayCase cases[] = {
        {"everything, nearest first", {0, 0}, {1, 0}, 10, {}, {"Wall", "Guy", "Zone"}, 0.15f},
        {"direction need not be unit", {0, 0}, {5, 0}, 10, {}, {"Wall", "Guy", "Zone"}, 0.15f},
        {"mask keeps one layer", {0, 0}, {1, 0}, 10, {"Character"}, {"Guy"}, -1},
        {"mask with two layers", {0, 0}, {1, 0}, 10, {"Character", "Default"}, {"Guy", "Zone"}, -1},
        {"mask of an unused layer", {0, 0}, {1, 0}, 10, {"Water"}, {}, -1},
        {"too short", {0, 0}, {1, 0}, 1.4f, {}, {}, -1},
        {"pointing away", {0, 0}, {-1, 0}, 10, {}, {}, -1},
        {"starting inside the wall", {2, 0}, {1, 0}, 10, {}, {"Wall", "Guy", "Zone"}, 0},
        {"starting inside the trigger", {6.2f, 0}, {-1, 0}, 10, {}, {"Zone", "Guy", "Wall"}, 0},
        {"inside but masked out", {2, 0}, {1, 0}, 10, {"Character"}, {"Guy"}, -1},
        {"zero direction: only what contains the origin", {4, 0}, {0, 0}, 10, {}, {"Guy"}, 0},
        {"infinite length", {-100, 0}, {1, 0}, Physics2D::kInfinity, {}, {"Wall", "Guy", "Zone"}, -1},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint32_t mask = Physics2D::kAllLayers;
        if (!c.layers.empty()) {
            // A named list starts from no layers and adds one bit per name. The names must exist
            // in the project settings, since the layer index is used as a shift count.
            mask = 0;
            for (const char* l : c.layers)
                mask |= 1u << LayerMask::NameToLayer(l);
        }
        auto hits = Physics2D::RaycastAll(c.origin, c.direction, c.distance, mask);
        EXPECT_EQ(Names(hits), c.expected);
        // The single-hit query must agree with the list: a hit exactly when the list is not empty,
        // and the same object as its first entry.
        auto first = Physics2D::Raycast(c.origin, c.direction, c.distance, mask);
        EXPECT_EQ(static_cast<bool>(first), !c.expected.empty());
        if (first) {
            EXPECT_EQ(first.gameObject->name(), c.expected.front());
        }
        if (c.firstFraction >= 0 && !hits.empty()) {
            EXPECT_NEAR(hits.front().fraction, c.firstFraction, 1e-4f);
        }
        for (std::size_t i = 1; i < hits.size(); ++i)
            EXPECT_LE(hits[i - 1].distance, hits[i].distance);
    }
}

TEST_F(Rays, HitDescribesTheSurface) {
    auto hit = Physics2D::Raycast({0, 0.2f}, {1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.x, 1.5f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.2f, 1e-5f);
    EXPECT_NEAR(hit.normal.x, -1.f, 1e-5f);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    EXPECT_EQ(hit.rigidbody, nullptr);
    // The mask lets the ray pass Wall, which is nearer, and reach Guy, whose hit carries a
    // rigidbody.
    auto guy = Physics2D::Raycast({0, 0}, {1, 0}, 10, LayerMask::GetMask({"Character"}));
    ASSERT_TRUE(guy);
    EXPECT_EQ(guy.rigidbody, world.FindObject("Guy")->GetComponent<Rigidbody2D>());
    // A ray that starts inside a collider hits at once: distance 0, the point is the origin, and
    // the normal is the reversed unit direction, (0, 3) giving (0, -1).
    auto inside = Physics2D::Raycast({2, 0}, {0, 3}, 10);
    EXPECT_EQ(inside.distance, 0.f);
    EXPECT_EQ(inside.normal, Vec2(0, -1));
    EXPECT_EQ(inside.point, Vec2(2, 0));
}

TEST_F(Rays, QueriesSkipDisabledAndUnsimulatedAndSeeTeleports) {
    GameObject* guy = world.FindObject("Guy");
    guy->GetComponent<Rigidbody2D>()->SetSimulated(false);
    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {1, 0}, 10)), (std::vector<std::string>{"Wall", "Zone"}));
    // Guy is restored first, so the next result depends on the disabled wall alone.
    guy->GetComponent<Rigidbody2D>()->SetSimulated(true);
    world.FindObject("Wall")->GetComponent<Collider2D>()->SetEnabled(false);
    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {1, 0}, 10)), (std::vector<std::string>{"Guy", "Zone"}));
    // Moving a static collider's transform moves it for the very next query.
    world.FindObject("Zone")->transform().SetPosition({1, 0, 0});
    // Zone now covers 0.5 to 1.5 and comes before Guy; Wall is still disabled.
    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {1, 0}, 10)), (std::vector<std::string>{"Zone", "Guy"}));
}

TEST_F(Rays, OverlapPointRespectsMaskAndPrefersTheNearestObject) {
    EXPECT_EQ(Physics2D::OverlapPoint({4.1f, 0.1f})->gameObject().name(), "Guy");
    EXPECT_EQ(Physics2D::OverlapPoint({4.1f, 0.1f}, LayerMask::GetMask({"Ground"})), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), nullptr);
    GameObject* front = Object("Front", {4, 0}, Body::None);
    // Both shapes contain the tested point, so z decides: -1 beats Guy's 0. OverlapPointAll still
    // returns both.
    front->transform().SetPosition({4, 0, -1});
    Box(front, {0.5f, 0.5f});
    EXPECT_EQ(Physics2D::OverlapPoint({4.1f, 0.1f})->gameObject().name(), "Front");
    EXPECT_EQ(Physics2D::OverlapPointAll({4.1f, 0.1f}).size(), 2u);
    // Pointer input asks the systems in turn.
    EXPECT_EQ(physics().HitTestPoint({2, 0}, Physics2D::kAllLayers)->name(), "Wall");
}

TEST_F(PhysicsTest, LayerCollisionMatrixComesFromProjectSettings) {
    const int ghost = LayerMask::NameToLayer("Ghost");
    const int character = LayerMask::NameToLayer("Character");
    const int ground = LayerMask::NameToLayer("Ground");
    // Stops here if the layer is unknown, before a negative index reaches the matrix.
    ASSERT_GE(ghost, 0);
    EXPECT_FALSE(physics().GetLayerCollision(ghost, character));
    // The pair is asked in both orders because the matrix must be symmetric.
    EXPECT_FALSE(physics().GetLayerCollision(character, ghost));
    EXPECT_TRUE(physics().GetLayerCollision(ghost, ground));
    EXPECT_TRUE(physics().GetLayerCollision(character, character));
}

}  // namespace
}  // namespace physics_test
