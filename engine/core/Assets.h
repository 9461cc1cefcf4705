#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "engine/core/DataAsset.h"

namespace engine {

class World;

// A parsed template file, shared by every instantiation of it.
struct TemplateData {
    std::string path;  // as referred to ("Templates/Pin")
    std::string file;  // file name for messages
    nlohmann::json root;
    // Of the file's text when it was parsed: its length and a hash of it.
    std::size_t textBytes = 0;
    std::size_t textHash = 0;
};
using TemplateRef = std::shared_ptr<const TemplateData>;

// The game's assets folder: templates, scenes and data assets by path relative to it ("UI/Views/
// GameView" or "Scenes/Boot.json"). Paths never leave the folder. Parsed files are cached per path.
class Assets {
  public:
    explicit Assets(std::string root, World* world = nullptr) : root_(std::move(root)), world_(world) {}

    const std::string& root() const { return root_; }
    void SetRoot(std::string root);
    void SetWorld(World* world) { world_ = world; }

    // Full file name for a relative path with ".json" added when it has no extension; empty (and
    // an error text) for paths that are absolute or climb out of the folder.
    std::string Resolve(std::string_view relative, std::string* error = nullptr,
                        const char* ext = ".json") const;
    bool ReadText(std::string_view relative, std::string& out, std::string* error,
                  const char* ext = "") const;
    std::optional<nlohmann::json> LoadJson(std::string_view relative, std::string* error) const;

    TemplateRef LoadTemplate(const std::string& path, std::string* error = nullptr);
    std::shared_ptr<DataAsset> LoadAsset(const std::string& path, std::string* error = nullptr);
    template <class T>
    std::shared_ptr<T> Load(const std::string& path, std::string* error = nullptr) {
        return std::dynamic_pointer_cast<T>(LoadAsset(path, error));
    }
    // Registers an asset made in code under a path (tests, defaults). It is never released.
    void Put(const std::string& path, std::shared_ptr<DataAsset> asset);
    void ClearCache();
    // Drops the cached templates and data assets that nothing but the cache holds (no component,
    // no other asset, no caller), so that memory does not grow with every level played; what is
    // still held keeps its run-time state, and what was dropped is read from its file again when
    // next asked for. Returns how many were dropped. The world calls it after a scene is unloaded.
    // A dropped template (which has no run-time state) is remembered for a while by the length
    // and hash of its text (see kMaxRecentTemplateBytes): read again and found unchanged, it is
    // not parsed again.
    std::size_t ReleaseUnused();

    // Budget of the remembered templates, in bytes of their files' text; those released longest
    // ago are forgotten first.
    static constexpr std::size_t kMaxRecentTemplateBytes = std::size_t{2} << 20;
    std::size_t recentTemplateBytes() const { return recentBytes_; }
    // How many template files were parsed (tests, benchmarks).
    std::uint64_t templatesParsed() const { return templatesParsed_; }

  private:
    static std::string Key(std::string_view path);
    std::string root_;
    World* world_;
    std::map<std::string, TemplateRef, std::less<>> templates_;
    std::map<std::string, std::shared_ptr<DataAsset>, std::less<>> assets_;
    std::set<std::string, std::less<>> loading_;
    std::set<std::string, std::less<>> pinned_;  // put in code: there is no file to read again

    // A released template, remembered by the text it was parsed from.
    struct Recent {
        TemplateRef data;
        std::uint64_t releasedAt = 0;
    };
    void ForgetOldTemplates();
    std::map<std::string, Recent, std::less<>> recent_;
    std::size_t recentBytes_ = 0;
    std::uint64_t tick_ = 0;
    std::uint64_t templatesParsed_ = 0;
};

}  // namespace engine
