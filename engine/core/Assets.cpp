/*
 * Loads templates and data assets from files under one root folder and caches them by path without
 * the .json ending. LoadTemplate and LoadAsset look in their cache first, then resolve the path,
 * read and parse the file and store the result. ReleaseUnused drops what the cache alone still
 * holds; released templates move to recent_, a store limited by bytes, from which LoadTemplate can
 * take them back without parsing. Shared pointers carry the ownership, so objects in use outlive
 * their removal from a cache.
 */
#include "engine/core/Assets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/FieldIO.h"
#include "engine/core/JsonInput.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace fs = std::filesystem;

void Assets::SetRoot(std::string root) {
    root_ = std::move(root);
    // Keys are relative to the root, so under a new one the same key may mean another file.
    ClearCache();
}

std::string Assets::Key(std::string_view path) {
    std::string key(path);
    // "ui/menu.json" and "ui/menu" share one cache entry. The size test leaves a bare ".json" as
    // it is, so this cannot produce an empty key.
    if (key.size() > 5 && key.ends_with(".json")) key.resize(key.size() - 5);
    return key;
}

std::string Assets::Resolve(std::string_view relative, std::string* error, const char* ext) const {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::string();
    };
    if (root_.empty()) return fail("no assets folder is set (reading '" + std::string(relative) + "')");
    fs::path rel(relative);
    // Joining an absolute path with operator/ would discard the root, so it is refused here.
    if (relative.empty() || rel.is_absolute())
        return fail("asset path '" + std::string(relative) + "' is not relative");
    // Whole path components are compared, so a name such as "a..b" passes while "a/../b" is
    // refused.
    for (const auto& part : rel)
        if (part == "..") return fail("asset path '" + std::string(relative) + "' leaves the assets folder");
    fs::path full = fs::path(root_) / rel;
    // With the extension ".json", "ui/menu" becomes "ui/menu.json", but "ui/menu.v2" already has
    // an extension and stays as it is.
    if (!rel.has_extension() && ext && *ext) full += ext;
    return full.string();
}

bool Assets::ReadText(std::string_view relative, std::string& out, std::string* error,
                      const char* ext) const {
    const std::string file = Resolve(relative, error, ext);
    return !file.empty() && ReadDataFile(file, out, error);
}

std::optional<nlohmann::json> Assets::LoadJson(std::string_view relative, std::string* error) const {
    const std::string file = Resolve(relative, error, ".json");
    if (file.empty()) return std::nullopt;
    return ReadJsonFile(file, error);
}

TemplateRef Assets::LoadTemplate(const std::string& path, std::string* error) {
    const std::string key = Key(path);
    // A template still in this cache is returned without looking at its file, so edits on disk
    // show only after it has been released or the cache cleared.
    if (auto it = templates_.find(key); it != templates_.end()) return it->second;
    auto fail = [&](std::string why) -> TemplateRef {
        if (error)
            *error = why;
        else
            Log::Error(why);
        return nullptr;
    };
    std::string why;
    const std::string file = Resolve(key, &why);
    std::string text;
    if (file.empty() || !ReadDataFile(file, text, &why)) return fail("template '" + path + "': " + why);
    const std::size_t hash = std::hash<std::string_view>{}(text);
    // Released earlier and its file unchanged since: the parsed template is still right.
    if (auto it = recent_.find(key); it != recent_.end()) {
        const TemplateRef& kept = it->second.data;
        // This copy keeps the template alive through the erase below, which ends the life of what
        // kept refers to. The entry leaves recent_ either way: unchanged text moves it back to
        // templates_, changed text drops it and the file is parsed anew.
        TemplateRef same = kept->textBytes == text.size() && kept->textHash == hash ? kept : nullptr;
        recentBytes_ -= kept->textBytes;
        recent_.erase(it);
        if (same) {
            templates_[key] = same;
            return same;
        }
    }
    ++templatesParsed_;
    auto doc = ParseJsonText(text, file, &why);
    if (!doc) return fail("template '" + path + "': " + why);
    if (!doc->is_object()) return fail(file + ": a template file holds one object");
    auto data = std::make_shared<TemplateData>();
    data->path = key;
    data->file = file;
    data->root = std::move(*doc);
    data->textBytes = text.size();
    data->textHash = hash;
    templates_[key] = data;
    return data;
}

std::shared_ptr<DataAsset> Assets::LoadAsset(const std::string& path, std::string* error) {
    const std::string key = Key(path);
    if (auto it = assets_.find(key); it != assets_.end()) return it->second;
    auto fail = [&](const std::string& why) -> std::shared_ptr<DataAsset> {
        if (error)
            *error = why;
        else
            Log::Error(why);
        return nullptr;
    };
    // loading_ holds the keys whose read is in progress. If A's read loads B and B asks for A, A
    // is not cached yet, and without this test the loads would recurse without end.
    if (loading_.count(key)) return fail("data asset '" + key + "' refers to itself");
    std::string why;
    auto doc = LoadJson(key, &why);
    if (!doc) return fail("data asset '" + path + "': " + why);
    const std::string file = Resolve(key);
    if (!doc->is_object() || !doc->contains("type") || !(*doc)["type"].is_string())
        return fail(file + ": a data asset file needs a \"type\"");
    const AssetTypeInfo* info = Registry::FindAssetType((*doc)["type"].get<std::string>());
    if (!info) return fail(file + ": unknown data asset type '" + (*doc)["type"].get<std::string>() + "'");
    std::shared_ptr<DataAsset> asset = info->create();
    asset->path_ = key;
    ReadContext ctx;
    ctx.world = world_;
    ctx.file = file;
    loading_.insert(key);
    try {
        info->read(*asset, *doc, ctx);
    } catch (const DataError& e) {
        // The key must come out on failure too, or the next attempt would be reported as referring
        // to itself.
        loading_.erase(key);
        return fail(e.what());
    } catch (const nlohmann::json::exception& e) {
        loading_.erase(key);
        return fail(file + ": " + e.what());
    }
    loading_.erase(key);
    // Stored before OnLoaded, so a request for the same path from there gets this object and not a
    // second load.
    assets_[key] = asset;
    asset->OnLoaded();
    return asset;
}

void Assets::Put(const std::string& path, std::shared_ptr<DataAsset> asset) {
    if (asset) asset->path_ = Key(path);
    // The pin keeps ReleaseUnused from dropping the asset when the cache holds the last reference
    // to it.
    pinned_.insert(Key(path));
    assets_[Key(path)] = std::move(asset);
}

void Assets::ForgetOldTemplates() {
    // Goes by release order, not size: the lowest releasedAt leaves first until the total fits. A
    // single template above the limit is dropped as well.
    while (recentBytes_ > kMaxRecentTemplateBytes && !recent_.empty()) {
        auto oldest = std::min_element(recent_.begin(), recent_.end(), [](const auto& a, const auto& b) {
            return a.second.releasedAt < b.second.releasedAt;
        });
        recentBytes_ -= oldest->second.data->textBytes;
        recent_.erase(oldest);
    }
}

void Assets::ClearCache() {
    templates_.clear();
    recent_.clear();
    recentBytes_ = 0;
    assets_.clear();
    pinned_.clear();
}

std::size_t Assets::ReleaseUnused() {
    std::size_t released = 0;
    for (auto it = templates_.begin(); it != templates_.end();) {
        // A count of 1 means the map holds the last reference.
        if (it->second.use_count() != 1) {
            ++it;
            continue;
        }
        recentBytes_ += it->second->textBytes;
        // LoadTemplate takes a key out of recent_ before putting it in templates_, so no older
        // entry is overwritten here and recentBytes_ stays equal to the sum of the kept sizes.
        recent_[it->first] = {std::move(it->second), ++tick_};
        it = templates_.erase(it);
        ++released;
    }
    ForgetOldTemplates();
    // Assets hold other assets (a catalogue its materials): dropping one can free the next.
    for (bool again = true; again;) {
        // If a catalogue alone holds a material, the first pass frees the catalogue, the second
        // the material, and a third finds nothing and ends the loop.
        const std::size_t n = std::erase_if(
            assets_, [this](const auto& a) { return a.second.use_count() == 1 && !pinned_.count(a.first); });
        released += n;
        again = n > 0;
    }
    return released;
}

}  // namespace engine
