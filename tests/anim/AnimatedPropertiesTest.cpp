// Clip curves that drive more than transforms and colours: a canvas group's alpha, a node's active
// flag and a renderer's material floats.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/anim/AnimTestSupport.h"

namespace {

using namespace engine;

// The clip is named by path, so each test defines Animations/Props before it uses this controller.
const char* kController = R"({"type": "AnimatorController", "defaultState": "Play",
  "states": [{"name": "Play", "clip": "Animations/Props"}]})";

// One clip drives three kinds of target at once: a component on the animator's own object (the
// empty path), the active flag of a child, and a named float on a child's renderer. The animator
// is advanced directly, without world frames.
TEST(AnimatedProperties, GroupAlphaActiveFlagsAndMaterialFloatsFollowTheClip) {
    animtest::Stage s;
    auto* group = s.hero->AddComponent<CanvasGroup>();
    auto* shape = s.arm->AddComponent<ShapeRenderer>();
    auto shared = std::make_shared<Material>();
    shared->SetFloat("_Amount", 0);
    shape->SetSharedMaterial(shared);
    GameObject* badge = s.world.CreateObject("Badge", &s.hero->transform());
    // The curve on the active flag asks for linear interpolation on purpose. At 0.25 s a linear
    // value would be 0.5, yet the badge must stay off until the key at 0.5 s.
    animtest::Define(s.world, "Animations/Props", R"({"type": "AnimationClip", "length": 1, "curves": [
      {"path": "", "property": "groupAlpha", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
      {"path": "Badge", "property": "active", "interpolation": "linear",
       "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}]},
      {"path": "Arm", "property": "float", "name": "_Amount",
       "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 0.8}]}]})");
    s.Use(kController);

    s.animator->Advance(0.25f);
    EXPECT_NEAR(group->alpha, 0.25f, 1e-4f);
    EXPECT_FALSE(badge->activeSelf()) << "an active flag steps: no half-on at 0.25";
    EXPECT_NEAR(shape->materials()[0]->GetFloat("_Amount"), 0.2f, 1e-4f);

    // The clip time is now 0.25 + 0.5 = 0.75 s, so alpha is 0.75, the float is 0.8 * 0.75 = 0.6,
    // and the active flag has passed its second key.
    s.animator->Advance(0.5f);
    EXPECT_NEAR(group->alpha, 0.75f, 1e-4f);
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_NEAR(shape->materials()[0]->GetFloat("_Amount"), 0.6f, 1e-4f);
    EXPECT_EQ(shared->GetFloat("_Amount"), 0) << "the shared material is left alone";
}

// The fault is raised while the clip is read, so Define throws before the asset is filed under its
// path.
TEST(AnimatedProperties, FloatCurveWithoutANameIsAFaultOfTheFile) {
    animtest::Stage s;
    try {
        animtest::Define(s.world, "Animations/Bad", R"({"type": "AnimationClip", "curves": [
          {"path": "Arm", "property": "float", "keys": [{"time": 0, "value": 1}]}]})");
        ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("names its material float"), std::string::npos) << e.what();
    }
}

}  // namespace
