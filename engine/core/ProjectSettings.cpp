/*
 * Holds project-wide settings: layer names, the scene build list and the fixed step. Load reads
 * the JSON file and passes it to LoadFromJson, which overwrites just the sections present, so the
 * rest keep their current values. Look-ups then turn names into layer numbers, bit masks and build
 * indices. The LayerMask functions forward to the settings of the current world.
 */
#include "engine/core/ProjectSettings.h"

#include <filesystem>

#include "engine/core/JsonInput.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

ProjectSettings::ProjectSettings() {
    layers[0] = "Default";
    layers[1] = "TransparentFX";
    layers[2] = "Ignore Raycast";
    layers[4] = "Water";
    layers[5] = "UI";
}

bool ProjectSettings::Load(const std::string& assetsDir) {
    const std::string file = (std::filesystem::path(assetsDir) / "ProjectSettings.json").string();
    std::error_code ec;
    // The error_code overload does not throw. A check that itself fails is not counted as missing,
    // so the read error below still gets logged.
    const bool missing = !std::filesystem::exists(file, ec) && !ec;
    auto doc = ReadJsonFile(file, &loadError);
    if (!doc) {
        if (!missing) Log::Error(loadError);
        return false;
    }
    // Drops the text of an earlier failed attempt.
    loadError.clear();
    return LoadFromJson(*doc, file);
}

bool ProjectSettings::LoadFromJson(const nlohmann::json& j, const std::string& file) {
    try {
        if (j.contains("layers")) {
            const auto& l = j.at("layers");
            if (!l.is_array() || l.size() > 32)
                throw std::runtime_error("\"layers\" is an array of at most 32 names");
            // The list replaces the defaults as a whole: three names leave slots 3 to 31 empty,
            // and a null entry leaves its slot unnamed.
            layers = {};
            for (std::size_t i = 0; i < l.size(); ++i)
                layers[i] = l[i].is_null() ? "" : l[i].get<std::string>();
        }
        if (j.contains("scenes")) {
            buildScenes.clear();
            for (const auto& s : j.at("scenes"))
                buildScenes.push_back(s.get<std::string>());
        }
        if (j.contains("fixedTimestep")) {
            fixedTimestep = JsonNumber<float>(j.at("fixedTimestep"));
            // Written as a negated range test so that NaN fails it too. 5 becomes 1, while 0 or
            // NaN becomes 0.001.
            if (!(fixedTimestep >= kMinFixedTimestep && fixedTimestep <= kMaxFixedTimestep)) {
                const float held = fixedTimestep > kMaxFixedTimestep ? kMaxFixedTimestep : kMinFixedTimestep;
                Log::Error(file + ": fixedTimestep " + std::to_string(fixedTimestep) + " is outside " +
                           std::to_string(kMinFixedTimestep) + " to " + std::to_string(kMaxFixedTimestep) +
                           " s; using " + std::to_string(held));
                fixedTimestep = held;
            }
        }
        raw = j;
        return true;
    } catch (const std::exception& e) {
        loadError = file + ": " + e.what();
        Log::Error(loadError);
        return false;
    }
}

int ProjectSettings::NameToLayer(std::string_view name) const {
    // Unnamed slots hold empty strings, so without this test an empty name would match the first
    // of them, slot 3 by default.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (layers[i] == name) return i;
    return -1;
}

const std::string& ProjectSettings::LayerToName(int layer) const {
    // Gives the returned reference something lasting to refer to when the number is out of range.
    static const std::string none;
    return layer >= 0 && layer < 32 ? layers[layer] : none;
}

// Unknown names add no bit. With the default layers, {"Default", "UI"} gives 1 | 32 = 33.
std::uint32_t ProjectSettings::GetMask(std::initializer_list<std::string_view> names) const {
    std::uint32_t mask = 0;
    for (auto n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return mask;
}

std::string ProjectSettings::SceneNameOf(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

// "Scenes/Boot.json", "Scenes/Boot" and "Boot" all find the entry "Scenes/Boot". The first entry
// that matches by path or by stem wins.
int ProjectSettings::BuildIndexOf(std::string_view nameOrPath) const {
    std::string key(nameOrPath);
    if (key.ends_with(".json")) key.resize(key.size() - 5);
    for (std::size_t i = 0; i < buildScenes.size(); ++i)
        if (buildScenes[i] == key || SceneNameOf(buildScenes[i]) == key) return static_cast<int>(i);
    return -1;
}

namespace LayerMask {
namespace {
// Falls back to built-in defaults when there is no current world, so layer look-ups work then too.
const ProjectSettings& S() {
    static ProjectSettings defaults;
    World* w = World::Current();
    return w ? w->settings() : defaults;
}
}  // namespace
int NameToLayer(std::string_view name) {
    return S().NameToLayer(name);
}
std::string LayerToName(int layer) {
    return S().LayerToName(layer);
}
std::uint32_t GetMask(std::initializer_list<std::string_view> names) {
    return S().GetMask(names);
}
}  // namespace LayerMask

}  // namespace engine
