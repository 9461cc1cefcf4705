// Pointer handlers bound in data through the event trigger component.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/input/EventTrigger.h"
#include "tests/input/InputTestSupport.h"

using namespace engine;

namespace {

// Stands in for a game component whose handlers level data binds by name.
class PinProbe : public Component {
  public:
    // One line per handler call in order of arrival, so comparing the whole list also catches
    // extra, missing or swapped calls.
    std::vector<std::string> calls;
    void OnPointerDown(PointerEventData* data) { Keep("down", data); }
    void OnDrag(PointerEventData* data) { Keep("drag", data); }
    void OnPointerUp(PointerEventData* data) { Keep("up", data); }
    void OnClick(PointerEventData* data) { Keep("click", data); }

  private:
    // Writes the pointer id and the world x of the press and of the current position, cut to whole
    // numbers. A null pointer gets a line of its own instead of being dereferenced.
    void Keep(const char* what, PointerEventData* data) {
        if (!data) {
            calls.push_back(std::string(what) + ":not a pointer event");
            return;
        }
        const Vec3& w = data->currentHit.worldPosition;
        const Vec3& p = data->pressHit.worldPosition;
        calls.push_back(std::string(what) + " id " + std::to_string(data->pointerId) + " press " +
                        std::to_string(static_cast<int>(p.x)) + " now " +
                        std::to_string(static_cast<int>(w.x)));
    }
};
// The JSON below finds the component and its handlers by these registered names, so renaming one
// means changing both places.
ENGINE_REGISTER_COMPONENT(PinProbe, "PinProbe");
ENGINE_REGISTER_METHOD(PinProbe, OnPointerDown);
ENGINE_REGISTER_METHOD(PinProbe, OnDrag);
ENGINE_REGISTER_METHOD(PinProbe, OnPointerUp);
ENGINE_REGISTER_METHOD(PinProbe, OnClick);

// Malformed JSON makes parse throw, which fails the test that called it.
TemplateData Inline(const char* json) {
    return TemplateData{"Inline", "inline.json", nlohmann::json::parse(json)};
}

TEST(EventTriggerTest, DataBindsPressDragReleaseAndClickToNamedMethods) {
    inputtest::Stage s;
    // The trigger names its own object as the target through the id "pin", so events travel from
    // the trigger to the probe beside it.
    const TemplateData pin = Inline(R"({"name": "Pin", "id": "pin", "components": [
        {"type": "PinProbe"},
        {"type": "EventTrigger",
         "press": [{"target": "pin", "component": "PinProbe", "method": "OnPointerDown"}],
         "drag": [{"target": "pin", "component": "PinProbe", "method": "OnDrag"}],
         "release": [{"target": "pin", "component": "PinProbe", "method": "OnPointerUp"}],
         "click": [{"target": "pin", "component": "PinProbe", "method": "OnClick"}]}]})");
    GameObject* o = s.world.Instantiate(pin);
    ASSERT_NE(o, nullptr);
    // Added by hand because the object comes from a template and not from Stage::Area, so the
    // rectangle is in world units: x from -40 to -10 and y from -10 to 10. Screen x 20, 35 and 15
    // become world -30, -15 and -35, all inside.
    s.hits.areas.push_back({{-40, -10, 30, 20}, o});
    auto* probe = o->GetComponent<PinProbe>();

    s.input.Press(0, {20, 50});
    s.world.Step(1);
    // 15 pixels from the press is far enough to drag, which is why the first gesture ends without
    // a click.
    s.input.Move(0, {35, 50});
    s.world.Step(1);
    s.input.Release(0);
    s.world.Step(1);
    // A tap queues press and release for the same step, and without movement it ends in a click.
    s.input.Tap(0, {15, 50});
    s.world.Step(1);
    EXPECT_EQ(probe->calls,
              (std::vector<std::string>{"down id 0 press -30 now -30", "drag id 0 press -30 now -15",
                                        "up id 0 press -30 now -15", "down id 0 press -35 now -35",
                                        "up id 0 press -35 now -35", "click id 0 press -35 now -35"}));

    // Invoked with something else, a handler sees no pointer event.
    probe->calls.clear();
    // An integer argument reaches the handler as a null event, which is what the probe's null
    // branch records.
    o->GetComponent<EventTrigger>()->click.Invoke(CallArg(3));
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"click:not a pointer event"}));
}

TEST(EventTriggerTest, OnlyBoundEventTypesCountAsHandled) {
    inputtest::Stage s;
    GameObject* parent = s.Area("Parent", {0, 0, 100, 100});
    parent->AddComponent<inputtest::Recorder>();
    GameObject* child = s.Area("Child", {40, 40, 20, 20}, &parent->transform());
    auto* trigger = child->AddComponent<EventTrigger>();
    int clicks = 0;
    trigger->click.AddListener([&](const CallArg&) { ++clicks; });

    s.input.Press(-1, {50, 50});
    s.world.Step(1);
    // 20 pixels from the press and off the child but still over the parent. The release position
    // counts as a move, so beginDrag and drag come before release, and the drag rules out a click.
    s.input.Release(-1, {70, 50});
    s.world.Step(1);
    EXPECT_EQ(inputtest::EventsJoined(),
              "Parent.press Parent.beginDrag Parent.drag Parent.release Parent.endDrag")
        << "the child's trigger binds only click, so press and drag go to the parent";
    EXPECT_EQ(clicks, 0);
}

}  // namespace
