// The cutter demo level end to end: synthetic pointer samples go through the engine's pointer
// input, are hit-tested by 2D physics against the level's input surface through the level camera,
// and reach the controller through the handlers bound in the level data.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/TrailRenderer.h"
#include "src/game/framework/Game.h"
#include "src/game/mechanics/HandTutorialPath.h"
#include "src/game/mechanics/RopeItem.h"
#include "tools/leveldemo/LevelDemoHost.h"

using BoltfallGame::Game;
using BoltfallGame::RopeItem;

namespace {

// Plays the shipped cutter demo levels with the real input, physics and camera, and checks the
// results on the rope, the cutter and its trail. The fixture loads the level, begins the run and
// keeps pointers to the objects it found; tests then send screen samples and step a frame before
// they look at the outcome. The last test uses no fixture: it loads a preview level whose host
// begins the run and plays a script by itself.
engine::World::Options ShippedAssets() {
    engine::World::Options o;
    o.assetsDir = BOLTFALL_ASSETS_DIR;
    return o;
}

struct CutterDemo : ::testing::Test {
    engine::World world{ShippedAssets()};
    // Declared after the world and before any level is loaded, so the final error counts include
    // messages from loading.
    engine::LogCapture log;
    // These pointers are borrowed: the world and its scene own the objects. SetUp fills them, and
    // they must not be used after the world is gone.
    engine::InputSystem* input = nullptr;
    Game* game = nullptr;
    RopeItem* rope = nullptr;
    engine::GameObject* surface = nullptr;
    engine::Camera* camera = nullptr;

    void SetUp() override {
        // Installed before the level loads, as the program does at start-up.
        input = &world.GetOrAddSystem<engine::InputSystem>();
        ASSERT_NE(world.scenes().LoadScene("Scenes/Tests/CutterDemo"), nullptr) << log.Text();
        world.Step(1);
        game = world.FindObjectOfType<Game>();
        rope = world.FindObjectOfType<RopeItem>();
        surface = world.FindObject("InputSurface");
        camera = engine::Camera::main();
        // The tests use these pointers without further checks, so a level that lacks one of them
        // has to stop here.
        ASSERT_TRUE(game && rope && surface && camera);
        game->BeginGame(false);
        ASSERT_NE(game->GetCutter(), nullptr) << "the rope registered when the run began";
    }

    // Tests think in level coordinates while the input takes screen positions, so each point goes
    // out through the level camera and has to come back through it to land in the same place.
    engine::Vec2 Screen(float x, float y) const { return camera->WorldToScreenPoint({x, y, 0}); }
    engine::Vec3 CutterAt() const { return game->GetCutter()->transform().position(); }

    // A drag by one pointer in `steps` frames, one movement sample per frame.
    void Drag(int pointer, engine::Vec2 from, engine::Vec2 to, int steps) {
        // Starts at 1 because the pointer is expected to be pressed at `from` already, and ends
        // exactly on `to`. From (-3, 0) to (3, 4) in 6 steps, the samples run from about (-2,
        // 0.67) to (3, 4).
        for (int i = 1; i <= steps; ++i) {
            const engine::Vec2 p = from + (to - from) * (static_cast<float>(i) / steps);
            input->Move(pointer, Screen(p.x, p.y));
            world.Step(1);
        }
    }
};

TEST_F(CutterDemo, FirstFingerDrawsTheCutterAlongTheDragAndCutsTheRope) {
    // The level camera is not the input's default view (other size): a mapping through the wrong
    // camera would put the cutter elsewhere.
    ASSERT_NE(camera->orthographicSize, input->defaultView().halfHeight);
    input->Press(0, Screen(-3, 2.5f));
    world.Step(1);
    const engine::PointerEventData* finger = input->Pointer(0);
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(finger->pressHit.object.Get(), surface) << "physics found the surface under the pointer";
    EXPECT_FALSE(finger->pressHit.ui);
    EXPECT_TRUE(game->IsTouchDown());
    EXPECT_TRUE(game->GetCutter()->activeSelf());
    // The small tolerance allows for the trip from level to screen and back.
    EXPECT_NEAR(CutterAt().x, -3, 0.02);
    EXPECT_NEAR(CutterAt().y, 2.5, 0.02);

    // Moves by 1 in x and 0.1 in y each frame, from (-3, 2.5) to (3, 3.1). The check after every
    // frame would notice a cutter that lags one sample behind.
    for (int i = 1; i <= 6; ++i) {
        const float x = -3 + i, y = 2.5f + 0.1f * i;
        input->Move(0, Screen(x, y));
        world.Step(1);
        EXPECT_NEAR(CutterAt().x, x, 0.02) << "frame " << i;
        EXPECT_NEAR(CutterAt().y, y, 0.02) << "frame " << i;
        EXPECT_EQ(CutterAt().z, 0);
    }
    EXPECT_TRUE(rope->IsRopeCut());
    EXPECT_EQ(rope->ropeLine->positionCount(), 0) << "the cut rope vanishes";
    // Asks for three points, fewer than the samples sent, so the test does not depend on how
    // closely the trail places its points.
    EXPECT_GE(game->GetCutter()->GetComponent<engine::TrailRenderer>()->positionCount(), 3)
        << "the trail follows the finger";

    input->Release(0);
    world.Step(1);
    EXPECT_FALSE(game->IsTouchDown());
    EXPECT_TRUE(game->GetCutter()->activeSelf()) << "the trail fades by itself";

    // Starts far from where the first drag ended, at (3, 3.1). A trail that kept its old points
    // would draw a line across the level to the new press.
    input->Press(-1, Screen(-2, -4));
    world.Step(1);
    EXPECT_NEAR(CutterAt().y, -4, 0.02) << "the mouse cuts too";
    // The cutter can carry further trails on child objects, and each one found must start afresh
    // too.
    for (auto* trail : game->GetCutter()->GetComponentsInChildren<engine::TrailRenderer>(true))
        EXPECT_LE(trail->positionCount(), 1)
            << trail->gameObject().name() << ": a new cut starts a new trail";
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

TEST_F(CutterDemo, SecondFingerNeitherMovesTheCutterNorCuts) {
    input->Press(0, Screen(-3, 0));
    world.Step(1);
    // The first finger stays down while the second one presses, so both pointers are active at
    // once.
    input->Press(1, Screen(-3, 3));
    world.Step(1);
    ASSERT_NE(input->Pointer(1), nullptr);
    EXPECT_EQ(input->Pointer(1)->pressHit.object.Get(), surface)
        << "the second finger reaches the surface too";
    // This path spans the same width, at nearly the same height, as the drag that cuts the rope in
    // the test above. What keeps the rope whole is therefore the pointer's number, not a path that
    // misses.
    Drag(1, {-3, 3}, {3, 3}, 6);
    EXPECT_FALSE(rope->IsRopeCut());
    // The cutter must still be where the first finger pressed, although the second has moved 6
    // units.
    EXPECT_NEAR(CutterAt().x, -3, 0.02);
    EXPECT_NEAR(CutterAt().y, 0, 0.02);
    input->Release(1);
    world.Step(1);
    EXPECT_TRUE(game->IsTouchDown()) << "the second finger's release does not end the first finger's cut";

    // The first finger, still down, cuts.
    Drag(0, {-3, 0}, {3, 4}, 6);
    EXPECT_TRUE(rope->IsRopeCut());
    input->Release(0);
    world.Step(1);
    EXPECT_FALSE(game->IsTouchDown());
}

TEST_F(CutterDemo, InputSurfaceMakesNoContactsWithTheLevel) {
    // A falling body inside the view: were the surface's trigger to touch it, every drop and
    // character of a level would get trigger callbacks from it.
    struct TriggerLog : engine::Component {
        int enters = 0;
        // Counts contacts from any trigger, whichever object it belongs to, so the test needs no
        // knowledge of the surface's collider.
        void OnTriggerEnter2D(engine::Collider2D&) override { ++enters; }
    };
    engine::GameObject* ball = world.CreateObject("Ball");
    // The origin lies amid the points where the other tests press the surface, so the ball starts
    // in front of it.
    ball->transform().SetPosition({0, 0, 0});
    ball->AddComponent<engine::Rigidbody2D>();
    ball->AddComponent<engine::CircleCollider2D>();
    auto* seen = ball->AddComponent<TriggerLog>();
    world.Step(10);
    // Proves that physics really moved the body; without this, a count of zero could just mean
    // that nothing was simulated.
    EXPECT_LT(ball->transform().position().y, -0.05) << "the body falls";
    EXPECT_EQ(seen->enters, 0);
}

TEST(CutterDemoPreview, HostBeginsTheLevelAndPlaysItsScript) {
    engine::World world{ShippedAssets()};
    engine::LogCapture log;
    // The test itself neither begins the run nor sends a pointer sample, so all that is checked
    // below comes from the level's host and its script.
    ASSERT_NE(world.scenes().LoadScene("Scenes/Tests/CutterDemoPreview"), nullptr) << log.Text();
    auto* host = world.FindObjectOfType<BoltfallGame::LevelDemoHost>();
    ASSERT_NE(host, nullptr);
    // Keeps the highest number seen, because the explosion may be over and back in its pool before
    // the last frame.
    int bursting = 0;
    for (int frame = 0; frame < 120; ++frame) {
        world.Step(1);
        // The host may have no game yet in the early frames, and the pool may not exist until it
        // is set up, so both are checked every frame.
        if (const auto* pool =
                host->GetHostedGame() ? host->GetHostedGame()->GetPool(Game::PoolId::EXPLOSION) : nullptr)
            bursting = std::max(bursting, static_cast<int>(pool->ActiveCount()));
    }
    Game* game = host->GetHostedGame();
    ASSERT_NE(game, nullptr) << log.Text();
    EXPECT_EQ(game->GetRunState(), Game::RunState::RUNNING);
    // A peak of exactly 1 also rules out two explosions showing at the same time.
    EXPECT_EQ(bursting, 1) << "the explosion went off";
    auto* hand = world.FindObjectOfType<BoltfallGame::HandTutorialPath>();
    ASSERT_NE(hand, nullptr);
    EXPECT_NE(hand->GetState(), BoltfallGame::HandTutorialPath::STATE::HIDE) << "the hand shows with the run";
    EXPECT_TRUE(world.FindObjectOfType<RopeItem>()->IsRopeCut())
        << "the scripted swipe went through the input surface";
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

}  // namespace
