#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

// assets/ProjectSettings.json: layer names (index = layer), the build list of scenes (index 0 is
// the boot scene), the fixed step, and sections other engine modules read (such as "physics").
class ProjectSettings {
  public:
    ProjectSettings();
    // Reads <assetsDir>/ProjectSettings.json; a missing file keeps the defaults, a bad one logs.
    // Either way loadError then names the file and why it could not be used.
    bool Load(const std::string& assetsDir);
    bool LoadFromJson(const nlohmann::json& j, const std::string& file);

    std::array<std::string, 32> layers;
    std::vector<std::string> buildScenes;  // asset paths without ".json": "Scenes/Boot"
    // Seconds of scaled time per fixed step, held to [kMinFixedTimestep, kMaxFixedTimestep] (a
    // value outside is logged and clamped).
    float fixedTimestep = 0.02f;
    static constexpr float kMinFixedTimestep = 0.001f;
    static constexpr float kMaxFixedTimestep = 1.f;
    nlohmann::json raw = nlohmann::json::object();
    std::string loadError;  // empty after a successful Load

    int NameToLayer(std::string_view name) const;  // -1 when unknown
    const std::string& LayerToName(int layer) const;
    std::uint32_t GetMask(std::initializer_list<std::string_view> names) const;
    // Build index of a scene by name (file stem) or path; -1 when not in the build.
    int BuildIndexOf(std::string_view nameOrPath) const;
    static std::string SceneNameOf(const std::string& path);
};

// A set of layers, bit i for layer i (culling, event and ray-cast masks). Scene and template files
// write it as a number or as a list of layer names and numbers: "eventMask": ["Default", "Pin"].
struct LayerSet {
    std::uint32_t bits = ~0u;
    constexpr LayerSet() = default;
    constexpr LayerSet(std::uint32_t b) : bits(b) {}
    constexpr operator std::uint32_t() const { return bits; }
};

// Layer look-ups against the current world's settings.
namespace LayerMask {
int NameToLayer(std::string_view name);
std::string LayerToName(int layer);
std::uint32_t GetMask(std::initializer_list<std::string_view> names);
}  // namespace LayerMask

}  // namespace engine
