// Where each kind of wait resumes a routine, and who owns it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "tests/engine/Probe.h"

using namespace engine;
using enginetest::Joined;
using enginetest::Matching;
using enginetest::Probe;

namespace {

class Op : public AsyncOperation {
  public:
    bool done = false;
    bool IsDone() const override { return done; }
};

// Writes into the probes' own log, so a test can compare a routine's position with the hooks
// around it. The "r:" prefix keeps marks apart from hook entries. Needs a current world, whose
// clock supplies the frame.
void Mark(const char* what) {
    Probe::Log().push_back(std::string("r:") + what + "@" +
                           std::to_string(World::Current()->clock().frameCount));
}

struct WaitCase {
    const char* name;
    std::function<Routine()> make;
    float timeScale;
    const char* expected;  // routine marks through frame 8
    const char* before;    // a hook that must precede the resumption in its frame ("" = none)
};

Routine AfterNextFrame() {
    Mark("begin");
    co_await NextFrame();
    Mark("resumed");
}
Routine AfterSeconds(float s) {
    Mark("begin");
    co_await WaitSeconds(s);
    Mark("resumed");
}
Routine AfterRealtime(float s) {
    Mark("begin");
    co_await WaitRealtime(s);
    Mark("resumed");
}
// The predicate holds from the start, yet the routine still suspends: begun in frame 1, it is
// expected to resume in frame 2.
Routine UntilTrue() {
    Mark("begin");
    co_await WaitUntil([] { return true; });
    Mark("resumed");
}
Routine WhileFrameBelow(int f) {
    Mark("begin");
    co_await WaitWhile([f] { return World::Current()->clock().frameCount < f; });
    Mark("resumed");
}
Routine AtEndOfFrame() {
    Mark("begin");
    co_await WaitEndOfFrame();
    Mark("resumed");
}
Routine AfterFixedStep() {
    Mark("begin");
    co_await WaitFixedStep();
    Mark("resumed");
}
// Two waits put "childdone" two frames after "child". Begun in frame 1 it ends in frame 3, and the
// parents waiting on it resume in that same frame.
Routine Child() {
    Mark("child");
    co_await NextFrame();
    co_await NextFrame();
    Mark("childdone");
}
Routine Parent() {
    Mark("begin");
    co_await Child();
    Mark("resumed");
}
Routine GrandParent() {
    Mark("outer");
    co_await Parent();
    Mark("resumed");
}
Routine ChildThatNeverWaits() {
    Mark("child");
    co_return;
}
Routine ParentOfAChildThatNeverWaits() {
    Mark("begin");
    co_await ChildThatNeverWaits();
    Mark("resumed");
}

class WaitTest : public ::testing::TestWithParam<WaitCase> {};

// Starts one routine between two frames and compares its marks with the case. The log outlives a
// test, so it is cleared first.
TEST_P(WaitTest, ResumesAtItsPoint) {
    const auto& c = GetParam();
    Probe::Log().clear();
    World world;
    world.clock().fixedDeltaTime = 1.f / 60;
    world.clock().SetTimeScale(c.timeScale);
    auto* probe = world.CreateObject("p")->AddComponent<Probe>();
    probe->label = "p";
    world.Step(1);
    probe->StartRoutine(c.make());  // between frames 1 and 2: frame 1 is "now"
    EXPECT_EQ(Matching("r:begin").size(), 1u) << "runs synchronously up to its first suspension";
    world.Step(7);
    std::vector<std::string> marks = Matching("r:");
    EXPECT_EQ(Joined(marks), c.expected);
    if (*c.before) {
        const auto& log = Probe::Log();
        auto resumed =
            std::find_if(log.begin(), log.end(), [](auto& e) { return e.rfind("r:resumed", 0) == 0; });
        ASSERT_NE(resumed, log.end());
        // Takes the frame suffix of the first resumption, for instance "@2", so the search is for
        // "p:update@2" and cannot match the same hook in another frame.
        const std::string frame = resumed->substr(resumed->find('@'));
        auto hook = std::find(log.begin(), log.end(), std::string("p:") + c.before + frame);
        // If the hook is missing, find returns the end of the log, whose index is larger than the
        // resumption's, so the check fails then too.
        EXPECT_LT(hook - log.begin(), resumed - log.begin()) << c.before << " runs first in that frame";
    }
}

// Each routine starts in frame 1. At 1/60 s a frame, 0.1 s takes six frames and resumes in frame
// 7; 0.05 s of real time takes three and resumes in frame 4, even at time scale 0. Scaled time
// stands still there, so the 0.01 s wait does not resume within the eight frames. Case names
// become test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Waits, WaitTest,
    ::testing::Values(
        WaitCase{"NextFrame", AfterNextFrame, 1, "r:begin@1 r:resumed@2", "update"},
        WaitCase{"SecondsZero", [] { return AfterSeconds(0); }, 1, "r:begin@1 r:resumed@2", "update"},
        WaitCase{"Seconds", [] { return AfterSeconds(0.1f); }, 1, "r:begin@1 r:resumed@7", "update"},
        WaitCase{"SecondsAtScaleZero", [] { return AfterSeconds(0.01f); }, 0, "r:begin@1", ""},
        WaitCase{"RealtimeAtScaleZero", [] { return AfterRealtime(0.05f); }, 0, "r:begin@1 r:resumed@4", ""},
        WaitCase{"UntilAlreadyTrue", UntilTrue, 1, "r:begin@1 r:resumed@2", "update"},
        WaitCase{"WhileFrameBelow5", [] { return WhileFrameBelow(5); }, 1, "r:begin@1 r:resumed@5", ""},
        WaitCase{"EndOfFrame", AtEndOfFrame, 1, "r:begin@1 r:resumed@2", "late"},
        WaitCase{"FixedStep", AfterFixedStep, 1, "r:begin@1 r:resumed@2", "fixed"},
        WaitCase{"Nested", Parent, 1, "r:begin@1 r:child@1 r:childdone@3 r:resumed@3", ""},
        WaitCase{"NestedTwice", GrandParent, 1,
                 "r:outer@1 r:begin@1 r:child@1 r:childdone@3 r:resumed@3 r:resumed@3", ""},
        WaitCase{"NestedFinishedAtOnce", ParentOfAChildThatNeverWaits, 1, "r:begin@1 r:child@1 r:resumed@2",
                 "update"}),
    [](const auto& tc) { return std::string(tc.param.name); });

// The routine holds its own shared pointer, which keeps the operation alive while it waits.
Routine WaitOp(std::shared_ptr<Op> op) {
    co_await Await(op);
    Mark("resumed");
}

TEST(RoutineTest, AsyncOperationResumesTheFrameAfterItCompletes) {
    Probe::Log().clear();
    World world;
    auto* probe = world.CreateObject("p")->AddComponent<Probe>();
    auto op = std::make_shared<Op>();
    probe->StartRoutine(WaitOp(op));
    world.Step(3);
    EXPECT_TRUE(Matching("r:").empty());
    op->done = true;
    world.Step(1);
    EXPECT_EQ(Joined(Matching("r:")), "r:resumed@4");
}

// Never returns, so it runs until it is stopped or its owner is destroyed. The count goes up after
// the wait, hence once per resumption. It is held by reference and must outlive the routine's last
// resumption.
Routine Ticker(int& ticks) {
    for (;;) {
        co_await NextFrame();
        ++ticks;
    }
}

// Both tickers count 2 after two frames. Stopping the first leaves a at 2 while b reaches 4, and
// stopping all holds b there. Restarted, b gets one more tick before destruction ends the routine,
// which makes 5.
TEST(RoutineTest, StopOneStopAllAndDestructionEndRoutines) {
    World world;
    auto* probe = world.CreateObject("p")->AddComponent<Probe>();
    int a = 0, b = 0;
    auto ha = probe->StartRoutine(Ticker(a));
    auto hb = probe->StartRoutine(Ticker(b));
    world.Step(2);
    probe->StopRoutine(ha);
    world.Step(2);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 4);
    EXPECT_FALSE(ha.IsRunning());
    EXPECT_TRUE(hb.IsRunning());
    probe->StopAllRoutines();
    world.Step(1);
    EXPECT_EQ(b, 4);
    probe->StartRoutine(Ticker(b));
    world.Destroy(&probe->gameObject());
    world.Step(3);
    EXPECT_EQ(b, 5) << "the destruction frame's resumption still runs, then the routine is gone";
    EXPECT_EQ(world.routineCount(), 0u);
}

// Counts how far the body gets after stopping itself. Running code is not cut off midway, so the
// first increment happens; the second lies behind a suspension and is not reached.
Routine SelfDeactivating(Probe& p, int& after) {
    co_await NextFrame();
    p.gameObject().SetActive(false);  // stops this very routine while it runs
    ++after;
    co_await NextFrame();
    ++after;
}

TEST(RoutineTest, ARoutineThatDeactivatesItsOwnObjectEndsAtItsNextSuspension) {
    World world;
    auto* probe = world.CreateObject("p")->AddComponent<Probe>();
    int after = 0;
    probe->StartRoutine(SelfDeactivating(*probe, after));
    world.Step(4);
    EXPECT_EQ(after, 1);
    probe->gameObject().SetActive(true);
    world.Step(2);
    EXPECT_EQ(after, 1) << "no resumption on reactivation";
}

Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("boom");
}

TEST(RoutineTest, AnExceptionInARoutineIsLoggedAndEndsOnlyThatRoutine) {
    World world;
    auto* probe = world.CreateObject("p")->AddComponent<Probe>();
    int ticks = 0;
    probe->StartRoutine(Throws());
    probe->StartRoutine(Ticker(ticks));
    LogCapture log;
    Log::SetEcho(false);
    world.Step(3);
    // Echo is a static setting, so it has to go back on for the tests that follow.
    Log::SetEcho(true);
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_EQ(ticks, 3);
}

// Started before the first step, the routines mark frame 0. The parent is stopped after frame 1,
// but the child's second wait still ends in frame 2 and writes "childdone". The parent's "resumed"
// must not appear.
TEST(RoutineTest, StoppingAParentLeavesItsChildRunning) {
    Probe::Log().clear();
    World world;
    auto* probe = world.CreateObject("p")->AddComponent<Probe>();
    auto h = probe->StartRoutine(Parent());
    world.Step(1);
    probe->StopRoutine(h);
    world.Step(4);
    EXPECT_EQ(Joined(Matching("r:")), "r:begin@0 r:child@0 r:childdone@2");
}

}  // namespace

namespace {
// A system that adds another system the first time it runs, in the middle of the frame.
struct GrowingSystem : engine::System {
    int calls = 0;
    void BeforeUpdate(engine::World& w) override;
};
struct LateSystem : engine::System {
    int calls = 0;
    void Poll(engine::World&) override { ++calls; }
};
void GrowingSystem::BeforeUpdate(engine::World& w) {
    ++calls;
    for (int i = 0; i < 16; ++i)
        w.GetOrAddSystem<LateSystem>();
}

// LateSystem is added during BeforeUpdate of frame 1. Two calls after two frames mean that Poll
// comes later in the frame and already reached the new system in frame 1.
TEST(SystemsTest, ASystemAddedDuringAFrameJoinsWithoutDisturbingTheLoop) {
    World world;
    auto& grow = world.GetOrAddSystem<GrowingSystem>();
    world.Step(2);
    EXPECT_EQ(grow.calls, 2);
    ASSERT_NE(world.GetSystem<LateSystem>(), nullptr);
    EXPECT_EQ(world.GetSystem<LateSystem>()->calls, 2) << "joins in the frame it was added";
}

// Records "<name>:<phase>" for the two phases that carry more than one kind of system.
struct KindProbe : System {
    std::vector<std::string>* log = nullptr;
    std::string name;
    SystemKind kind = SystemKind::Other;
    SystemKind systemKind() const override { return kind; }
    void BeginFrame(World&) override { log->push_back(name + ":begin"); }
    void BeforeUpdate(World&) override { log->push_back(name + ":before"); }
};
// The world finds systems by type, so each N gives a separate type and with it a separate
// instance.
template <int N>
struct KindProbeN : KindProbe {};

// In BeginFrame, input and audio lead, then game, ui and other follow as created. In BeforeUpdate,
// input and ui lead and audio falls back among the rest. A kind can thus be listed for one phase
// and not for another.
TEST(SystemsTest, WithinAPhaseSystemsRunInTheTablesOrderWhateverTheirCreationOrder) {
    World world;
    std::vector<std::string> log;
    auto add = [&](auto& probe, const char* name, SystemKind kind) {
        probe.log = &log;
        probe.name = name;
        probe.kind = kind;
    };
    add(world.GetOrAddSystem<KindProbeN<0>>(), "game", SystemKind::Other);
    add(world.GetOrAddSystem<KindProbeN<1>>(), "audio", SystemKind::Audio);
    add(world.GetOrAddSystem<KindProbeN<2>>(), "ui", SystemKind::Ui);
    add(world.GetOrAddSystem<KindProbeN<3>>(), "input", SystemKind::Input);
    add(world.GetOrAddSystem<KindProbeN<4>>(), "other", SystemKind::Other);
    world.Step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"input:begin", "audio:begin", "game:begin", "ui:begin",
                                             "other:begin", "input:before", "ui:before", "game:before",
                                             "audio:before", "other:before"}))
        << "listed kinds first in the table's order, every other system after them in creation order";
}

struct Payload {
    int value = 7;
};

TEST(CallArgTest, PointerPayloadsReachConstAndMutableParameters) {
    Payload payload;
    // The any holds a Payload*, and std::any matches types exactly, so reading it as const
    // Payload* or as a reference takes a conversion in FromCallArg. The equal addresses show that
    // the payload is not copied.
    const CallArg arg = std::any(&payload);
    EXPECT_EQ(detail::FromCallArg<const Payload*>(arg), &payload);
    EXPECT_EQ(detail::FromCallArg<Payload*>(arg), &payload);
    EXPECT_EQ(detail::FromCallArg<const Payload&>(arg).value, 7);
    // An empty argument reads as null, 2.5 is truncated to 2, and a Vec2 becomes a Vec3 with z at
    // 0.
    EXPECT_EQ(detail::FromCallArg<Payload*>(CallArg{}), nullptr);
    EXPECT_EQ(detail::FromCallArg<int>(CallArg{2.5f}), 2);
    EXPECT_EQ(detail::FromCallArg<Vec3>(CallArg{Vec2(1, 2)}), Vec3(1, 2, 0));
}
}  // namespace
