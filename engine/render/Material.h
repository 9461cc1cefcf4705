#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// Named properties in data files are JSON objects: {"_Color": "#ffcc00", "_HColor": [1, 1, 1]}.
template <class T>
void ReadValue(const nlohmann::json& j, std::map<std::string, T, std::less<>>& out, ReadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected an object of named values");
    out.clear();
    for (auto it = j.begin(); it != j.end(); ++it) {
        ctx.fields.push_back(it.key());
        T value{};
        ReadValue(*it, value, ctx);
        out[it.key()] = std::move(value);
        ctx.fields.pop_back();
    }
}

// Appearance shared by every renderer that refers to it: named colours, floats, textures and
// vectors and a set of keywords, as data:
//   {"type": "Material", "shader": "Sprite", "colors": {"_Color": "#ffffff"}, "floats": {"_Amount": 0},
//    "textures": {"_MainTex": "Sprites/Pin.png", "_DissolveTex": "Textures/Noise.png"},
//    "vectors": {"_Texture_ST": [1, 1, 0, 0]}, "keywords": ["ENABLE_DISSOLVE"]}
// Renderers read it when they draw, so a change shows on every user in the same frame. What the
// renderers honour:
//   "_Color" tint (multiplied with the renderer's own colour), "_MainTex" main texture,
//   "ENABLE_DISSOLVE" with "_Amount" (0 whole .. 1 gone) through "_DissolveTex" (red channel) or a
//   built-in noise, "_EdgeColor" the glow along the dissolving edge, "_Texture_ST" the frame of a
//   sprite sheet (scale x, y, offset x, y in texture units, v counted from the bottom).
class Material : public DataAsset {
  public:
    Material() = default;
    Material(const Material& other);
    // A private copy for one renderer ("<name> (Instance)").
    std::shared_ptr<Material> Instantiate() const;

    std::string shader = "Default";
    std::string name;

    template <class V>
    void Reflect(V& v) {
        v("shader", shader);
        v("name", name);
        v("colors", colors_);
        v("floats", floats_);
        v("textures", textures_);
        v("vectors", vectors_);
        v("keywords", keywords_);
    }

    bool HasColor(std::string_view key) const { return colors_.find(key) != colors_.end(); }
    Color GetColor(std::string_view key, Color fallback = Color::White()) const;
    void SetColor(const std::string& key, const Color& c);
    bool HasFloat(std::string_view key) const { return floats_.find(key) != floats_.end(); }
    float GetFloat(std::string_view key, float fallback = 0) const;
    void SetFloat(const std::string& key, float value);
    TextureRef GetTexture(std::string_view key) const;
    void SetTexture(const std::string& key, TextureRef texture);
    bool HasVector(std::string_view key) const { return vectors_.find(key) != vectors_.end(); }
    Vec4 GetVector(std::string_view key, Vec4 fallback = Vec4(0)) const;
    void SetVector(const std::string& key, const Vec4& v);

    void EnableKeyword(const std::string& keyword);
    void DisableKeyword(const std::string& keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& keywords() const { return keywords_; }

    // Changes with every property change; unique across all materials, so caches keyed by it never
    // confuse two materials.
    std::uint64_t version() const { return version_; }
    void OnLoaded() override { Touch(); }

  private:
    void Touch();
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, TextureRef, std::less<>> textures_;
    std::map<std::string, Vec4, std::less<>> vectors_;
    std::vector<std::string> keywords_;
    std::uint64_t version_ = 0;
};
using MaterialRef = std::shared_ptr<Material>;

}  // namespace engine
