#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/level/LevelSession.h"

namespace leveltool {

// Plays the level through one order of actions: the scene settles, then each action is performed
// once the previous one has settled (or at its own time, `at` >= 0), then the level runs out for
// `limitSeconds`.
struct Step {
    int action = -1;
    double at = -1;
};
// With `trace`, a line on stderr after each settled action: the time and every pin's state.
Outcome Play(LevelSession& session, const std::vector<Step>& steps, float limitSeconds, bool trace = false);

// What the search found: how many orders (sequences of distinct actions; an elevator pin may come
// twice) win, lose or leave the level undecided, and one shortest winning order.
struct SolveResult {
    std::uint64_t win = 0, lose = 0, undecided = 0;
    std::vector<int> shortest;  // empty with win == 0, or when doing nothing wins
    std::uint64_t nodes = 0;    // settled states searched
    std::uint64_t merged = 0;   // branches that met a state already searched
    std::uint64_t total() const { return win + lose + undecided; }
    // log2(orders / winning orders) + length of the shortest win: the bits of luck a player
    // needs to hit a winning order, plus the moves it takes. 0 without a winning order.
    double Difficulty() const;
};

// Searches every order of every subset of the level's actions from a settled start. Each branch
// continues from a copy-on-write fork of the process at its settled parent state instead of
// replaying its start; an order whose first actions decide the level decides every longer order
// that begins with them; branches that reach a state already searched (by the settled-state hash
// and the actions left) take its counts. At most `jobs` processes simulate at a time.
class LevelSolver {
  public:
    struct Options {
        int jobs = 1;
        float limitSeconds = 12;
        bool progress = false;  // a line on stderr about once a second
    };
    // `session` must be freshly loaded; it is left settled at the start.
    static SolveResult Solve(LevelSession& session, const Options& options);
};

// How many orders start with a given prefix, when `uses` tells how often each action may still
// come: the prefix itself and every longer order.
std::uint64_t CountOrders(std::vector<int> uses);

}  // namespace leveltool
