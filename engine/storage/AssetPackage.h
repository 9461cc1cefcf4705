#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class DataAsset;

// A resource package: one read-only file holding named entries (fonts, their descriptions and
// text materials), read by name. Opening reads only the index; an entry's bytes are read when it
// is asked for and belong to the caller from then on, so Unload() closes the file without taking
// back anything already handed out.
//
// File layout (integers little-endian):
//   "BFPKG\x01\0\0"                       8 bytes of magic and version
//   u32 count                              number of entries
//   count x { u16 nameLength, name bytes (UTF-8), u64 offset, u64 size }
//   entry bytes at their offsets
// A file that breaks the layout or the caps below (more entries, longer names, an entry outside
// the file, a name twice) does not open: every package is read through this one checked path.
class AssetPackage {
  public:
    using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

    static constexpr std::uint32_t kMaxEntries = 4096;
    static constexpr std::size_t kMaxNameLength = 255;
    static constexpr std::uint64_t kMaxFileSize = std::uint64_t{512} << 20;

    // nullptr with the reason in *error when the file is missing or malformed.
    static std::unique_ptr<AssetPackage> Open(const std::string& path, std::string* error);
    // Writes a package of the given entries (names unique, at most the caps); false with the
    // reason in *error. The file is replaced whole.
    static bool Write(const std::string& path,
                      const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& entries,
                      std::string* error);

    const std::string& path() const { return path_; }
    bool Contains(const std::string& name) const { return index_.count(name) > 0; }
    std::vector<std::string> EntryNames() const;
    // The bytes of an entry; nullptr with the reason in *error when there is none, when the
    // package was unloaded or when reading fails.
    Bytes LoadBytes(const std::string& name, std::string* error) const;
    std::string LoadText(const std::string& name, std::string* error) const;
    // An entry holding a data asset file ({"type": "<registered name>", ...}) read as that asset;
    // nullptr with the reason in *error when it is missing, malformed or of another type.
    std::shared_ptr<DataAsset> LoadAsset(const std::string& name, std::string* error) const;
    template <class T>
    std::shared_ptr<T> Load(const std::string& name, std::string* error) const {
        auto asset = std::dynamic_pointer_cast<T>(LoadAsset(name, error));
        if (!asset && error && error->empty()) *error = "entry '" + name + "' is not of the type asked for";
        return asset;
    }
    // Closes the file; entries handed out stay valid. Further loads fail.
    void Unload();
    bool IsLoaded() const { return loaded_; }

  private:
    struct Entry {
        std::uint64_t offset = 0;
        std::uint64_t size = 0;
    };
    AssetPackage() = default;
    std::string path_;
    std::map<std::string, Entry> index_;
    mutable std::ifstream file_;
    bool loaded_ = false;
};

}  // namespace engine
