// Hook order, activation and destruction rules of the object model.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/Probe.h"

using namespace engine;
using enginetest::HooksOf;
using enginetest::Joined;
using enginetest::Probe;

namespace {

// Probes write each hook as "name@frame" to a log that they share. The tests compare that text, so
// both the order of hooks and the frame in which they run are fixed by it.
class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The log is reached through a static function and outlives a test, so what an earlier
        // test left must go.
        Probe::Log().clear();
        // Equal to the frame time passed by Frames, which makes one fixed step fall in each frame.
        world.clock().fixedDeltaTime = 0.02f;
    }
    // Frames of exactly one fixed step each.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(0.02);
    }
    // The label is set before AddComponent because the create and enable hooks run inside that
    // call and are logged under it. It is put back to "p" afterwards, so a later probe made
    // without Spawn does not inherit the name.
    Probe* Spawn(const std::string& label, Transform* parent = nullptr) {
        GameObject* o = world.CreateObject(label, parent);
        Probe::NextLabel() = label;
        auto* p = o->AddComponent<Probe>();
        Probe::NextLabel() = "p";
        return p;
    }
    World world;
};

struct SpawnCase {
    const char* phase;
    const char* expected;  // hooks of the probe made during frame 2, through frame 3
};

class SpawnPhaseTest : public LifecycleTest, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(SpawnPhaseTest, ObjectCreatedInPhaseGetsHooksInOrder) {
    const std::string phase = GetParam().phase;
    Probe* host = Spawn("host");
    bool spawned = false;
    auto spawnOnce = [&](Probe&) {
        // The new object must appear in frame 2, when the host has already started, and just once
        // although the hook runs again in later frames.
        if (world.clock().frameCount == 2 && !spawned) {
            spawned = true;
            Spawn("n");
        }
    };
    if (phase == "fixed") host->onFixedUpdate = spawnOnce;
    if (phase == "update") host->onUpdate = spawnOnce;
    if (phase == "late") host->onLateUpdate = spawnOnce;
    if (phase == "routine")
        host->onStart = [&](Probe& p) {
            // The routine takes what it needs as parameters and captures nothing: the lambda
            // object is gone after this statement, but parameters live in the coroutine's own
            // frame. The function is copied in; the world and the probe are references and have to
            // outlive the routine.
            p.StartRoutine([](World& w, std::function<void(Probe&)> f, Probe& self) -> Routine {
                co_await NextFrame();  // resumes in frame 2, after the per-frame hooks
                f(self);
                (void)w;
            }(world, spawnOnce, p));
        };
    Frames(3);
    ASSERT_TRUE(spawned);
    EXPECT_EQ(Joined(HooksOf("n")), GetParam().expected);
}

// A new object joins the phases that are still to come in its frame, with start ahead of the first
// of them. Made in the fixed step, it still gets update@2 and late@2; made in update, or by a
// routine, it gets late@2 alone. Made in the late phase it has missed them all, so its start waits
// for frame 3.
INSTANTIATE_TEST_SUITE_P(
    Phases, SpawnPhaseTest,
    ::testing::Values(SpawnCase{"fixed", "create@2 enable@2 start@2 update@2 late@2 fixed@3 update@3 late@3"},
                      SpawnCase{"update", "create@2 enable@2 start@2 late@2 fixed@3 update@3 late@3"},
                      SpawnCase{"routine", "create@2 enable@2 start@2 late@2 fixed@3 update@3 late@3"},
                      SpawnCase{"late", "create@2 enable@2 start@3 fixed@3 update@3 late@3"}),
    [](const auto& tc) { return std::string(tc.param.phase); });

TEST_F(LifecycleTest, CreationRunsBeforeTheCallReturnsAndStartWaitsForTheFrame) {
    Probe* p = Spawn("a");
    // No frame has run yet, so these hooks carry frame 0.
    EXPECT_EQ(Joined(HooksOf("a")), "create@0 enable@0");
    Frames(1);
    EXPECT_EQ(Joined(HooksOf("a")), "create@0 enable@0 start@1 fixed@1 update@1 late@1");
    (void)p;
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotEnabledOrStarted) {
    GameObject* o = world.CreateObject("o");
    o->SetActive(false);
    auto* p = o->AddComponent<Probe>();
    // Setting the label this late works because the object is inactive, so no hook has been logged
    // yet.
    p->label = "a";
    p->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(Joined(HooksOf("a")), "") << "an inactive object gets no creation hook";
    // Activation makes up for the missed creation hook inside this call, before another frame
    // runs.
    o->SetActive(true);
    EXPECT_EQ(Joined(HooksOf("a")), "create@1") << "disabled: creation only";
    Frames(1);
    EXPECT_EQ(Joined(HooksOf("a")), "create@1");
    p->SetEnabled(true);
    Frames(1);
    // Enabling takes effect inside SetEnabled, still in frame 2, while start waits for the next
    // frame.
    EXPECT_EQ(Joined(HooksOf("a")), "create@1 enable@2 start@3 fixed@3 update@3 late@3");
}

struct ToggleCase {
    const char* name;
    bool deactivateObject;  // else disable the component only
    bool viaParent;
    const char* hooks;  // hooks from the toggle through one frame after re-enabling
    int routineTicks;   // how often a per-frame routine ran over the 3 frames switched off
};

class ToggleTest : public LifecycleTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(ToggleTest, DisableVersusDeactivate) {
    const auto& c = GetParam();
    Probe* parent = Spawn("parent");
    Probe* p = Spawn("a", c.viaParent ? &parent->transform() : nullptr);
    int ticks = 0;
    Frames(1);
    p->StartRoutine([](int& t) -> Routine {
        for (;;) {
            co_await NextFrame();
            ++t;
        }
    }(ticks));
    // Dropping the hooks of the first frame makes the expected text begin with the toggle.
    Probe::Log().clear();
    ticks = 0;
    auto set = [&](bool on) {
        if (!c.deactivateObject)
            p->SetEnabled(on);
        else if (c.viaParent)
            parent->gameObject().SetActive(on);
        else
            p->gameObject().SetActive(on);
    };
    set(false);
    // Frames 2 to 4 pass switched off, which is why enable is logged in frame 4 and the per-frame
    // hooks return in frame 5.
    Frames(3);
    EXPECT_EQ(ticks, c.routineTicks);
    set(true);
    Frames(1);
    EXPECT_EQ(Joined(HooksOf("a")), c.hooks);
}

// All three cases log the same hooks and differ in the routine: disabling the component leaves it
// running, 3 ticks in 3 frames, but deactivating its object, directly or through the parent, stops
// it. Neither create nor start is repeated when the probe comes back.
INSTANTIATE_TEST_SUITE_P(Cases, ToggleTest,
                         ::testing::Values(ToggleCase{"ComponentDisabled", false, false,
                                                      "disable@1 enable@4 fixed@5 update@5 late@5", 3},
                                           ToggleCase{"ObjectDeactivated", true, false,
                                                      "disable@1 enable@4 fixed@5 update@5 late@5", 0},
                                           ToggleCase{"ParentDeactivated", true, true,
                                                      "disable@1 enable@4 fixed@5 update@5 late@5", 0}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(LifecycleTest, StartingARoutineOnAnInactiveObjectLogsAndDoesNotRun) {
    Probe* p = Spawn("a");
    p->gameObject().SetActive(false);
    LogCapture log;
    Log::SetEcho(false);
    bool ran = false;
    auto h = p->StartRoutine([](bool& r) -> Routine {
        r = true;
        co_return;
    }(ran));
    Log::SetEcho(true);
    // The body has no wait before it sets the flag, so this shows that the routine was not even
    // entered.
    EXPECT_FALSE(ran);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.Contains("inactive"));
}

struct DestroyCase {
    const char* name;
    float delay;
    bool immediate;
    int framesAlive;  // frames after the request in which the object still gets its per-frame hook
};

class DestroyTest : public LifecycleTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyTest, TimingAndNullHandles) {
    const auto& c = GetParam();
    Probe* p = Spawn("a");
    Probe* child = Spawn("child", &p->transform());
    // These handles turn false once their target is destroyed. The raw pointers p and child must
    // not be used after that, so the later checks go through the handles and the log.
    Ref<GameObject> handle(&p->gameObject());
    Ref<Probe> childHandle(child);
    Frames(1);
    Probe::Log().clear();
    if (c.immediate) {
        world.DestroyImmediate(&p->gameObject());
        EXPECT_FALSE(handle) << "immediate destruction runs inside the call";
        EXPECT_EQ(Joined(HooksOf("a")), "disable@1 destroy@1");
    } else {
        world.Destroy(&p->gameObject(), c.delay);
        world.Destroy(&p->gameObject(), c.delay);  // a second request is harmless
        EXPECT_TRUE(handle) << "alive until the destruction phase";
    }
    int updates = 0;
    // 20 frames are 0.4 s, well past the longest delay of 0.1 s.
    for (int f = 0; f < 20; ++f) {
        const std::size_t before = HooksOf("a").size();
        Frames(1);
        auto hooks = HooksOf("a");
        // rfind with position 0 is a test for a prefix; its true or false is added as 1 or 0.
        for (std::size_t i = before; i < hooks.size(); ++i)
            updates += hooks[i].rfind("update@", 0) == 0;
    }
    EXPECT_EQ(updates, c.framesAlive);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(childHandle) << "children go with their parent";
    EXPECT_EQ(HooksOf("child").back().substr(0, 7), "destroy");
    EXPECT_EQ(HooksOf("a").back().substr(0, 7), "destroy");
}

// Destruction comes after update, so an object destroyed without delay still gets one more update.
// The delayed one gets 0.1 / 0.02 = 5, and the immediate one none.
INSTANTIATE_TEST_SUITE_P(Cases, DestroyTest,
                         ::testing::Values(DestroyCase{"EndOfFrame", 0.f, false, 1},
                                           DestroyCase{"Delayed", 0.1f, false, 5},
                                           DestroyCase{"Immediate", 0.f, true, 0}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(LifecycleTest, NeverActivatedObjectGetsNoDestroyHook) {
    GameObject* o = world.CreateObject("o");
    o->SetActive(false);
    o->AddComponent<Probe>()->label = "a";
    world.Destroy(o);
    Frames(1);
    // The destroy hook is paired with the creation hook, so an object that never had the first
    // does not get the second.
    EXPECT_EQ(Joined(HooksOf("a")), "");
}

TEST_F(LifecycleTest, DestroyingDuringAPassSkipsTheVictimSafely) {
    Probe* a = Spawn("a");
    Probe* b = Spawn("b");
    Ref<Probe> bRef(b);
    // "a" was made first and updates first, so "b" is gone before its turn: it has start@1 and
    // fixed@1 but no update@1. The handle is tested because this hook runs again in frame 2.
    a->onUpdate = [&](Probe&) {
        if (bRef) world.DestroyImmediate(&bRef->gameObject());
    };
    Frames(2);
    EXPECT_FALSE(bRef);
    EXPECT_EQ(Joined(HooksOf("b")), "create@0 enable@0 start@1 fixed@1 disable@1 destroy@1");
}

TEST_F(LifecycleTest, PauseAndFocusArriveBetweenFramesInBackgroundOrder) {
    Spawn("a");
    Frames(1);
    Probe::Log().clear();
    world.NotifyBackground(true);
    EXPECT_EQ(Joined(HooksOf("a")), "") << "delivered at the end of the frame";
    Frames(1);
    world.NotifyBackground(false);
    Frames(1);
    const auto hooks = HooksOf("a");
    std::vector<std::string> notes;
    // Drops the per-frame hooks, leaving the notifications alone to be compared.
    for (const auto& h : hooks)
        if (h.find("update") == std::string::npos && h.find("fixed") == std::string::npos &&
            h.find("late") == std::string::npos)
            notes.push_back(h);
    // The two directions mirror each other: focus is lost before the pause and comes back after
    // the resume.
    EXPECT_EQ(Joined(notes), "blur@2 pause@2 resume@3 focus@3");
}

TEST_F(LifecycleTest, ShutdownSendsQuitThenDisableAndDestroy) {
    Spawn("a");
    Frames(1);
    Probe::Log().clear();
    world.Shutdown();
    // Quit arrives while the component is still enabled. The frame number stays 1 because Shutdown
    // runs no further frame.
    EXPECT_EQ(Joined(HooksOf("a")), "quit@1 disable@1 destroy@1");
}

TEST_F(LifecycleTest, ReparentingKeepsOrDropsWorldPlacement) {
    GameObject* parent = world.CreateObject("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetLocalScale({2, 2, 1});
    GameObject* child = world.CreateObject("child");
    child->transform().SetPosition({12, 2, 0});
    // True keeps the world position, so the local x becomes (12 - 10) / 2 = 1.
    child->transform().SetParent(&parent->transform(), true);
    EXPECT_NEAR(child->transform().position().x, 12, 1e-5);
    EXPECT_NEAR(child->transform().localPosition().x, 1, 1e-5);
    // False keeps the local values: without a parent, local x 1 is also world x 1. Attaching again
    // the same way gives 10 + 1 * 2 = 12.
    child->transform().SetParent(nullptr, false);
    EXPECT_NEAR(child->transform().position().x, 1, 1e-5);
    child->transform().SetParent(&parent->transform(), false);
    EXPECT_NEAR(child->transform().position().x, 12, 1e-5);
    EXPECT_EQ(parent->transform().childCount(), 1u);
    EXPECT_EQ(parent->Find("child"), child);
}

TEST_F(LifecycleTest, TranslateMovesAlongTheObjectsOwnAxesOrTheWorlds) {
    GameObject* parent = world.CreateObject("parent");
    parent->transform().SetLocalScale({2, 2, 1});
    parent->transform().SetEulerAngles({0, 0, 90});
    GameObject* child = world.CreateObject("child", &parent->transform());
    Transform& t = child->transform();
    t.SetPosition({1, 1, 0});
    // Moves along the object's own axes by default. The parent's turn of 90 degrees about z points
    // the child's x axis along world y, so (1, 1) becomes (1, 2).
    t.Translate({1, 0, 0});
    EXPECT_NEAR(t.position().x, 1, 1e-5) << "its own x axis points along the world's y";
    EXPECT_NEAR(t.position().y, 2, 1e-5) << "one unit, whatever the parent's scale";
    t.Translate({1, 0, 0}, Space::World);
    EXPECT_NEAR(t.position().x, 2, 1e-5);
    EXPECT_NEAR(t.position().y, 2, 1e-5);
}

TEST_F(LifecycleTest, FindComponentsActiveOnlyOrAll) {
    Probe* a = Spawn("a");
    Probe* b = Spawn("b", &a->transform());
    b->gameObject().SetActive(false);
    EXPECT_EQ(world.FindObjectsOfType<Probe>().size(), 1u);
    EXPECT_EQ(world.FindObjectsOfType<Probe>(true).size(), 2u);
    // The search begins with the object itself, so the parent's own probe is found before its
    // child's. GetComponentInParent starts the same way: "b" finds itself, with true passed
    // because it is inactive.
    EXPECT_EQ(a->gameObject().GetComponentInChildren<Probe>(), a);
    EXPECT_EQ(a->gameObject().GetComponentsInChildren<Probe>(true).size(), 2u);
    EXPECT_EQ(b->gameObject().GetComponentInParent<Probe>(true), b);
}

TEST_F(LifecycleTest, PersistentOnlyForRoots) {
    Probe* a = Spawn("a");
    Probe* b = Spawn("b", &a->transform());
    LogCapture log;
    Log::SetEcho(false);
    // A child cannot outlast its parent, so the request is refused with a warning and changes
    // nothing.
    world.MakePersistent(&b->gameObject());
    Log::SetEcho(true);
    EXPECT_EQ(log.Warnings(), 1);
    EXPECT_FALSE(b->gameObject().IsPersistent());
    world.MakePersistent(&a->gameObject());
    EXPECT_TRUE(a->gameObject().IsPersistent());
    // Persistence covers the whole tree: marking the root makes "b" persistent too, although it
    // was refused on its own.
    EXPECT_TRUE(b->gameObject().IsPersistent());
}

}  // namespace
