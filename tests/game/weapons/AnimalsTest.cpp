// Animals hunting in small levels: an animal chases and bites only roles below its own.
#include <gtest/gtest.h>

#include <set>

#include "engine/render/FacingViews.h"
#include "src/game/characters/Animal.h"
#include "tests/game/weapons/WeaponLevel.h"

namespace weapontest {
namespace {

using BoltfallGame::Animal;
using BoltfallGame::Character;
using STATE = Character::STATE;

class AnimalTest : public WeaponLevel {};

// Prey must die and the other animal of its pair must attack. The named hunter must not chase,
// attack or take a target. In the third case the tiger is both, so it dies without fighting back,
// while the bear bites. Without prey the ban on attacking covers both animals, though only one is
// named.
TEST_F(AnimalTest, AnAnimalAttacksOnlyRolesBelowItsOwn) {
    struct Case {
        const char* scene;
        const char* hunter;  // the animal that must not hunt (nullptr: both may)
        const char* prey;    // the character that dies (nullptr: nobody)
    };
    for (const Case& c : {Case{"Scenes/Tests/Hazards/TigerAndGirl", nullptr, "Girl"},
                          Case{"Scenes/Tests/Hazards/TwoTigers", "Tiger A", nullptr},
                          Case{"Scenes/Tests/Hazards/BearAndTiger", "Tiger", "Tiger"}}) {
        SCOPED_TRACE(c.scene);
        Load(c.scene);
        // Handles and names: a dead animal is removed during the run.
        std::vector<engine::Ref<Character>> everyone;
        std::vector<std::string> names;
        for (Character* ch : world->FindObjectsOfType<Character>()) {
            everyone.emplace_back(ch);
            names.push_back(ch->gameObject().name());
        }
        ASSERT_EQ(everyone.size(), 2u);
        // States are gathered during the run, since a chase or a bite may be over by its end and a
        // dead animal is gone. One index ties together the handle, name, states and target of a
        // character, so the name can still be read once the handle is empty.
        std::vector<std::set<STATE>> seen(2);
        std::vector<Character*> targets(2, nullptr);
        RunSeconds(6, [&] {
            for (std::size_t i = 0; i < 2; ++i)
                if (Character* ch = everyone[i].Get()) {
                    seen[i].insert(ch->GetState());
                    // The last target found is kept even if the animal drops it later. Afterwards
                    // it is only compared with null, because the character it points to may have
                    // been removed.
                    if (auto* a = dynamic_cast<Animal*>(ch); a && a->GetTarget()) targets[i] = a->GetTarget();
                }
        });
        for (std::size_t i = 0; i < 2; ++i) {
            const std::string& name = names[i];
            SCOPED_TRACE(name);
            const bool isPrey = c.prey && name == c.prey;
            EXPECT_EQ(seen[i].count(STATE::DEAD) > 0, isPrey);
            if (c.hunter && name == c.hunter) {
                EXPECT_EQ(seen[i].count(STATE::CHASING), 0u)
                    << "it does not chase a stronger or equal animal";
                EXPECT_EQ(seen[i].count(STATE::ATTACK), 0u);
                EXPECT_EQ(targets[i], nullptr);
            }
            if (c.prey && !isPrey) {
                EXPECT_GT(seen[i].count(STATE::ATTACK), 0u) << "the stronger one bites";
            }
            if (!c.prey) {
                EXPECT_EQ(seen[i].count(STATE::ATTACK), 0u) << "equals ignore each other";
            }
        }
    }
}

TEST_F(AnimalTest, ChasedPreyPanicsAndFleesAtFourTimesItsStartSpeed) {
    Load("Scenes/Tests/Hazards/TigerAndGirl");
    Character* girl = C("Girl");
    Character* tiger = C("Tiger");
    ASSERT_TRUE(girl && tiger);
    ASSERT_TRUE(RunFor(3, [&] { return tiger->GetState() == STATE::CHASING; }));
    // No frame is stepped after the tiger is seen chasing, so the girl's panic, speed and
    // direction must already be set by then.
    EXPECT_EQ(girl->GetState(), STATE::PANIC);
    EXPECT_FLOAT_EQ(girl->Speed(), girl->startSpeed * 4);
    EXPECT_EQ(girl->direction.x, 1.f) << "away from the tiger on her left";
}

// The models are drawn flat, from the side: an animal that turns towards its prey must be drawn
// at full width looking its way, not turned edge-on.
TEST_F(AnimalTest, AnAnimalTurnedTowardsItsPreyIsDrawnFullWidthFacingIt) {
    Load("Scenes/Tests/Hazards/TigerAndGirl");
    Character* tiger = C("Tiger");
    ASSERT_NE(tiger, nullptr);
    ASSERT_NE(tiger->display.Get(), nullptr);
    auto* facing = tiger->display->gameObject().GetComponent<engine::FacingViews>();
    ASSERT_NE(facing, nullptr);
    ASSERT_NE(facing->content.Get(), nullptr);
    ASSERT_TRUE(RunFor(3, [&] { return tiger->GetState() == STATE::CHASING; }));
    RunSeconds(0.5f);  // the turn eases in over a few frames
    ASSERT_EQ(tiger->direction.x, 1.f) << "the girl is on its right";
    EXPECT_EQ(facing->view(), engine::FacingViews::View::Side);
    // The sign gives the way it faces and the size gives the width, so -1 would be full width but
    // mirrored.
    EXPECT_FLOAT_EQ(facing->content->localScale().x, 1.f) << "drawn as modelled, facing +x, at full width";
}

TEST_F(AnimalTest, AnAnimalKilledWhileAttackingStillDies) {
    Load("Scenes/Tests/Hazards/TigerAndGirl");
    Character* tiger = C("Tiger");
    ASSERT_NE(tiger, nullptr);
    ASSERT_TRUE(RunFor(6, [&] { return tiger->GetState() == STATE::ATTACK; }));
    EXPECT_FALSE(tiger->IsWaitingLose()) << "its attack holds no outcome lock";
    // The state is read without stepping a frame, so the call itself must end the attack and set
    // DEAD.
    tiger->TriggerDead();
    EXPECT_EQ(tiger->GetState(), STATE::DEAD);
}

TEST_F(AnimalTest, ADeadAnimalDissolvesAndIsRemoved) {
    Load("Scenes/Tests/Hazards/BearAndTiger");
    Character* tiger = C("Tiger");
    ASSERT_NE(tiger, nullptr);
    ASSERT_TRUE(RunFor(6, [&] { return tiger->GetState() == STATE::DEAD; }));
    // Taken in the frame in which the death is first seen, as the start of the dissolve time.
    const float diedAt = Now();
    // Looked up by name each time, because the tiger pointer must not be used once the animal is
    // removed. The limit of 3 s has to stay above the dissolve time, or this wait fails first.
    ASSERT_TRUE(RunFor(3, [&] { return C("Tiger") == nullptr; })) << "removed after it dissolved";
    EXPECT_NEAR(Now() - diedAt, Animal::DISAPPEAR_TIMER, 0.1f);
    // Only the dead animal goes; the one that killed it stays in the level.
    EXPECT_NE(C("Bear"), nullptr);
}

}  // namespace
}  // namespace weapontest
