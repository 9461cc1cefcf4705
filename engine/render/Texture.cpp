/*
 * Keeps a texture's device copy in step with its CPU pixels and loads PNG textures by asset path.
 * SetImage only raises a version number; the next Get sees the difference and uploads. ReadValue
 * goes through the world's shared TextureCache, so equal paths in data files give the same
 * Texture.
 */
#include "engine/render/Texture.h"

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/FieldIO.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Texture::SetImage(Image image) {
    image_ = std::move(image);
    ++version_;
}

SDL_Texture* Texture::Get(RenderDevice& device) {
    SDL_Texture* t = gpu_.Get(device);
    // version_ starts at 1 and uploaded_ at 0, so the first Get uploads.
    if (t && uploaded_ == version_) return t;
    uploaded_ = version_;
    return gpu_.Upload(device, image_);
}

TextureRef TextureCache::Load(const Assets& assets, const std::string& path, std::string* error) {
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    std::string why;
    const std::string file = assets.Resolve(path, &why, "");
    Image image;
    // A failure is not cached, so a later Load of the same path tries the file again.
    if (file.empty() || !Image::LoadPng(file, image, &why)) {
        if (error) *error = "texture '" + path + "': " + why;
        return nullptr;
    }
    auto t = std::make_shared<Texture>(path, std::move(image));
    cache_[path] = t;
    return t;
}

void ReadValue(const nlohmann::json& j, TextureRef& out, ReadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) ctx.Fail("expected the path of a PNG texture");
    if (!ctx.world) ctx.Fail("textures cannot be loaded here");
    std::string error;
    out = ctx.world->GetOrAddSystem<RenderSystem>().textures().Load(ctx.world->assets(), j.get<std::string>(),
                                                                    &error);
    if (!out) ctx.Fail(error);
}

}  // namespace engine
