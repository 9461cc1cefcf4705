/*
 * Checks the index first, then handles sprite and trigger separately, so a missing renderer or
 * animator skips only its own half.
 */
#include "src/game/characters/EmojiHandler.h"

#include "engine/core/FieldIO.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(EmojiHandler, "EmojiHandler");

void EmojiHandler::TriggerEmoji(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= sprites.size()) return;
    if (spriteRenderer) spriteRenderer->sprite = sprites[static_cast<std::size_t>(index)];
    if (animator) animator->SetTrigger("show");
}

}  // namespace BoltfallGame
