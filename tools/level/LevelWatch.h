#pragma once

#include <string>
#include <vector>

namespace leveltool {

// Opens `level` in a window (the program shell's frame loop) and reloads it whenever its scene
// file or a template it uses changes; the actions done so far (given ones first, then the pins
// and mirrors the designer moves) are played again after each reload. Returns the exit status.
int RunWatch(const std::string& assetsDir, const std::string& level, const std::vector<std::string>& actions,
             int width, int height);

}  // namespace leveltool
