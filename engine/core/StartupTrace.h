#pragma once

#include <string_view>

namespace engine {

// Milestones of the program's start-up. With the environment variable BOLTFALL_BOOT_TRACE set
// (to anything not empty), each is written to stderr the moment it is reached, as the line
// "boot-step: NAME", for the start-up benchmark, which times the lines from outside the process.
// Without it a mark costs one test of a cached flag. Main thread only.
class StartupTrace {
  public:
    static bool Enabled();
    static void Mark(std::string_view step);
};

}  // namespace engine
