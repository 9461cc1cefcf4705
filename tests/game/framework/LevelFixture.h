#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "tests/game/framework/StandIns.h"

namespace leveltest {

// A level scene loaded and driven as the host drives it: first frame, then BeginGame.
struct LevelRun {
    engine::World world{TestWorldOptions()};
    BoltfallGame::Game* game = nullptr;

    explicit LevelRun(const char* scene, bool begin = true) {
        Events().clear();
        EXPECT_NE(world.scenes().LoadScene(scene), nullptr);
        world.Step(1);
        game = world.FindObjectOfType<BoltfallGame::Game>();
        EXPECT_NE(game, nullptr);
        if (begin) game->BeginGame(false);
    }

    template <class T = TestItem>
    T* Find(const std::string& label) {
        for (T* t : world.FindObjectsOfType<T>(true))
            if (t->label == label) return t;
        return nullptr;
    }
};

}  // namespace leveltest
