// Scene files from untrusted bytes: any input must end in a built scene or a logged error.
#include <cstddef>
#include <cstdint>

#include "engine/core/FieldIO.h"
#include "engine/core/JsonInput.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace {

// A component with one field of each kind a scene file can set.
class FuzzProbe : public engine::Component {
  public:
    int count = 0;
    float speed = 0;
    std::string label;
    engine::Vec3 offset{0};
    engine::Quat turn{1, 0, 0, 0};
    engine::Color tint;
    std::vector<int> numbers;
    engine::Ref<engine::GameObject> other;
    engine::Ref<FuzzProbe> peer;
    engine::CallbackList onEvent;
    template <class V>
    void Reflect(V& v) {
        v("count", count);
        v("speed", speed);
        v("label", label);
        v("offset", offset);
        v("turn", turn);
        v("tint", tint);
        v("numbers", numbers);
        v("other", other);
        v("peer", peer);
        v("onEvent", onEvent);
    }
    void Poke() { ++count; }
};
ENGINE_REGISTER_COMPONENT(FuzzProbe, "FuzzProbe");
ENGINE_REGISTER_METHOD(FuzzProbe, Poke);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetEcho(false), true);
    (void)quiet;
    // The text goes through the same checked parse as every scene file the game reads.
    auto doc = engine::ParseJsonText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json",
                                     nullptr);
    if (!doc) return 0;
    engine::World world;
    engine::Scene& scene = world.scenes().CreateScene("Fuzz");
    if (engine::SceneFile::BuildScene(world, scene, *doc, "fuzz.json")) {
        engine::SceneFile::ActivateScene(world, scene);
        world.Step(2);
        for (FuzzProbe* p : world.FindObjectsOfType<FuzzProbe>(true))
            p->onEvent.Invoke();
    }
    return 0;
}
