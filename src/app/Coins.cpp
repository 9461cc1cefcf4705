#include "src/app/Coins.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "src/core/Logger.h"
#include "src/meta/MetaController.h"

namespace BoltfallGame::Coins {

namespace {
constexpr const char* kTemplate = "Templates/App/MetaController";

// The money controller of the run; a scene that holds none gets one from its template, so that
// won coins are never dropped.
MetaController* Wallet() {
    if (MetaController* money = MetaController::Instance()) return money;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    Zandor::Logger::Error(std::string("No money controller in the scene; one is made from ") + kTemplate,
                          Zandor::Logger::TAG);
    engine::GameObject* object = world->Instantiate(kTemplate);
    if (!object) return nullptr;
    world->MakePersistent(object);
    return object->GetComponent<MetaController>();
}
}  // namespace

int Balance() {
    MetaController* money = Wallet();
    return money ? money->Money() : 0;
}

void Credit(int coins) {
    if (MetaController* money = Wallet()) money->Credit(coins);
}

}  // namespace BoltfallGame::Coins
