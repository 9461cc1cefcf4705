// The controller with the engine's particles, trails and pointer input: the shipped effect, cutter
// and hand templates, and the cutter driven by pointer events bound in level data.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "src/game/mechanics/HandTutorialPath.h"
#include "tests/game/framework/LevelFixture.h"

#include "engine/input/InputSystem.h"

using namespace leveltest;
using BoltfallGame::Game;
using PoolId = Game::PoolId;

namespace {

// Builds a minimal level in code instead of loading a scene. The templates are set before
// BeginGame, and the first frame is stepped before it because that frame resets the run state.
struct ShippedAssets : ::testing::Test {
    engine::World world{[] {
        engine::World::Options o;
        o.assetsDir = BOLTFALL_ASSETS_DIR;
        return o;
    }()};
    Game* game = nullptr;
    void SetUp() override {
        engine::GameObject* level = world.CreateObject("Level");
        game = level->AddComponent<Game>();
        game->charactersParent = &world.CreateObject("Characters", &level->transform())->transform();
        game->hitFXTemplate = world.assets().LoadTemplate("Templates/Effects/HitFX");
        game->smokeFXTemplate = world.assets().LoadTemplate("Templates/Effects/SmokeFX");
        game->explosionFXTemplate = world.assets().LoadTemplate("Templates/Effects/ExplosionFX");
        world.Step(1);
        game->BeginGame(false);
        // The explosion pool is set up by this separate call; the effects test dereferences
        // GetPool(EXPLOSION), so the pool has to exist by then.
        game->InitializeExplosionPool();
    }
};

TEST_F(ShippedAssets, EffectsPlayForAMomentAndReportTheirEnd) {
    engine::LogCapture log;
    game->GenerateHitFXAt({0, 0, 0});
    game->GenerateHitFXAt({1, 0, 0});
    game->GenerateSmokeFXAt({0, 1, 0});
    game->GenerateExplosionFXAt({0, 2, 0});
    EXPECT_EQ(game->GetPool(PoolId::HIT_FX)->ActiveCount(), 2u);
    // An effect counts as running while its object is active in its pool, so a sum of 0 means that
    // the objects of all three pools have been given back.
    auto busy = [&] {
        return game->GetPool(PoolId::HIT_FX)->ActiveCount() + game->GetPool(PoolId::SMOKE_FX)->ActiveCount() +
               game->GetPool(PoolId::EXPLOSION)->ActiveCount();
    };
    int frames = 0;
    // The cap of 600 frames ends the loop if an effect never reports its end; the check on busy()
    // then fails instead of the test hanging.
    for (; frames < 600 && busy() > 0; ++frames) {
        world.Step(1);
        // Sampled in the sixth frame, when the effects have had time to emit and, by the lower
        // bound below, are still running.
        if (frames == 5) {
            int particles = 0;
            for (auto* fx : world.FindObjectsOfType<engine::ParticleEffect>())
                particles += fx->particleCount();
            EXPECT_GT(particles, 20) << "the effects are showing";
        }
    }
    EXPECT_EQ(busy(), 0u);
    EXPECT_GT(frames, 15) << "an effect lasts a moment";
    EXPECT_LT(frames, 180);
    // Both hit effects ran at the same time, so the pool holds two objects once they are back.
    EXPECT_EQ(game->GetPool(PoolId::HIT_FX)->ReadyCount(), 2u);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

TEST_F(ShippedAssets, TutorialHandShowsItsPicture) {
    engine::GameObject* root = world.Instantiate("Templates/Level/TutorialHand");
    ASSERT_NE(root, nullptr);
    auto* hand = root->GetComponent<BoltfallGame::HandTutorialPath>();
    // The picture starts deactivated, as checked below, so the search has to include inactive
    // children.
    auto* sprite = root->GetComponentInChildren<engine::SpriteRenderer>(true);
    ASSERT_TRUE(hand && sprite);
    ASSERT_TRUE(sprite->sprite) << "the hand picture loads";
    EXPECT_FALSE(sprite->gameObject().activeSelf());
    hand->TriggerTutorial();
    world.Step(20);
    EXPECT_TRUE(sprite->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(sprite->color.a, 1);
}

TEST_F(ShippedAssets, CutterTemplateCarriesATrail) {
    // Set before the rope is added: AddObject begins the rope, and its BeginGame registers it
    // through AddRopeItem. GetCutter is read after that.
    game->cutterObj = world.assets().LoadTemplate("Templates/Level/CutterTrail");
    auto* rope = world.CreateObject("Rope")->AddComponent<TestRope>();
    game->AddObject(rope);
    ASSERT_NE(game->GetCutter(), nullptr);
    EXPECT_NE(game->GetCutter()->GetComponent<engine::TrailRenderer>(), nullptr);
}

// Stands in for 2D physics: the input surface's collider covers the whole view.
class SurfaceHits : public engine::System {
  public:
    engine::Ref<engine::GameObject> surface;
    engine::GameObject* HitTestPoint(const engine::Vec2&, std::uint32_t) override { return surface.Get(); }
};

// Turns world units into pixels at 96 per unit around the centre (270, 480), with y growing
// downwards: Screen(-1, 2) is (174, 288).
engine::Vec2 Screen(float x, float y) {
    return {270 + 96 * x, 480 - 96 * y};
}  // the default view

// Follows one cut from end to end: the pointer hits the surface, the handlers bound in the scene
// call the controller, and the controller moves the cutter and passes cut segments to the rope.
TEST(PointerCutTest, BoundHandlersCutWithTheFirstFingerOnly) {
    LevelRun run("Scenes/Cutting");
    auto& hits = run.world.GetOrAddSystem<SurfaceHits>();
    hits.surface = run.world.FindObject("InputSurface");
    auto& input = run.world.GetOrAddSystem<engine::InputSystem>();
    auto* rope = run.world.FindObjectOfType<TestRope>();
    engine::GameObject* cutter = run.game->GetCutter();
    ASSERT_TRUE(rope && cutter);
    auto* trail = cutter->GetComponent<engine::TrailRenderer>();
    ASSERT_NE(trail, nullptr);

    input.Press(0, Screen(-1, 2));
    run.world.Step(1);
    EXPECT_TRUE(run.game->IsTouchDown());
    EXPECT_TRUE(cutter->activeSelf());
    EXPECT_NEAR(cutter->transform().position().x, -1, 1e-3);
    input.Move(0, Screen(1, 2));
    run.world.Step(2);
    ASSERT_FALSE(rope->cuts.empty());
    // The second point of a recorded cut is where the segment ends, so it has to match the moved
    // finger at x = 1.
    EXPECT_NEAR(rope->cuts.back().second.x, 1, 1e-3);
    EXPECT_NEAR(cutter->transform().position().x, 1, 1e-3);
    EXPECT_GT(trail->positionCount(), 0);

    // Finger 0 stays down from here, so the count and the cutter's x of 1 are the baseline that
    // finger 1 must not change.
    const std::size_t cuts = rope->cuts.size();
    input.Press(1, Screen(0, 0));
    run.world.Step(1);
    input.Move(1, Screen(2, -2));
    run.world.Step(2);
    EXPECT_EQ(rope->cuts.size(), cuts) << "a second finger neither cuts";
    EXPECT_NEAR(cutter->transform().position().x, 1, 1e-3) << "nor moves the cutter";

    input.Release(0);
    input.Release(1);
    run.world.Step(1);
    EXPECT_FALSE(run.game->IsTouchDown());
    // Makes sure that the old trail has points to clear; without them the last check would pass on
    // an empty trail.
    ASSERT_GE(trail->positionCount(), 2);
    // Pointer -1 is the mouse. The press is far from the old spot, so a trail that was kept would
    // show as a long line between the two.
    input.Press(-1, Screen(3, 3));
    run.world.Step(1);
    EXPECT_NEAR(cutter->transform().position().x, 3, 1e-3) << "the mouse cuts too";
    EXPECT_LE(trail->positionCount(), 1) << "a new cut starts a new trail, not a streak from the old spot";
}

}  // namespace
