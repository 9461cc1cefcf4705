/*
 * Resolves what a renderer draws with: its materials, shared or its own copies, and the colour,
 * texture and dissolve they ask for. The getters read the list as it stands, while materials()
 * first replaces each shared slot with a copy and marks it in owned_. DissolvedTexture keeps one
 * cut picture and redoes only the stages whose inputs changed.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeRaster.h"

namespace engine {

void Renderer::SetSharedMaterial(MaterialRef m) {
    if (materials_.empty())
        materials_.push_back(std::move(m));
    else
        materials_.front() = std::move(m);
    // owned_ may still be empty here; a missing entry counts as shared too.
    if (!owned_.empty()) owned_.front() = 0;
}

void Renderer::SetSharedMaterials(std::vector<MaterialRef> m) {
    materials_ = std::move(m);
    owned_.clear();
}

const std::vector<MaterialRef>& Renderer::materials() {
    // The null slot becomes a default material in the loop below, so material() can take front().
    if (materials_.empty()) materials_.push_back(nullptr);
    owned_.resize(materials_.size(), 0);
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        if (owned_[i]) continue;
        materials_[i] = materials_[i] ? materials_[i]->Instantiate() : std::make_shared<Material>();
        owned_[i] = 1;
    }
    return materials_;
}

MaterialRef Renderer::material() {
    return materials().front();
}

// Tints multiply across materials: red 1 with two "_Color" reds of 0.5 gives 0.25.
Color Renderer::EffectiveColor() const {
    Color c = color;
    for (const auto& m : materials_)
        if (m && m->HasColor("_Color")) {
            const Color t = m->GetColor("_Color");
            c = Color(c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a);
        }
    return c;
}

TextureRef Renderer::MainTexture() const {
    for (const auto& m : materials_)
        if (m)
            if (auto t = m->GetTexture("_MainTex")) return t;
    return nullptr;
}

float Renderer::DissolveAmount(const Material** from) const {
    for (const auto& m : materials_)
        if (m && m->IsKeywordEnabled("ENABLE_DISSOLVE")) {
            if (from) *from = m.get();
            return std::clamp(m->GetFloat("_Amount", 0.f), 0.f, 1.f);
        }
    // Found amounts are clamped to 0..1, so -1 cannot be mistaken for an amount of 0.
    return -1;
}

Vec4 Renderer::TextureST() const {
    for (const auto& m : materials_)
        if (m && m->HasVector("_Texture_ST")) return m->GetVector("_Texture_ST");
    return {1, 1, 0, 0};
}

void Renderer::OnEnable() {
    sequence_ = world().GetOrAddSystem<RenderSystem>().AddRenderer(this);
}

void Renderer::OnDisable() {
    // Looked up without adding, so disabling never creates a render system.
    if (auto* rs = world().GetSystem<RenderSystem>()) rs->RemoveRenderer(this);
}

// Works in stages: a noise field that depends on size and noise picture, a cut of the source
// through that field, then the device copy. The caller must change sourceKey when the pixels of
// source change, since the image itself is not compared.
SDL_Texture* Renderer::DissolvedTexture(RenderDevice& device, const Image& source, std::uint64_t sourceKey) {
    const Material* mat = nullptr;
    const float amount = DissolveAmount(&mat);
    auto& d = dissolve_;
    const bool stale = d.sourceKey != sourceKey || d.amount != amount || d.material != mat ||
                       (mat && d.materialVersion != mat->version());
    if (stale) {
        // Compared before the cache fields are overwritten, as is the previous amount.
        const bool sameSource = d.sourceKey == sourceKey && d.material == mat;
        const float previous = d.amount;
        d.sourceKey = sourceKey;
        d.amount = amount;
        d.material = mat;
        d.materialVersion = mat ? mat->version() : 0;
        TextureRef noise = mat ? mat->GetTexture("_DissolveTex") : nullptr;
        const std::uint64_t noiseVersion = noise ? noise->version() : 0;
        bool fieldKept = true;
        if (d.fieldWidth != source.width || d.fieldHeight != source.height || d.fieldNoise != noise ||
            d.fieldNoiseVersion != noiseVersion) {
            d.field = MakeDissolveField(source.width, source.height, noise ? &noise->image() : nullptr);
            d.fieldWidth = source.width;
            d.fieldHeight = source.height;
            d.fieldNoise = noise;
            d.fieldNoiseVersion = noiseVersion;
            fieldKept = false;
        }
        const bool edge = mat && mat->HasColor("_EdgeColor");
        const Color edgeColor = mat ? mat->GetColor("_EdgeColor") : Color();
        // Only the amount moved: the last cut is brought up to date instead of made again.
        const bool onlyAmount = sameSource && fieldKept && d.edge == edge && d.edgeColor == edgeColor;
        d.edge = edge;
        d.edgeColor = edgeColor;
        // Going from 0.3 to 0.4 with all else equal passes 0.3 as the starting point; a new edge
        // colour passes nothing and the cut is made afresh.
        DissolveInto(source, d.field, amount, edge, edgeColor, d.image,
                     onlyAmount ? std::optional<float>(previous) : std::nullopt);
        d.empty = amount >= 1;
        // The device copy is updated in place on the next upload (same size).
        d.uploaded = false;
    }
    if (d.empty) return nullptr;
    // A texture alone is not enough: it may still hold the cut before this one until uploaded is
    // set.
    if (SDL_Texture* t = d.gpu.Get(device); t && d.uploaded) return t;
    d.uploaded = true;
    return d.gpu.Upload(device, d.image);
}

}  // namespace engine

namespace engine {

bool Renderer::SetAnimatedFloat(std::string_view name, float value) {
    bool has = false;
    // Looks through the list without copying first, so a name that no material has leaves the
    // shared materials in place.
    for (const MaterialRef& m : materials_)
        if (m && m->HasFloat(name)) has = true;
    if (!has) return false;
    for (const MaterialRef& m : materials())
        if (m && m->HasFloat(name)) m->SetFloat(std::string(name), value);
    return true;
}

}  // namespace engine
