/*
 * Builds animation assets from JSON text and records the event calls that an animator makes on its
 * object's components. The receivers append to one static list shared by the whole process, which
 * a new Stage empties, so a test reads calls made since its latest Stage. Clips have to be defined
 * before the controller that names them is put to use.
 */
#include "tests/anim/AnimTestSupport.h"

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace animtest {

using namespace engine;

// Events carry a method name as text, so a receiver's method has to be registered to be found.
ENGINE_REGISTER_METHOD(EventLog, Mark);
ENGINE_REGISTER_METHOD(EventLog, Foot);
ENGINE_REGISTER_METHOD(EventLog, Disable);
ENGINE_REGISTER_METHOD(EventLog, Vanish);
ENGINE_REGISTER_METHOD(OtherReceiver, Mark);

std::shared_ptr<DataAsset> Define(World& world, const std::string& path, const std::string& text) {
    const auto j = nlohmann::json::parse(text);
    const AssetTypeInfo* info = Registry::FindAssetType(j.at("type").get<std::string>());
    if (!info) throw DataError("no asset type " + j.at("type").get<std::string>());
    std::shared_ptr<DataAsset> asset = info->create();
    ReadContext ctx;
    ctx.world = &world;
    ctx.file = path;
    info->read(*asset, j, ctx);
    world.assets().Put(path, asset);
    // Runs after Put, so the asset can already be found under its path while it finishes loading.
    asset->OnLoaded();
    return asset;
}

std::vector<std::string>& EventLog::Calls() {
    static std::vector<std::string> calls;
    return calls;
}
void EventLog::Mark(std::string what) {
    Calls().push_back("Mark(" + what + ")");
}
void EventLog::Foot() {
    Calls().push_back("Foot()");
}
void EventLog::Disable() {
    Calls().push_back("Disable()");
    GetComponent<Animator>()->SetEnabled(false);
}
void EventLog::Vanish() {
    Calls().push_back("Vanish()");
    // This destroys the component whose method is running, so nothing after it may touch a member.
    world().DestroyImmediate(&gameObject());
}
void OtherReceiver::Mark(std::string what) {
    EventLog::Calls().push_back("Other.Mark(" + what + ")");
}

Stage::Stage() {
    world.GetOrAddSystem<AnimatorSystem>();
    hero = world.CreateObject("Hero");
    arm = world.CreateObject("Arm", &hero->transform());
    animator = hero->AddComponent<Animator>();
    EventLog::Calls().clear();
}

void Stage::Use(const std::string& controllerJson) {
    animator->SetController(DefineAs<AnimatorController>(world, "Controllers/Test", controllerJson));
}

}  // namespace animtest
