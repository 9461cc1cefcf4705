#pragma once

#include <functional>

namespace BoltfallGame {

// What the pins make the player hear and feel: the pop of a pin that starts to slide and the clank
// of a locked one. It stands in for the sound system and the haptics, which are wired here once
// they exist; until then a listener (tests, demos) sees every cue.
enum class PinCue { POP, CLANK };

struct PinFeedback {
    using Listener = std::function<void(PinCue)>;
    static void Play(PinCue cue) {
        if (Listener& l = listener()) l(cue);
    }
    static Listener& listener() {
        static Listener l;
        return l;
    }
};

}  // namespace BoltfallGame
