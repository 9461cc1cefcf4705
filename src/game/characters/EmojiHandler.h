#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace BoltfallGame {

// The emoji shown above a figure's head: the sprite of the emoji goes into `spriteRenderer` and
// the trigger "show" of `animator` pops it up (its clip grows it, holds it and shrinks it away).
// `sprites` are in EMOJI order; the emoji's value is its index.
class EmojiHandler : public engine::Component {
  public:
    enum class EMOJI : std::int32_t { IN_LOVE = 0, HAPPY = 1, SAD = 2, ANGRY = 3, AWWW = 4 };

    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::Animator> animator;
    std::vector<engine::TextureRef> sprites;

    template <class V>
    void Reflect(V& v) {
        v("spriteRenderer", spriteRenderer);
        v("animator", animator);
        v("sprites", sprites);
    }

    virtual void TriggerEmoji(EMOJI emoji) { TriggerEmoji(static_cast<int>(emoji)); }
    // An index outside `sprites` shows nothing.
    virtual void TriggerEmoji(int index);
};

}  // namespace BoltfallGame
