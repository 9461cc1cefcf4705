#include <gtest/gtest.h>

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "src/core/Singleton.h"
#include "src/core/SingletonComponent.h"
#include "src/core/SingletonComponentAutoCreate.h"
#include "src/core/SingletonPersistent.h"
#include "src/core/SingletonPersistentAutoCreate.h"

using namespace Zandor::Utilities;

namespace {

// Records whether its own creation step ran after the base's and what the base decided.
class SceneManagerProbe : public SingletonComponent<SceneManagerProbe> {
  public:
    bool ownStepRan = false;
    bool sawDuplicate = false;
    void OnCreate() override {
        SingletonComponent::OnCreate();
        ownStepRan = true;
        sawDuplicate = IsDuplicate();
    }
};

class RunManagerProbe : public SingletonPersistent<RunManagerProbe> {};

// Scene-file stand-ins for a scene manager (SoundSystem) and a run-long one (Boot).
class SoundSystemProbe : public SingletonComponent<SoundSystemProbe> {};
class BootProbe : public SingletonPersistent<BootProbe> {};
class AutoRunProbe : public SingletonPersistentAutoCreate<AutoRunProbe> {};
class AutoSceneProbe : public SingletonComponentAutoCreate<AutoSceneProbe> {};

struct PlainService : Singleton<PlainService> {
    int created = ++Count();
    static int& Count() {
        static int n = 0;
        return n;
    }
};

}  // namespace

// Auto-created objects are named after the type as data files know it.
ENGINE_REGISTER_COMPONENT(AutoRunProbe, "GameApplication");
ENGINE_REGISTER_COMPONENT(SoundSystemProbe, "SoundSystemProbe");
ENGINE_REGISTER_COMPONENT(BootProbe, "BootProbe");

namespace {

class SingletonTest : public testing::Test {
  protected:
    void SetUp() override { engine::Log::SetEcho(false); }
    void TearDown() override { engine::Log::SetEcho(true); }

    template <class T>
    T* Spawn(const char* name, engine::Transform* parent = nullptr) {
        return world.CreateObject(name, parent)->AddComponent<T>();
    }
    engine::World world;
};

TEST_F(SingletonTest, SceneSingletonKeepsTheFirstAndDestroysTheNewcomersObject) {
    auto* first = Spawn<SceneManagerProbe>("First");
    engine::GameObject* extraChild = world.CreateObject("Child", &first->transform());
    auto* second = Spawn<SceneManagerProbe>("Second");
    engine::Ref<engine::GameObject> secondObject(&second->gameObject());

    EXPECT_EQ(SceneManagerProbe::Instance(), first);
    EXPECT_TRUE(first->ownStepRan);
    EXPECT_FALSE(first->sawDuplicate);
    // The derived creation step still runs for the duplicate, which knows it is going.
    EXPECT_TRUE(second->ownStepRan);
    EXPECT_TRUE(second->sawDuplicate);
    EXPECT_TRUE(secondObject);  // destruction takes effect at the end of the frame

    world.Step();
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(SceneManagerProbe::Instance(), first);
    EXPECT_NE(extraChild, nullptr);

    // Once the first is gone the slot reads empty and the next one created takes over.
    world.Destroy(&first->gameObject());
    world.Step();
    EXPECT_EQ(SceneManagerProbe::Instance(), nullptr);
    auto* third = Spawn<SceneManagerProbe>("Third");
    EXPECT_EQ(SceneManagerProbe::Instance(), third);
}

TEST_F(SingletonTest, PersistentSingletonBecomesAPersistentRootAndRejectsDuplicates) {
    engine::GameObject* holder = world.CreateObject("Holder");
    auto* manager = Spawn<RunManagerProbe>("Manager", &holder->transform());
    EXPECT_EQ(RunManagerProbe::Instance(), manager);
    EXPECT_EQ(manager->transform().parent(), nullptr);
    EXPECT_TRUE(manager->gameObject().IsPersistent());

    auto* duplicate = Spawn<RunManagerProbe>("Duplicate");
    engine::Ref<engine::GameObject> duplicateObject(&duplicate->gameObject());
    world.Step();
    EXPECT_FALSE(duplicateObject);
    EXPECT_EQ(RunManagerProbe::Instance(), manager);
}

TEST_F(SingletonTest, PersistentAutoCreateMakesANamedPersistentObjectSilently) {
    engine::LogCapture log;
    AutoRunProbe* created = AutoRunProbe::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->gameObject().name(), "GameApplication");
    EXPECT_TRUE(created->gameObject().IsPersistent());
    EXPECT_EQ(AutoRunProbe::Instance(), created);
    EXPECT_EQ(log.Text(), "");  // "Don't have GameApplication on Scene" is an information line

    // A later one destroys its own object and the first keeps serving.
    auto* late = Spawn<AutoRunProbe>("Late");
    engine::Ref<engine::GameObject> lateObject(&late->gameObject());
    world.Step();
    EXPECT_FALSE(lateObject);
    EXPECT_EQ(AutoRunProbe::Instance(), created);
}

TEST_F(SingletonTest, PersistentAutoCreateTakesTheFirstFoundAndReportsSeveral) {
    // Created while the slot is empty: neither is stored by its creation hook.
    auto* a = Spawn<AutoRunProbe>("A");
    auto* b = Spawn<AutoRunProbe>("B");
    engine::LogCapture log;
    AutoRunProbe* taken = AutoRunProbe::Instance();
    EXPECT_TRUE(taken == a || taken == b);
    EXPECT_TRUE(log.Contains("[Zandor]There is more than one GameApplication in the scene."));
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(taken->gameObject().IsPersistent());
    world.Step();
    EXPECT_TRUE(a->IsAlive());  // the search does not destroy the others
    EXPECT_TRUE(b->IsAlive());
}

TEST_F(SingletonTest, SceneAutoCreateIsNotPersistentAndClearsItsSlot) {
    AutoSceneProbe* first = AutoSceneProbe::Instance();
    ASSERT_NE(first, nullptr);
    // Unregistered types are named by their simple C++ name.
    EXPECT_EQ(first->gameObject().name(), "AutoSceneProbe");
    EXPECT_FALSE(first->gameObject().IsPersistent());

    engine::Ref<AutoSceneProbe> firstRef(first);
    world.Destroy(&first->gameObject());
    world.Step();
    EXPECT_FALSE(firstRef);
    AutoSceneProbe* second = AutoSceneProbe::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsAlive());
}

TEST(SingletonSceneTest, SecondSceneWithTheSameManagersKeepsTheFirstOnes) {
    engine::Log::SetEcho(false);
    engine::World::Options options;
    options.assetsDir = BOLTFALL_TESTDATA_DIR "/core";
    options.loadSettings = false;
    engine::World world(options);
    ASSERT_NE(world.scenes().LoadScene("Scenes/Menu.json"), nullptr);
    engine::Ref<SoundSystemProbe> sound(SoundSystemProbe::Instance());
    engine::Ref<BootProbe> boot(BootProbe::Instance());
    ASSERT_TRUE(sound && boot);
    EXPECT_TRUE(boot->gameObject().IsPersistent());

    // Additive: both newcomers go at the end of the frame; the first ones keep serving.
    ASSERT_NE(world.scenes().LoadScene("Scenes/Level.json", engine::LoadSceneMode::Additive), nullptr);
    world.Step();
    EXPECT_EQ(world.FindObjectsOfType<SoundSystemProbe>().size(), 1u);
    EXPECT_EQ(world.FindObjectsOfType<BootProbe>().size(), 1u);
    EXPECT_EQ(SoundSystemProbe::Instance(), sound.Get());
    EXPECT_EQ(BootProbe::Instance(), boot.Get());

    // Single: the menu's scene manager goes with its scene and the level's takes over; the
    // persistent one stays and the level's duplicate goes.
    ASSERT_NE(world.scenes().LoadScene("Scenes/Level.json"), nullptr);
    world.Step();
    EXPECT_FALSE(sound);
    ASSERT_NE(SoundSystemProbe::Instance(), nullptr);
    EXPECT_EQ(BootProbe::Instance(), boot.Get());
    EXPECT_EQ(world.FindObjectsOfType<BootProbe>().size(), 1u);
    engine::Log::SetEcho(true);
}

TEST(PlainSingletonTest, CreatedOnceOnFirstAccess) {
    EXPECT_FALSE(PlainService::Exists());
    PlainService& a = PlainService::Instance();
    PlainService& b = PlainService::Instance();
    EXPECT_EQ(&a, &b);
    EXPECT_TRUE(PlainService::Exists());
    EXPECT_EQ(PlainService::Count(), 1);
}

}  // namespace
