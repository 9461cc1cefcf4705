#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/image/Image.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class Assets;
struct ReadContext;

// A picture for sprites, particles and materials: the decoded pixels stay on the CPU (dissolve and
// frame cut-outs read them) and the device copy is made on first draw, per device.
class Texture {
  public:
    Texture(std::string name, Image image) : name_(std::move(name)), image_(std::move(image)) {}

    const std::string& name() const { return name_; }
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    const Image& image() const { return image_; }
    // Replaces the pixels; the device copy follows on the next draw.
    void SetImage(Image image);
    std::uint64_t version() const { return version_; }

    SDL_Texture* Get(RenderDevice& device);

  private:
    std::string name_;
    Image image_;
    GpuTexture gpu_;
    std::uint64_t version_ = 1;
    std::uint64_t uploaded_ = 0;
};
using TextureRef = std::shared_ptr<Texture>;

// PNG textures by asset path ("Sprites/Pin.png"), decoded once per path.
class TextureCache {
  public:
    // nullptr and a message naming the path when the file is missing or not a PNG.
    TextureRef Load(const Assets& assets, const std::string& path, std::string* error);
    void Clear() { cache_.clear(); }
    // Drops the textures nothing but the cache holds; returns how many.
    std::size_t ReleaseUnused() {
        return std::erase_if(cache_, [](const auto& t) { return t.second.use_count() == 1; });
    }

  private:
    std::map<std::string, TextureRef, std::less<>> cache_;
};

// Textures in data files are asset paths of PNG files.
void ReadValue(const nlohmann::json& j, TextureRef& out, ReadContext& ctx);

}  // namespace engine
