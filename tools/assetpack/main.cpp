// boltfall-assetpack MANIFEST OUT_DIR: writes the resource packages a manifest lists.
//
//   {"searchPaths": ["/usr/share/fonts/truetype/noto", ...],
//    "packages": {"Fonts/AR.pack": [{"name": "notosansarabic-bold", "file": "NotoSansArabic-Bold.ttf"},
//                                   {"name": "... outline", "text": {"type": "TextMaterial", ...}}]}}
//
// An entry is a file (found through the search paths, or relative to the manifest) or a text (a
// JSON value is written as JSON). A file that is not there is reported and left out of its
// package, so a machine without a font still builds: the game then draws that language with its
// default fonts and says so.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/JsonInput.h"
#include "engine/storage/AssetPackage.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: boltfall-assetpack MANIFEST OUT_DIR\n");
        return 2;
    }
    const std::string manifestPath = argv[1];
    const fs::path outDir = argv[2];
    std::string error;
    const auto manifest = engine::ReadJsonFile(manifestPath, &error);
    if (!manifest || !manifest->is_object() || !manifest->contains("packages") ||
        !(*manifest)["packages"].is_object()) {
        std::fprintf(stderr, "boltfall-assetpack: %s: %s\n", manifestPath.c_str(),
                     error.empty() ? "needs an object \"packages\"" : error.c_str());
        return 1;
    }
    std::vector<fs::path> searchPaths;
    if (manifest->contains("searchPaths") && (*manifest)["searchPaths"].is_array())
        for (const auto& p : (*manifest)["searchPaths"])
            if (p.is_string()) searchPaths.emplace_back(p.get<std::string>());
    searchPaths.push_back(fs::path(manifestPath).parent_path());

    int status = 0;
    for (const auto& [packageName, list] : (*manifest)["packages"].items()) {
        if (!list.is_array()) {
            std::fprintf(stderr, "boltfall-assetpack: package '%s' must be a list of entries\n",
                         packageName.c_str());
            return 1;
        }
        std::vector<std::pair<std::string, std::vector<std::uint8_t>>> entries;
        for (const auto& entry : list) {
            if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
                std::fprintf(stderr, "boltfall-assetpack: an entry of '%s' has no \"name\"\n",
                             packageName.c_str());
                return 1;
            }
            const std::string name = entry["name"].get<std::string>();
            if (entry.contains("text")) {
                const auto& t = entry["text"];
                const std::string text = t.is_string() ? t.get<std::string>() : t.dump(1);
                entries.emplace_back(name, std::vector<std::uint8_t>(text.begin(), text.end()));
            } else if (entry.contains("file") && entry["file"].is_string()) {
                fs::path file = entry["file"].get<std::string>();
                if (file.is_relative())
                    for (const auto& dir : searchPaths) {
                        std::error_code ec;
                        if (fs::is_regular_file(dir / file, ec)) {
                            file = dir / file;
                            break;
                        }
                    }
                std::ifstream in(file, std::ios::binary);
                if (!in) {
                    std::fprintf(stderr, "boltfall-assetpack: warning: '%s' of %s not found; left out\n",
                                 entry["file"].get<std::string>().c_str(), packageName.c_str());
                    continue;
                }
                entries.emplace_back(name, std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
            } else {
                std::fprintf(stderr, "boltfall-assetpack: entry '%s' needs a \"file\" or a \"text\"\n",
                             name.c_str());
                return 1;
            }
        }
        const fs::path out = outDir / packageName;
        std::error_code ec;
        fs::create_directories(out.parent_path(), ec);
        if (!engine::AssetPackage::Write(out.string(), entries, &error)) {
            std::fprintf(stderr, "boltfall-assetpack: %s: %s\n", out.c_str(), error.c_str());
            status = 1;
        }
    }
    return status;
}
