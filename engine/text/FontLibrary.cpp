/*
 * Turns a JSON font list into two tables, faces by name and families as ordered lists of face
 * names, and opens fonts from them on demand. Loading resolves font files and checks the list in
 * local variables, then moves the result into the members in one go. Get maps the requested name
 * to a defined family or the default, then looks in open_, keyed by family and pixel size, before
 * opening anything. The calls that change faces or families drop the open_ entries they affect, so
 * the next Get opens those again.
 */
#include "engine/text/FontLibrary.h"
#include "engine/core/JsonInput.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

// The path goes on as the source name, which serves both for log messages and as the folder in
// which relative font files are looked up last.
bool FontLibrary::LoadList(const std::string& path) {
    std::string text, why;
    if (!ReadDataFile(path, text, &why)) {
        Log::Error("FontLibrary: font list: " + why);
        return false;
    }
    return LoadListText(text, path);
}

bool FontLibrary::LoadListText(const std::string& jsonText, const std::string& sourceName) {
    const auto fail = [&](const std::string& why) {
        Log::Error("FontLibrary: font list '" + sourceName + "': " + why);
        return false;
    };
    // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
    // line turns into an ordinary failure.
    nlohmann::json j = nlohmann::json::parse(jsonText, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");

    std::vector<fs::path> searchPaths;
    if (auto it = j.find("searchPaths"); it != j.end()) {
        if (!it->is_array()) return fail("\"searchPaths\" must be an array of folders");
        for (const auto& p : *it) {
            if (!p.is_string()) return fail("\"searchPaths\" must be an array of folders");
            searchPaths.emplace_back(p.get<std::string>());
        }
    }
    // A list file next to its fonts may name them relative to itself.
    searchPaths.push_back(fs::path(sourceName).parent_path());

    // Faces, families and the default are gathered in locals, so a failing return at any point
    // leaves the current list and its open fonts as they were.
    std::map<std::string, FontFaceSource> faces;
    const auto facesIt = j.find("faces");
    if (facesIt == j.end() || !facesIt->is_object()) return fail("\"faces\" must be an object");
    for (const auto& [name, entry] : facesIt->items()) {
        if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string())
            return fail("face '" + name + "' needs a \"file\"");
        FontFaceSource face{name, entry["file"].get<std::string>(), 0};
        if (entry.contains("index")) {
            if (!entry["index"].is_number_integer() || entry["index"].get<int>() < 0)
                return fail("face '" + name + "': \"index\" must be a non-negative integer");
            face.index = entry["index"].get<int>();
        }
        fs::path file(face.path);
        // The first folder that holds the file wins, with the list's own folder tried last. For
        // "X.ttf" with searchPaths ["/a"] and the list "assets/fonts.json", "/a/X.ttf" is tried
        // before "assets/X.ttf". If neither exists, the path stays relative and the check below
        // tries it against the working directory.
        if (file.is_relative()) {
            for (const auto& dir : searchPaths) {
                // The error_code overload reports a folder that cannot be read as "no such file"
                // instead of throwing.
                std::error_code ec;
                if (fs::is_regular_file(dir / file, ec)) {
                    file = dir / file;
                    break;
                }
            }
        }
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) {
            // Not fatal: the families fall back to their other faces.
            Log::Error("FontLibrary: font file '" + face.path + "' of face '" + name +
                       "' was not found; its families use their other fonts");
            continue;
        }
        face.path = file.string();
        faces.emplace(name, std::move(face));
    }

    std::map<std::string, std::vector<std::string>> families;
    const auto famIt = j.find("families");
    if (famIt == j.end() || !famIt->is_object()) return fail("\"families\" must be an object");
    for (const auto& [name, list] : famIt->items()) {
        if (!list.is_array()) return fail("family '" + name + "' must be an array of face names");
        std::vector<std::string> names;
        for (const auto& f : list) {
            if (!f.is_string()) return fail("family '" + name + "' must be an array of face names");
            const auto faceName = f.get<std::string>();
            // Checked against the JSON rather than `faces`: a name that was not declared is a
            // mistake in the list and fails the load, while a declared face whose file is missing
            // is only left out. With A missing, ["A", "B"] becomes ["B"]; a family may even end up
            // empty and still count as defined.
            if (!facesIt->contains(faceName))
                return fail("family '" + name + "' names unknown face '" + faceName + "'");
            if (faces.count(faceName)) names.push_back(faceName);
        }
        families.emplace(name, std::move(names));
    }

    // Without a "default" entry the current default name is kept, and the new list must then
    // define a family of that name or the load fails.
    std::string defaultFamily = defaultFamily_;
    if (auto it = j.find("default"); it != j.end()) {
        if (!it->is_string()) return fail("\"default\" must be a family name");
        defaultFamily = it->get<std::string>();
    }
    if (!families.count(defaultFamily))
        return fail("the default family '" + defaultFamily + "' is not defined");

    faces_ = std::move(faces);
    families_ = std::move(families);
    defaultFamily_ = std::move(defaultFamily);
    // Cached fonts were opened from the old tables. Callers that still hold one keep it alive
    // through their shared_ptr.
    open_.clear();
    reportedUnknown_.clear();
    return true;
}

// Only the fonts a change touches are opened again: a language that adds its own face must not
// make every other family reopen its font files.
void FontLibrary::ForgetFontsUsing(const std::string& face) {
    // Entries whose family is not in families_ go too: Get can store one under a default name that
    // is not defined, and there is no face list to tell whether the change matters to it.
    std::erase_if(open_, [&](const auto& entry) {
        const auto family = families_.find(entry.first.first);
        return family == families_.end() ||
               std::find(family->second.begin(), family->second.end(), face) != family->second.end();
    });
}

void FontLibrary::AddFace(FontFaceSource face) {
    // The name is copied first because it is needed as the key and again after `face` has been
    // moved from.
    auto name = face.name;
    faces_[name] = std::move(face);
    ForgetFontsUsing(name);
}

// Face names are not checked here. FacesOf skips those without a face, so a family may be set
// before its faces; AddFace then drops the fonts cached for it, and the next Get picks the new
// face up.
void FontLibrary::SetFamily(const std::string& family, std::vector<std::string> faceNames) {
    families_[family] = std::move(faceNames);
    std::erase_if(open_, [&](const auto& entry) { return entry.first.first == family; });
}

void FontLibrary::RemoveFamily(const std::string& family) {
    families_.erase(family);
    std::erase_if(open_, [&](const auto& entry) { return entry.first.first == family; });
    // Lets the next Get of this name log the fallback again, even if the name was already reported
    // before the family was added.
    std::erase(reportedUnknown_, family);
}

// Families keep the name in their lists, where FacesOf passes over it. Adding a face of the same
// name later puts it back at its old place in the fallback order.
void FontLibrary::RemoveFace(const std::string& face) {
    ForgetFontsUsing(face);
    faces_.erase(face);
}

std::vector<FontFaceSource> FontLibrary::FacesOf(const std::string& family) const {
    std::vector<FontFaceSource> out;
    auto it = families_.find(family);
    if (it == families_.end()) return out;
    for (const auto& name : it->second)
        if (auto f = faces_.find(name); f != faces_.end()) out.push_back(f->second);
    return out;
}

std::vector<std::string> FontLibrary::FamilyNames() const {
    std::vector<std::string> out;
    for (const auto& [name, list] : families_)
        out.push_back(name);
    return out;
}

std::shared_ptr<Font> FontLibrary::Get(const std::string& family, int pixelSize) {
    std::string name = family.empty() ? defaultFamily_ : family;
    if (!families_.count(name)) {
        if (std::find(reportedUnknown_.begin(), reportedUnknown_.end(), name) == reportedUnknown_.end()) {
            Log::Error("FontLibrary: unknown font family '" + name + "'; using '" + defaultFamily_ + "'");
            reportedUnknown_.push_back(name);
        }
        name = defaultFamily_;
    }
    // The key holds the name after fallback, so empty and unknown names share the default family's
    // font: with the default "Default", Get("", 24) and Get("Nope", 24) both use ("Default", 24).
    const auto key = std::make_pair(name, pixelSize);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    auto font = Font::Open(name, FacesOf(name), pixelSize);
    // A failure is remembered too, so a broken family is reported once rather than every frame.
    open_.emplace(key, font);
    return font;
}

}  // namespace engine
