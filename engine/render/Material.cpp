/*
 * Keeps named colours, floats, textures, vectors and keywords, and stamps the material with a new
 * version when one of them changes. Getters look a key up without inserting it and return the
 * fallback, or null for a texture. Setters store first and then call Touch, which draws from one
 * counter shared by the materials.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <atomic>

namespace engine {

ENGINE_REGISTER_ASSET(Material, "Material");

namespace {
std::atomic<std::uint64_t> g_materialVersion{1};
}

// The base is default-constructed, so asset state such as the path stays with the source, and
// Touch gives the copy its own version.
Material::Material(const Material& other)
    : DataAsset(),
      shader(other.shader),
      name(other.name),
      colors_(other.colors_),
      floats_(other.floats_),
      textures_(other.textures_),
      vectors_(other.vectors_),
      keywords_(other.keywords_) {
    Touch();
}

std::shared_ptr<Material> Material::Instantiate() const {
    auto m = std::make_shared<Material>(*this);
    // The source's assetPath() stands in for an empty name because the copy's base starts fresh.
    m->name = (name.empty() ? assetPath() : name) + " (Instance)";
    return m;
}

void Material::Touch() {
    version_ = g_materialVersion.fetch_add(1);
}

Color Material::GetColor(std::string_view key, Color fallback) const {
    auto it = colors_.find(key);
    return it == colors_.end() ? fallback : it->second;
}
void Material::SetColor(const std::string& key, const Color& c) {
    colors_[key] = c;
    Touch();
}
float Material::GetFloat(std::string_view key, float fallback) const {
    auto it = floats_.find(key);
    return it == floats_.end() ? fallback : it->second;
}
void Material::SetFloat(const std::string& key, float value) {
    auto it = floats_.find(key);
    // Setting an equal value keeps the version, but a missing key is still stored, even at 0.
    if (it != floats_.end() && it->second == value) return;
    floats_[key] = value;
    Touch();
}
TextureRef Material::GetTexture(std::string_view key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second;
}
void Material::SetTexture(const std::string& key, TextureRef texture) {
    textures_[key] = std::move(texture);
    Touch();
}
Vec4 Material::GetVector(std::string_view key, Vec4 fallback) const {
    auto it = vectors_.find(key);
    return it == vectors_.end() ? fallback : it->second;
}
void Material::SetVector(const std::string& key, const Vec4& v) {
    vectors_[key] = v;
    Touch();
}
void Material::EnableKeyword(const std::string& keyword) {
    if (IsKeywordEnabled(keyword)) return;
    keywords_.push_back(keyword);
    Touch();
}
void Material::DisableKeyword(const std::string& keyword) {
    // Erases the first match only, which is enough because EnableKeyword adds no duplicates.
    auto it = std::find(keywords_.begin(), keywords_.end(), keyword);
    if (it == keywords_.end()) return;
    keywords_.erase(it);
    Touch();
}
bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

}  // namespace engine
