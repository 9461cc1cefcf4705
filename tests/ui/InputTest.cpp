/*
 * Drives buttons, canvas groups, scroll areas and text fields with scripted input and checks how
 * they respond. The fixtures build on UiInput, which places widgets in canvas units, converts
 * points to pixels with Px and counts button clicks in one shared counter. Pointer input takes
 * effect in the world step after it, so the tests queue a press, move or release, step, and then
 * check. Typed text and keys go straight to the focused field and can be checked without a step.
 * Canvas y grows upwards, which gives the scrolling numbers their signs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/FieldIO.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextLabel.h"
#include "tests/ui/UiFixture.h"

namespace engine::test {

// A world object behind the UI that counts the clicks reaching it.
class WorldClicks : public Component, public PointerClickHandler {
  public:
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

// Stands in for 2D physics: every point hits the one world object.
class WorldBelow : public System {
  public:
    Ref<GameObject> object;
    // Ignores the point and the mask, so a click the UI lets through lands on this object wherever
    // it falls.
    GameObject* HitTestPoint(const Vec2&, std::uint32_t) override { return object.Get(); }
};

// A method that data-bound callbacks can call.
class UiTestClickTarget : public Component {
  public:
    int hits = 0;
    int lastValue = 0;
    void Hit() { ++hits; }
    void HitWith(int v) {
        ++hits;
        lastValue = v;
    }
};
// The names registered here are the ones the JSON in OnClickBoundInDataCallsTheTargetMethod refers
// to; renaming one means changing that text too.
ENGINE_REGISTER_COMPONENT(UiTestClickTarget, "UiTestClickTarget");
ENGINE_REGISTER_METHOD(UiTestClickTarget, Hit);
ENGINE_REGISTER_METHOD(UiTestClickTarget, HitWith);

namespace {

class UiInput : public UiFixture {
  protected:
    // Makes a 300 x 120 button around centre whose clicks go to the fixture's counter. Several
    // buttons in one test would share that count. With a parent, centre is measured from the
    // parent's bottom-left corner.
    Button* MakeButton(const char* name, Vec2 centre, GameObject* parent = nullptr) {
        GameObject* o = Box(name, centre, {300, 120}, parent);
        auto* b = o->AddComponent<Button>();
        b->onClick.AddListener([this](const CallArg&) { ++clicks; });
        return b;
    }
    // Press and release arrive in the same step, so this suits plain clicks; tests that look at
    // the pressed state or drag use Press and Release themselves.
    void Tap(Vec2 canvas) {
        input().Tap(-1, Px(canvas));
        world_.Step();
    }
    int clicks = 0;
};

// ---- buttons -------------------------------------------------------------------------------

TEST_F(UiInput, ButtonClicksThroughThePointerSystemAndShowsItsPressedLook) {
    Button* b = MakeButton("Play", {540, 960});
    auto* g = b->GetComponent<UiShape>();
    input().Press(-1, Px({540, 960}));
    world_.Step();
    EXPECT_TRUE(b->isPressed());
    EXPECT_EQ(g->stateTint, b->pressedColor);
    // The click belongs to the release, so a press alone must not count.
    EXPECT_EQ(clicks, 0);
    input().Release(-1, Px({600, 980}));  // still over the button
    world_.Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(g->stateTint, b->normalColor);
}

TEST_F(UiInput, PressOnTheButtonAndReleaseElsewhereIsNoClick) {
    MakeButton("Play", {540, 960});
    input().Press(-1, Px({540, 960}));
    world_.Step();
    // The release is 660 units below the centre of a button that reaches only 60 down.
    input().Release(-1, Px({540, 300}));
    world_.Step();
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiInput, ClickOnAChildWidgetReachesTheButton) {
    Button* b = MakeButton("Play", {540, 960});
    // (150, 60) is the middle of the 300 x 120 parent, so the icon covers the point tapped below
    // and is hit before the button.
    Box("Icon", {150, 60}, {60, 60}, &b->gameObject());
    Tap({540, 960});  // over the icon, which handles nothing itself
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiInput, NonInteractableButtonShowsDisabledAndIgnoresClicks) {
    Button* b = MakeButton("Locked", {540, 960});
    b->interactable = false;
    Tap({540, 960});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(b->GetComponent<UiShape>()->stateTint, b->disabledColor);
    // Turning the flag back on must be enough; the button keeps no memory of the tap it ignored.
    b->interactable = true;
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST(UiButtonData, OnClickBoundInDataCallsTheTargetMethod) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("boltfall_ui_button_" + std::to_string(::getpid()));
    // An output stream creates the file but not its folders, so they must exist first.
    std::filesystem::create_directories(dir / "UI");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before Instantiate reads it.
    std::ofstream(dir / "UI" / "Menu.json") << R"({"name": "Menu", "components": [{"type": "Canvas"}],
        "children": [
          {"name": "Receiver", "id": "receiver", "components": [{"type": "UiTestClickTarget"}]},
          {"name": "Play", "components": [
            {"type": "RectTransform", "sizeDelta": [300, 120]},
            {"type": "UiShape"},
            {"type": "Button", "onClick": [
              {"target": "receiver", "component": "UiTestClickTarget", "method": "Hit"},
              {"target": "receiver", "component": "UiTestClickTarget", "method": "HitWith", "value": 7}]}]}]})";
    Log::SetEcho(false);
    // The world takes the temporary folder as its root, which is how "UI/Menu" finds UI/Menu.json
    // there.
    World world(World::Options{dir.string(), 1, false});
    world.GetOrAddSystem<RenderSystem>().SetResolution(540, 960);
    auto& input = world.GetOrAddSystem<InputSystem>();
    GameObject* menu = world.Instantiate("UI/Menu");
    ASSERT_NE(menu, nullptr);
    input.Tap(-1, {270, 480});  // the screen's middle, where the centred button is
    world.Step();
    auto* target = menu->Find("Receiver")->GetComponent<UiTestClickTarget>();
    // One click runs both bound calls: Hit adds one, and HitWith adds another and stores the 7
    // from the data.
    EXPECT_EQ(target->hits, 2);
    EXPECT_EQ(target->lastValue, 7);
    std::filesystem::remove_all(dir);
}

// ---- canvas groups and the world below -----------------------------------------------------

struct GroupCase {
    float alpha;
    bool interactable;
    bool blocksRaycasts;
    int buttonClicks;
    int worldClicks;
};

class GroupRules : public UiInput, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupRules, GroupDecidesWhetherTheButtonOrTheWorldGetsTheClick) {
    const GroupCase& c = GetParam();
    GameObject* worldObject = world_.CreateObject("Pin");
    auto* worldClicks = worldObject->AddComponent<WorldClicks>();
    world_.GetOrAddSystem<WorldBelow>().object = worldObject;
    // Anchors from (0, 0) to (1, 1) with no extra size stretch the view over the whole canvas, so
    // the group surrounds the button without having a shape of its own to hit.
    GameObject* view = Node("View", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* group = view->AddComponent<CanvasGroup>();
    group->alpha = c.alpha;
    group->interactable = c.interactable;
    group->blocksRaycasts = c.blocksRaycasts;
    MakeButton("Button", {540, 960}, view);
    Tap({540, 960});
    EXPECT_EQ(clicks, c.buttonClicks);
    EXPECT_EQ(worldClicks->clicks, c.worldClicks);
    // Even a blocking group lets this through, since it blocks only where one of its widgets is
    // hit. The count therefore goes up by exactly one.
    Tap({540, 200});  // beside the button: the world in every case
    EXPECT_EQ(worldClicks->clicks, c.worldClicks + 1);
}

// An alpha of 0 lets clicks through like blocksRaycasts = false does, while 0.02 still counts as
// present. Switching off interactable is different: the click is swallowed and neither side gets
// it.
INSTANTIATE_TEST_SUITE_P(Cases, GroupRules,
                         ::testing::Values(GroupCase{1, true, true, 1, 0},
                                           GroupCase{0, true, true, 0, 1},  // faded out: passes through
                                           GroupCase{0.02f, true, true, 1, 0},
                                           GroupCase{1, false, true, 0, 0},  // blocks, does nothing
                                           GroupCase{1, true, false, 0, 1}));

TEST_F(UiInput, NestedGroupAtZeroAlphaBlocksClicksBelowAVisibleParent) {
    GameObject* outer = Node("Outer", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    outer->AddComponent<CanvasGroup>()->alpha = 1;
    GameObject* inner = Node("Inner", outer, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* group = inner->AddComponent<CanvasGroup>();
    group->alpha = 0;
    MakeButton("Button", {540, 960}, inner);
    Tap({540, 960});
    EXPECT_EQ(clicks, 0);
    // Only the inner alpha changes between the two taps, so the first one was stopped by the inner
    // group and not by the setup.
    group->alpha = 1;
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

// ---- scroll areas --------------------------------------------------------------------------

class Scrolling : public UiInput {
  protected:
    // A 400 x 300 viewport at the canvas centre with content of the given height at its top.
    ScrollRect* MakeScroll(float contentHeight) {
        // Covers x 340 to 740 and y 810 to 1110 on the canvas; the drag and tap points below are
        // chosen against these edges.
        GameObject* viewport = Box("Viewport", {540, 960}, {400, 300});
        viewport->AddComponent<RectMask>();
        // Anchor and pivot are at the top edge, so an anchored y of 0 shows the top of the
        // content, and a positive y moves it up to reveal what is further down.
        GameObject* content =
            Node("Content", viewport, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, contentHeight});
        auto* s = viewport->AddComponent<ScrollRect>();
        s->content = content->GetComponent<RectTransform>();
        return s;
    }
    float Y(ScrollRect* s) { return s->content->anchoredPosition.y; }
    // Moves in equal parts with a world step after each, ending exactly on the target: 100 units
    // in 4 steps are 25 per frame. The pointer stays down, so callers that need a release must
    // send it and step.
    void Drag(Vec2 from, Vec2 to, int steps) {
        input().Press(-1, Px(from));
        world_.Step();
        for (int i = 1; i <= steps; ++i) {
            input().Move(-1, Px(from + (to - from) * (static_cast<float>(i) / steps)));
            world_.Step();
        }
    }
};

// The position to set, the normalized position read back, and the content's y that goes with it.
struct PositionCase {
    float set;
    float normalized;
    float contentY;
};
class ScrollPosition : public Scrolling, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(ScrollPosition, NormalizedPositionIsClamped) {
    ScrollRect* s = MakeScroll(1000);
    s->SetNormalizedPosition(GetParam().set);
    EXPECT_NEAR(s->normalizedPosition(), GetParam().normalized, 1e-4f);
    EXPECT_NEAR(Y(s), GetParam().contentY, 1e-3f);
}

// Content of 1000 in a viewport of 300 leaves a range of 700, with 1 at the top and 0 at the
// bottom. So 0.5 gives y = (1 - 0.5) * 700 = 350, while -1 and 2 are clamped to the ends.
INSTANTIATE_TEST_SUITE_P(Values, ScrollPosition,
                         ::testing::Values(PositionCase{1, 1, 0}, PositionCase{0, 0, 700},
                                           PositionCase{0.5f, 0.5f, 350}, PositionCase{-1, 0, 700},
                                           PositionCase{2, 1, 0}));

TEST_F(Scrolling, DraggingMovesTheContentAndStopsAtTheEnds) {
    ScrollRect* s = MakeScroll(1000);
    // Without inertia the content moves only with the pointer, so its position can be checked
    // exactly.
    s->inertia = false;
    Drag({540, 900}, {540, 1000}, 4);  // 100 canvas units up: the content follows
    EXPECT_NEAR(Y(s), 100, 1e-3f);
    EXPECT_TRUE(s->isDragging());
    Drag({540, 1000}, {540, 2000}, 4);  // far past the bottom end (a new press continues)
    // The content was at 100 and the pointer travels 1000 further, but the range ends at 1000 -
    // 300 = 700.
    EXPECT_NEAR(Y(s), 700, 1e-3f);
    EXPECT_NEAR(s->normalizedPosition(), 0, 1e-4f);
    input().Release(-1);
    world_.Step();
    Drag({540, 1000}, {540, -1000}, 4);  // and back past the top
    EXPECT_NEAR(Y(s), 0, 1e-3f);
    EXPECT_NEAR(s->normalizedPosition(), 1, 1e-4f);
}

TEST_F(Scrolling, InertiaCarriesOnAfterReleaseAndStopsAtTheEnd) {
    ScrollRect* s = MakeScroll(3000);
    Drag({540, 880}, {540, 1040}, 8);  // 20 units a frame
    const float atRelease = Y(s);
    input().Release(-1);
    world_.Step();
    world_.Step();
    EXPECT_GT(Y(s), atRelease);
    EXPECT_GT(s->velocity.y, 0);
    // Enough frames for the motion to die down or reach the end. The limit is 3000 - 300 = 2700,
    // and the speed must be exactly 0, not just small.
    world_.Step(600);
    EXPECT_LE(Y(s), 2700 + 1e-3f);
    EXPECT_EQ(s->velocity.y, 0);
    // A fling against the end stops at once.
    s->SetNormalizedPosition(0);
    s->velocity = {0, 1000};
    world_.Step();
    EXPECT_NEAR(Y(s), 2700, 1e-3f);
    EXPECT_EQ(s->velocity.y, 0);
}

TEST_F(Scrolling, ShortContentStaysAtTheTop) {
    ScrollRect* s = MakeScroll(200);
    s->content->anchoredPosition.y = 50;  // misplaced by code: put back on the next frame
    world_.Step();
    EXPECT_NEAR(Y(s), 0, 1e-3f);
    Drag({540, 900}, {540, 1100}, 4);
    EXPECT_NEAR(Y(s), 0, 1e-3f);
    // 200 - 300 would be negative, so the range is held at 0. The normalized position then has no
    // range to divide by and reads as the top, 1.
    EXPECT_EQ(s->scrollRange(), 0);
    EXPECT_EQ(s->normalizedPosition(), 1);
}

TEST_F(Scrolling, DraggingOverAButtonInTheContentScrollsWithoutClicking) {
    ScrollRect* s = MakeScroll(1000);
    s->inertia = false;
    // The button's centre is 100 units below the content's top, at the viewport's middle x.
    MakeButton("Row", {0, 0}, &s->content->gameObject());
    auto* rt = s->content->gameObject().transform().GetChild(0)->gameObject().GetComponent<RectTransform>();
    // MakeButton anchors to the parent's bottom-left corner; moving the anchor to the top centre
    // lets the offset below count down from the top of the content.
    rt->anchorMin = rt->anchorMax = {0.5f, 1};
    rt->anchoredPosition = {0, -100};
    // Starts on the button's centre, 1110 - 100 = 1010. The button follows the pointer up by 100,
    // so the release is still over it, and only the drag keeps it from being a click.
    Drag({540, 1010}, {540, 1110}, 4);
    input().Release(-1);
    world_.Step();
    EXPECT_NEAR(Y(s), 100, 1e-3f);
    EXPECT_EQ(clicks, 0);
    Tap({540, 1010 + 100});  // the row moved up with the content: a tap there clicks it
    EXPECT_EQ(clicks, 1);
}

TEST_F(Scrolling, ClippedContentIsNotHitOutsideTheViewport) {
    ScrollRect* s = MakeScroll(1000);
    MakeButton("Row", {0, 0}, &s->content->gameObject());
    auto* rt = s->content->gameObject().transform().GetChild(0)->gameObject().GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 1};
    rt->anchoredPosition = {0, -400};  // below the viewport's bottom (which is 300 tall)
    // The content's top is at 960 + 150 = 1110, so the button's centre is at 710 and its upper
    // edge at 770, below the viewport's bottom at 810. The tap hits the button's rectangle, but
    // the mask cuts it off.
    Tap({540, 960 + 150 - 400});
    EXPECT_EQ(clicks, 0);
}

// ---- input fields --------------------------------------------------------------------------

class Typing : public UiInput {
  protected:
    Typing() {
        GameObject* o = Box("Name", {540, 960}, {600, 120});
        field = o->AddComponent<InputField>();
        GameObject* textObj = Node("Text", o, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        field->textComponent = textObj->AddComponent<TextLabel>();
        GameObject* ph = Node("Placeholder", o, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        field->placeholder = ph->AddComponent<TextLabel>();
        // The listeners capture this, which is why the destructor has to remove them. The
        // submitted text arrives as a std::string inside the argument; std::get would throw on any
        // other type.
        field->onSubmit.AddListener(
            [this](const CallArg& a) { submitted.push_back(std::get<std::string>(a)); });
        field->onEndEdit.AddListener([this](const CallArg&) { ++endEdits; });
        // Records each switch of text input on or off in order, so a missing or repeated
        // notification shows up in the comparison.
        ui().onTextInputChanged = [this](bool on) { textInput.push_back(on); };
    }
    // The world outlives this fixture's members, and a focused field ends its editing when the
    // world takes it down: the listeners must not reach members that are gone.
    ~Typing() override {
        ui().onTextInputChanged = nullptr;
        field->onSubmit.RemoveAllListeners();
        field->onEndEdit.RemoveAllListeners();
    }
    // What the label displays, which during editing includes the caret and so differs from
    // field->text.
    std::string Shown() const { return field->textComponent->text; }
    bool PlaceholderShown() const { return field->placeholder->gameObject().activeSelf(); }

    InputField* field = nullptr;
    std::vector<std::string> submitted;
    std::vector<bool> textInput;
    int endEdits = 0;
};

TEST_F(Typing, ClickFocusesThenTypingBackspaceAndSubmit) {
    // The placeholder is checked after a first step, which gives the field a frame to update it.
    world_.Step();
    EXPECT_TRUE(PlaceholderShown());
    ui().TypeText("ignored");  // nothing has focus yet
    EXPECT_EQ(field->text, "");
    Tap({540, 960});
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(textInput, std::vector<bool>{true});
    ui().TypeText("Zoë");
    ui().TypeText("a\nb\tc");  // a single line: control characters never enter
    EXPECT_EQ(field->text, "Zoëabc");
    // The caret is added to the label only; field->text, the value that gets submitted, must never
    // contain it.
    EXPECT_EQ(Shown(), "Zoëabc|");
    EXPECT_FALSE(PlaceholderShown());
    // The four presses take away c, b, a and ë, leaving "Zo". In UTF-8 ë is two bytes, so removing
    // single bytes would leave half a character behind.
    for (int i = 0; i < 4; ++i)
        ui().PressKey(UiKey::Backspace);
    EXPECT_EQ(field->text, "Zo");  // "ë" goes as one character, not byte by byte
    // Return submits, drops the focus and ends the editing in one go, so the checks below need no
    // step, and typing afterwards changes nothing.
    ui().PressKey(UiKey::Return);
    EXPECT_EQ(submitted, std::vector<std::string>{"Zo"});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(Shown(), "Zo");
    EXPECT_EQ(endEdits, 1);
    EXPECT_EQ(textInput, (std::vector<bool>{true, false}));
    ui().TypeText("x");
    EXPECT_EQ(field->text, "Zo");
}

TEST_F(Typing, CharacterLimitCountsCharacters) {
    field->characterLimit = 4;
    Tap({540, 960});
    // Five characters of three bytes each: the limit of 4 keeps 12 bytes, so it cannot be a byte
    // count.
    ui().TypeText("日本語です");
    EXPECT_EQ(field->text, "日本語で");
    // Text set from code is held to the same limit as typed text.
    field->SetText("abcdefg\n");
    EXPECT_EQ(field->text, "abcd");
}

TEST_F(Typing, PressElsewhereEndsEditingWithoutSubmitting) {
    Tap({540, 960});
    ui().TypeText("Ann");
    Tap({540, 200});
    EXPECT_FALSE(field->isFocused());
    // Losing the focus ends the editing and keeps the text but must not count as a submit, so code
    // that needs a confirmed value should listen to onSubmit.
    EXPECT_EQ(endEdits, 1);
    EXPECT_TRUE(submitted.empty());
    EXPECT_EQ(field->text, "Ann");
}

TEST_F(Typing, NonInteractableFieldTakesNoFocus) {
    // The group sits on the field's own object, so a group applies to its own object as well as to
    // the children below it.
    field->gameObject().AddComponent<CanvasGroup>()->interactable = false;
    Tap({540, 960});
    EXPECT_FALSE(field->isFocused());
}

}  // namespace
}  // namespace engine::test
