/*
 * Creates one randomly chosen opponent under its own transform, then hands it to the game when
 * play begins. The two steps are linked by badBoy, which stays unset if no character could be
 * created, and then nothing is added.
 */
#include "src/game/characters/BadBoySpawner.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "src/game/framework/LevelController.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(BadBoySpawner, "BadBoySpawner");

void BadBoySpawner::OnCreate() {
    GameItem::OnCreate();
    if (badBoyTemplate.empty()) {
        engine::Log::Error("BadBoySpawner on '" + gameObject().Path() + "': no opponent templates");
        return;
    }
    // The empty list has already returned, so there is at least one valid index to draw.
    const int index = world().random().Range(0, static_cast<int>(badBoyTemplate.size()));
    const engine::TemplateRef& tmpl = badBoyTemplate[static_cast<std::size_t>(index)];
    engine::GameObject* o = tmpl ? world().Instantiate(*tmpl, &transform(), false) : nullptr;
    if (!o) return;  // a missing template was reported when the level was read
    badBoy = o->GetComponent<Character>();
    if (badBoy)
        badBoy->SetSpeed(speed);
    else
        engine::Log::Error("BadBoySpawner on '" + gameObject().Path() + "': template '" + tmpl->path +
                           "' carries no character");
}

void BadBoySpawner::BeginGame() {
    GameItem::BeginGame();
    // Registration waits until this point and needs both the game and a spawned character.
    if (game && badBoy) game->AddObject(badBoy.Get());
}

}  // namespace BoltfallGame
