#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "tests/storage/TempDir.h"

namespace engine {
namespace {

constexpr int kKeys = 30;

std::string Word(int generation) {
    return "generation " + std::to_string(generation);
}

// Child: rewrites every key with the next generation number and saves, over and over, until it is
// killed. Every fourth generation starts with a delete-all, so that path is interrupted too.
// After its first save it writes one byte to `ready`, so that the parent's random kill delay starts
// when saves are under way, however slowly a loaded machine starts the child.
[[noreturn]] void WriteBursts(const std::string& file, int ready) {
    Log::SetEcho(false);
    Preferences p(file);
    bool told = false;
    int generation = p.GetInt("generation", 0);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < giveUp) {
        ++generation;
        if (generation % 4 == 0) p.DeleteAll();
        p.SetInt("generation", generation);
        for (int k = 0; k < kKeys; ++k) {
            p.SetInt("int" + std::to_string(k), generation);
            p.SetFloat("float" + std::to_string(k), static_cast<float>(generation) * 0.5f);
            p.SetString("text" + std::to_string(k), Word(generation));
        }
        p.Save();
        if (!told) {
            told = ::write(ready, "x", 1) == 1;
            ::close(ready);
        }
    }
    _exit(0);
}

// A writer killed at any moment leaves a store that opens and holds one complete generation, never
// a mix, and never an older generation than a previous trial saw.
TEST(PreferencesCrash, KilledWriterLeavesOldOrNewValues) {
    TempDir dir;
    const std::string file = dir / "prefs.db";
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayUs(0, 12000);
    int lastGeneration = 0;
    int advanced = 0;  // trials in which the child saved at least once
    for (int trial = 0; trial < 200; ++trial) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(ready[0]);
            WriteBursts(file, ready[1]);
        }
        ::close(ready[1]);
        char byte = 0;
        const bool running = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        ASSERT_TRUE(running) << "trial " << trial << ": the writer never saved";
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);

        LogCapture log;
        Preferences p(file);
        ASSERT_TRUE(p.IsOpen()) << "trial " << trial;
        ASSERT_EQ(log.Errors(), 0) << "trial " << trial << ": " << log.Text();
        const int generation = p.GetInt("generation", 0);
        ASSERT_GE(generation, lastGeneration) << "trial " << trial;
        if (generation > lastGeneration) ++advanced;
        lastGeneration = generation;
        for (int k = 0; k < kKeys; ++k) {
            const std::string n = std::to_string(k);
            if (generation == 0) {
                ASSERT_FALSE(p.HasKey("int" + n));
                continue;
            }
            ASSERT_EQ(p.GetInt("int" + n, -1), generation) << "trial " << trial << " key " << k;
            ASSERT_EQ(p.GetFloat("float" + n, -1.f), static_cast<float>(generation) * 0.5f)
                << "trial " << trial;
            ASSERT_EQ(p.GetString("text" + n), Word(generation)) << "trial " << trial;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(file + ".unreadable"));
    // Most kills must land after some saves, or the test would not be testing interrupted saves.
    EXPECT_GT(advanced, 100);
}

}  // namespace
}  // namespace engine
