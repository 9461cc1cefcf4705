#include "tests/game/framework/StandIns.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"

namespace leveltest {

ENGINE_REGISTER_COMPONENT(TestItem, "TestItem");
ENGINE_REGISTER_COMPONENT(TestCharacter, "TestCharacter");
ENGINE_REGISTER_COMPONENT(TestPin, "TestPin");
ENGINE_REGISTER_COMPONENT(TestRope, "TestRope");
ENGINE_REGISTER_COMPONENT(TestEmoji, "TestEmoji");
ENGINE_REGISTER_COMPONENT(TestSubChar, "TestSubChar");
ENGINE_REGISTER_COMPONENT(TestBooger, "TestBooger");

std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

std::vector<std::string> EventsOf(const std::string& label) {
    std::vector<std::string> out;
    // The colon keeps a label from matching a longer one that starts with it; from "B:fixed" the
    // result keeps "fixed".
    const std::string prefix = label + ":";
    for (const auto& e : Events())
        if (e.starts_with(prefix)) out.push_back(e.substr(prefix.size()));
    return out;
}

void Record(const std::string& label, const char* hook) {
    Events().push_back(label + ":" + hook);
}

void TestItem::UpdateGame(float dt) {
    // Recorded before the hook runs, so that whatever the hook causes comes later in the log.
    Record(label, "update");
    if (onUpdate) onUpdate(*this);
}

void TestItem::FixedUpdateGame(float dt) {
    Record(label, "fixed");
    if (onFixed) onFixed(*this);
}

void TestRope::BeginGame() {
    RopeItem::BeginGame();
    // A rope begun without a controller skips the registration.
    if (game) game->AddRopeItem(this);
}

engine::World::Options TestWorldOptions() {
    engine::World::Options o;
    o.assetsDir = BOLTFALL_TESTDATA_DIR "/game/framework";
    return o;
}

}  // namespace leveltest

namespace {
// Expected errors (such as the one about a missing pool) stay out of the test output; LogCapture
// still sees every line.
[[maybe_unused]] const bool kQuiet = (engine::Log::SetEcho(false), true);
}  // namespace
