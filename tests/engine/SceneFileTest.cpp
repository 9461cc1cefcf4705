// Scene and template files: values, references, template instances and every kind of fault.
#include <gtest/gtest.h>

#include "engine/core/JsonInput.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/Probe.h"

using namespace engine;
using enginetest::Probe;

namespace {

// Passes true so that probes on inactive objects are searched too, which the lookup of "hidden"
// depends on. The first match wins. Null means no probe has the label, so callers assert before
// using the result.
Probe* ProbeOf(World& w, const std::string& label) {
    for (Probe* p : w.FindObjectsOfType<Probe>(true))
        if (p->label == label) return p;
    return nullptr;
}

// Compares the loaded LevelA with the values its file is expected to give, from plain fields to
// references, placement and a template instance. Pointers are asserted first because the later
// checks dereference them.
TEST(SceneFileTest, FieldsReferencesAndTemplatesAreRead) {
    World world(enginetest::TestWorldOptions());
    Scene* scene = world.scenes().LoadScene("LevelA");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->buildIndex(), 1);
    Probe* left = ProbeOf(world, "left");
    Probe* right = ProbeOf(world, "right");
    ASSERT_TRUE(left && right);
    // References are resolved to live objects: other holds the game object, peer the Probe
    // component on it. left and right refer to each other, so whichever is read first points to an
    // object that comes later.
    EXPECT_EQ(left->other.Get(), &right->gameObject());
    EXPECT_EQ(left->peer.Get(), right);
    EXPECT_EQ(right->peer.Get(), left) << "an object id picks its component of the field's type";
    EXPECT_EQ(left->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(left->offset.y, 0.25f);
    // Colour channels are stored as fractions of 255, so a channel of 128 becomes about 0.502.
    EXPECT_FLOAT_EQ(left->tint.g, 128 / 255.f);
    EXPECT_EQ(left->gameObject().layer(), 8);
    EXPECT_NEAR(right->transform().position().x, 1, 1e-5) << "children are placed in their parent's space";
    EXPECT_NEAR(right->transform().eulerAngles().z, 90, 1e-3);
    EXPECT_FLOAT_EQ(right->transform().localScale().z, 1);

    Probe* thing = ProbeOf(world, "thing");
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->value, 9) << "the instance overrides the template's field";
    EXPECT_NEAR(thing->transform().position().x, 5, 1e-5);
    EXPECT_NEAR(thing->transform().position().y, 0, 1e-5);
    ASSERT_TRUE(thing->other);
    EXPECT_EQ(thing->other->name(), "Arm") << "template ids resolve inside the template";

    Probe* hidden = ProbeOf(world, "hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->WasCreated()) << "an inactive object gets no creation hook";
}

// Finds the last create or enable entry and the first start entry in the log. The former must come
// earlier, so a start hook can rely on the scene's active objects having been created. The log is
// cleared first because tests in the same process share it.
TEST(SceneFileTest, ActivationRunsEveryCreationBeforeAnyStart) {
    Probe::Log().clear();
    World world(enginetest::TestWorldOptions());
    world.scenes().LoadScene("LevelA");
    world.Step(1);
    const auto& log = Probe::Log();
    std::size_t lastCreate = 0, firstStart = log.size();
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (log[i].find(":create@") != std::string::npos || log[i].find(":enable@") != std::string::npos)
            lastCreate = i;
        if (log[i].find(":start@") != std::string::npos) firstStart = std::min(firstStart, i);
    }
    EXPECT_LT(lastCreate, firstStart);
}

// By default the template's placement is taken as local to the parent: 10 from the parent plus 0
// from the template gives x = 10. With the third argument true the world position is kept, so x
// stays 0 under the same parent.
TEST(SceneFileTest, TemplateInstantiationUnderAParent) {
    World world(enginetest::TestWorldOptions());
    GameObject* parent = world.CreateObject("Parent");
    parent->transform().SetPosition({10, 0, 0});
    GameObject* a = world.Instantiate("Templates/Thing", &parent->transform());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transform().parent(), &parent->transform());
    EXPECT_NEAR(a->transform().position().x, 10, 1e-5);
    EXPECT_TRUE(a->GetComponent<Probe>()->WasCreated()) << "hooks run before Instantiate returns";
    GameObject* b =
        world.Instantiate(*world.assets().LoadTemplate("Templates/Thing"), &parent->transform(), true);
    EXPECT_NEAR(b->transform().position().x, 0, 1e-5) << "world placement kept";
}

struct FaultCase {
    const char* name;
    // A std::string, not a pointer, because the deep nesting case assembles its text at run time.
    std::string doc;
    const char* fragment;  // expected in the error
};

class MalformedSceneTest : public ::testing::TestWithParam<FaultCase> {};

// A fault may show up while parsing or while building. ParseJsonText hands its message back
// through error and the test logs it, while BuildScene is expected to log its own. Either way
// exactly one error must result, naming the file and containing the case's fragment.
TEST_P(MalformedSceneTest, GivesOneClearErrorAndCreatesNothing) {
    const auto& c = GetParam();
    World world(enginetest::TestWorldOptions());
    Scene& scene = world.scenes().CreateScene("Bad");
    LogCapture log;
    Log::SetEcho(false);
    std::string error;
    auto doc = ParseJsonText(c.doc, "bad.json", &error);
    bool ok = false;
    if (doc)
        ok = SceneFile::BuildScene(world, scene, *doc, "bad.json");
    else
        Log::Error(error);
    Log::SetEcho(true);
    EXPECT_FALSE(ok);
    EXPECT_EQ(log.Errors(), 1) << log.Text();
    EXPECT_TRUE(log.Contains("bad.json")) << log.Text();
    EXPECT_TRUE(log.Contains(c.fragment)) << log.Text();
    // A failed build must leave nothing half made. The step afterwards gives pending work a chance
    // to run before probes are looked for, inactive ones included.
    EXPECT_EQ(scene.rootCount(), 0u);
    world.Step(1);
    EXPECT_TRUE(world.FindObjectsOfType<Probe>(true).empty());
}

// Fragments are matched as substrings, and many include the object path or field, so the message
// has to say where the fault is. Number cases fail at different stages: 1e309 exceeds a double
// (about 1.8e308) and is refused by the parser; 1e300 and 1e39 fit a double but not a float (about
// 3.4e38); 1e20 and 18446744073709551615, which is 2^64 - 1, do not fit the int field. In a mask
// list, 32 is one past the last layer, 31.
INSTANTIATE_TEST_SUITE_P(
    Faults, MalformedSceneTest,
    ::testing::Values(
        FaultCase{"NotAnObject", R"([1, 2])", "a scene file is an object"},
        FaultCase{"UnknownTopKey", R"({"objects": [], "extra": 1})", "unknown key 'extra'"},
        FaultCase{"UnknownComponent", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                  "/A: components[0]: unknown component type 'Nope'"},
        FaultCase{"UnknownField",
                  R"({"objects": [{"name": "A", "components": [{"type": "Probe", "colour": 1}]}]})",
                  "/A: Probe: unknown field 'colour'"},
        FaultCase{"WrongType",
                  R"({"objects": [{"name": "A", "components": [{"type": "Probe", "value": "x"}]}]})",
                  "/A: Probe.value: expected an integer"},
        FaultCase{"WrongTypeInList",
                  R"({"objects": [{"name": "A", "components": [{"type": "Probe", "numbers": [1, true]}]}]})",
                  "Probe.numbers[1]: expected an integer"},
        FaultCase{"DanglingReference",
                  R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": "ghost"}]}]})",
                  "Probe.other: no object 'ghost'"},
        FaultCase{"DuplicateId", R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})",
                  "duplicate object id 'x'"},
        FaultCase{"UnknownLayer", R"({"objects": [{"name": "A", "layer": "Lava"}]})", "unknown layer 'Lava'"},
        FaultCase{
            "BadVector",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "offset": [1, 2, 3, 4]}]}]})",
            "Probe.offset: expected 2 to 3 numbers"},
        FaultCase{"BadColour",
                  R"({"objects": [{"name": "A", "components": [{"type": "Probe", "tint": "#12"}]}]})",
                  "Probe.tint"},
        FaultCase{"MissingTemplate", R"({"objects": [{"name": "A", "template": "Templates/Missing"}]})",
                  "template 'Templates/Missing'"},
        FaultCase{"TemplateOutsideAssets", R"({"objects": [{"name": "A", "template": "../../etc/passwd"}]})",
                  "leaves the assets folder"},
        FaultCase{"ChildrenNotArray", R"({"objects": [{"name": "A", "children": {}}]})",
                  "\"children\" must be"},
        FaultCase{"BadObjectKey", R"({"objects": [{"name": "A", "positon": [1, 2]}]})",
                  "unknown key 'positon'"},
        // Numbers beyond what the field can hold: refused, never converted (undefined behaviour).
        FaultCase{"NumberBeyondADouble", R"({"objects": [{"name": "A", "position": [1e309, 0]}]})",
                  "bad.json: bad JSON"},
        FaultCase{"NegativeNumberBeyondADouble",
                  R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": -1e309}]}]})",
                  "bad.json: bad JSON"},
        FaultCase{"WholeFloatBeyondAnInt",
                  R"({"objects": [{"name": "A", "components": [{"type": "Probe", "value": 1e20}]}]})",
                  "Probe.value: number out of range"},
        FaultCase{
            "LargestUnsignedIntoAnInt",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "value": 18446744073709551615}]}]})",
            "Probe.value: number out of range"},
        FaultCase{"FractionIntoAnInt",
                  R"({"objects": [{"name": "A", "components": [{"type": "Probe", "numbers": [2.5]}]}]})",
                  "Probe.numbers[0]: expected an integer"},
        FaultCase{"LayerBeyondAnInt", R"({"objects": [{"name": "A", "layer": 1e10}]})",
                  "layer: number out of range"},
        FaultCase{"DoubleBeyondAFloat",
                  R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": 1e300}]}]})",
                  "Probe.speed: number out of range"},
        FaultCase{"ScaleBeyondAFloat", R"({"objects": [{"name": "A", "scale": 1e39}]})",
                  "scale: number out of range"},
        FaultCase{"RotationBeyondAFloat", R"({"objects": [{"name": "A", "rotation": -1e39}]})",
                  "rotation: number out of range"},
        FaultCase{
            "UnknownLayerInAMask",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "mask": ["Default", "Lava"]}]}]})",
            "Probe.mask: unknown layer 'Lava'"},
        FaultCase{"LayerNumberBeyondAMask",
                  R"({"objects": [{"name": "A", "components": [{"type": "Probe", "mask": [32]}]}]})",
                  "Probe.mask: layer must be 0 to 31"},
        FaultCase{"MaskOfOneName",
                  R"({"objects": [{"name": "A", "components": [{"type": "Probe", "mask": "Default"}]}]})",
                  "Probe.mask: expected an integer"},
        FaultCase{"MaskBeyondItsBits",
                  R"({"objects": [{"name": "A", "components": [{"type": "Probe", "mask": 1e10}]}]})",
                  "Probe.mask: number out of range"},
        FaultCase{"NestedTooDeeply",
                  R"({"objects": [)" + std::string(300, '[') + std::string(300, ']') + "]}",
                  "nested deeper than"}),
    [](const auto& tc) { return std::string(tc.param.name); });

// Checks both ways to write a mask. A number is taken as the bits themselves: 33024 is 32768 +
// 256, bits 15 and 8. In a list each name or number is a layer whose bit is set, so Default (0),
// Character (8) and 4 give 1 + 256 + 16 = 273. An empty list sets no bits.
TEST(SceneFileTest, LayerMasksAreNumbersOrListsOfLayerNamesAndNumbers) {
    struct Case {
        const char* mask;
        std::uint32_t bits;
    };
    const Case cases[] = {{"33024", 33024u},
                          {R"(["Default", "Character", 4])", 1u | 1u << 8 | 1u << 4},
                          {"[]", 0u},
                          {R"(["Pin"])", 1u << 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        // A new world for each case keeps the probe count at one, which is asserted below before
        // front() is called.
        World world(enginetest::TestWorldOptions());
        Scene& scene = world.scenes().CreateScene("Masks");
        // The mask text goes in without quotes around it, so it is parsed as a JSON number or list
        // and not as a string.
        const auto doc = nlohmann::json::parse(
            std::string(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "mask": )") + c.mask +
            "}]}]}");
        ASSERT_TRUE(SceneFile::BuildScene(world, scene, doc, "masks.json"));
        ASSERT_EQ(world.FindObjectsOfType<Probe>(true).size(), 1u);
        EXPECT_EQ(world.FindObjectsOfType<Probe>(true).front()->mask.bits, c.bits);
    }
}

// Two different failures, a file that does not parse and a name that leads to no scene, must each
// return null and log one error. Neither may leave an empty scene behind, hence the count of 0.
TEST(SceneFileTest, BadJsonFileFailsTheLoadWithoutCrashing) {
    World world(enginetest::TestWorldOptions());
    LogCapture log;
    Log::SetEcho(false);
    EXPECT_EQ(world.scenes().LoadScene("Scenes/Broken"), nullptr);
    EXPECT_EQ(world.scenes().LoadScene("NoSuchScene"), nullptr);
    Log::SetEcho(true);
    EXPECT_EQ(log.Errors(), 2);
    EXPECT_TRUE(log.Contains("Broken.json: bad JSON"));
    EXPECT_EQ(world.scenes().sceneCount(), 0);
}

// Instantiation has to stop at a depth limit, log an error and return null, not recurse until the
// stack runs out. The template is built in memory, so the chain needs no test file.
TEST(SceneFileTest, SelfNestingTemplateIsRefused) {
    World world(enginetest::TestWorldOptions());
    auto tmpl = std::make_shared<TemplateData>();
    tmpl->path = "Loop";
    tmpl->file = "loop.json";
    tmpl->root = nlohmann::json::parse(R"({"name": "L", "template": "Templates/Thing"})");
    // A deep chain of children stands in for a template that contains itself.
    nlohmann::json deep = {{"name", "leaf"}};
    // Works from the inside out: each pass wraps the chain in one more parent, so 100 passes put
    // the leaf under 100 ancestors, enough to exceed the limit.
    for (int i = 0; i < 100; ++i)
        deep = {{"name", "n"}, {"children", nlohmann::json::array({deep})}};
    tmpl->root = deep;
    LogCapture log;
    Log::SetEcho(false);
    EXPECT_EQ(world.Instantiate(*tmpl), nullptr);
    Log::SetEcho(true);
    EXPECT_TRUE(log.Contains("nest deeper"));
}

}  // namespace
