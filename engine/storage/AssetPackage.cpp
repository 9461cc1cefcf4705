/*
 * Reads and writes single-file archives of named byte blocks. Open() checks the whole index
 * against the real file size and keeps it in a map together with the open stream; later loads look
 * a name up there, seek and read. Text and data asset loading are layers over LoadBytes(), so a
 * missing entry or an unloaded package is detected in one place. Write() produces the same layout
 * from memory and applies the same caps. Failures are reported through an optional error string.
 */
#include "engine/storage/AssetPackage.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

#include "engine/core/FieldIO.h"
#include "engine/core/JsonInput.h"

namespace engine {

namespace {

constexpr char kMagic[8] = {'B', 'F', 'P', 'K', 'G', 1, 0, 0};

// Returns false so that a caller can report and leave in one statement; with a null error the
// reason is dropped.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

template <class T>
bool ReadLe(std::istream& in, T& value) {
    unsigned char b[sizeof(T)];
    if (!in.read(reinterpret_cast<char*>(b), sizeof(T))) return false;
    value = 0;
    // Folds the bytes from the last to the first, so the result does not depend on the machine's
    // byte order: the bytes 34 12 (hex) give 0x12, then 0x1234.
    for (std::size_t i = sizeof(T); i-- > 0;)
        value = static_cast<T>((value << 8) | b[i]);
    return true;
}

template <class T>
void WriteLe(std::vector<std::uint8_t>& out, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out.push_back(static_cast<std::uint8_t>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFF));
}

}  // namespace

std::unique_ptr<AssetPackage> AssetPackage::Open(const std::string& path, std::string* error) {
    const auto fail = [&](const std::string& why) {
        Fail(error, "resource package '" + path + "': " + why);
        return nullptr;
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return fail("no such file");
    const std::uint64_t fileSize = std::filesystem::file_size(path, ec);
    if (ec) return fail("cannot read its size: " + ec.message());
    if (fileSize > kMaxFileSize) return fail("larger than " + std::to_string(kMaxFileSize >> 20) + " MiB");

    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<AssetPackage> package(new AssetPackage());
    package->path_ = path;
    package->file_.open(path, std::ios::binary);
    std::istream& in = package->file_;
    if (!in) return fail("cannot be opened");
    char magic[sizeof(kMagic)];
    if (!in.read(magic, sizeof(magic)) || std::memcmp(magic, kMagic, sizeof(kMagic)) != 0)
        return fail("not a resource package (bad magic or version)");
    std::uint32_t count = 0;
    if (!ReadLe(in, count)) return fail("truncated index");
    if (count > kMaxEntries) return fail("too many entries (" + std::to_string(count) + ")");
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint16_t nameLength = 0;
        if (!ReadLe(in, nameLength)) return fail("truncated index");
        if (nameLength == 0 || nameLength > kMaxNameLength)
            return fail("entry " + std::to_string(i) + " has a name of " + std::to_string(nameLength) +
                        " bytes");
        std::string name(nameLength, '\0');
        Entry entry;
        if (!in.read(name.data(), nameLength) || !ReadLe(in, entry.offset) || !ReadLe(in, entry.size))
            return fail("truncated index");
        // Written as a subtraction because offset + size could wrap around in 64 bits; the first
        // test keeps the subtraction itself from going below zero. In a file of 100 bytes, offset
        // 90 with size 20 fails, as 20 > 10.
        if (entry.offset > fileSize || entry.size > fileSize - entry.offset)
            return fail("entry '" + name + "' lies outside the file");
        // The map refuses a second entry of the same name. By now the name may have been moved
        // from, so the message cannot quote it.
        if (!package->index_.emplace(std::move(name), entry).second) return fail("entry name given twice");
    }
    package->loaded_ = true;
    return package;
}

bool AssetPackage::Write(const std::string& path,
                         const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& entries,
                         std::string* error) {
    if (entries.size() > kMaxEntries) return Fail(error, "too many entries");
    std::set<std::string> names;
    // Offsets count from the start of the file, so the index length must be known before the first
    // one is written. One entry named "font" gives 12 + 2 + 4 + 16 = 34, and its bytes start at
    // 34.
    std::uint64_t indexSize = sizeof(kMagic) + 4;
    for (const auto& [name, bytes] : entries) {
        if (name.empty() || name.size() > kMaxNameLength) return Fail(error, "bad entry name '" + name + "'");
        if (!names.insert(name).second) return Fail(error, "entry '" + name + "' given twice");
        indexSize += 2 + name.size() + 16;
    }
    std::vector<std::uint8_t> head(kMagic, kMagic + sizeof(kMagic));
    WriteLe(head, static_cast<std::uint32_t>(entries.size()));
    std::uint64_t offset = indexSize;
    for (const auto& [name, bytes] : entries) {
        WriteLe(head, static_cast<std::uint16_t>(name.size()));
        head.insert(head.end(), name.begin(), name.end());
        WriteLe(head, offset);
        WriteLe(head, static_cast<std::uint64_t>(bytes.size()));
        offset += bytes.size();
    }
    if (offset > kMaxFileSize) return Fail(error, "the package would exceed the size cap");
    // The temporary file lies in the target's folder, so the rename stays within one file system
    // and the old package remains in place until the new one is fully written.
    const std::string temp = path + ".tmp";
    {
        // The inner scope closes the stream before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
        for (const auto& [name, bytes] : entries)
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        // Stream errors persist, so this one test also catches a failure of any write above.
        if (!out.flush()) {
            std::remove(temp.c_str());
            return Fail(error, "cannot write '" + temp + "'");
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::remove(temp.c_str());
        return Fail(error, "cannot replace '" + path + "': " + ec.message());
    }
    return true;
}

std::vector<std::string> AssetPackage::EntryNames() const {
    std::vector<std::string> names;
    // The map is ordered, so the names come out sorted, not in file order.
    for (const auto& [name, entry] : index_)
        names.push_back(name);
    return names;
}

// Each call moves the read position of the shared stream, so loads from one package must not
// overlap.
AssetPackage::Bytes AssetPackage::LoadBytes(const std::string& name, std::string* error) const {
    if (!loaded_) {
        Fail(error, "resource package '" + path_ + "' was unloaded");
        return nullptr;
    }
    const auto it = index_.find(name);
    if (it == index_.end()) {
        Fail(error, "resource package '" + path_ + "' has no entry '" + name + "'");
        return nullptr;
    }
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(it->second.size));
    // A failed read leaves error flags on the stream that would make every later load fail too.
    file_.clear();
    file_.seekg(static_cast<std::streamoff>(it->second.offset));
    // An entry of size 0 reads successfully and gives an empty vector, not null.
    if (!file_.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()))) {
        Fail(error, "resource package '" + path_ + "': cannot read entry '" + name + "'");
        return nullptr;
    }
    return bytes;
}

// An empty entry and a failure both give an empty string; only the error text tells them apart.
std::string AssetPackage::LoadText(const std::string& name, std::string* error) const {
    const Bytes bytes = LoadBytes(name, error);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

std::shared_ptr<DataAsset> AssetPackage::LoadAsset(const std::string& name, std::string* error) const {
    // A local string that starts empty: text left in *error by an earlier call would otherwise
    // look like a failure of this one.
    std::string why;
    const std::string text = LoadText(name, &why);
    if (!why.empty()) {
        Fail(error, why);
        return nullptr;
    }
    const std::string file = path_ + ":" + name;
    auto doc = ParseJsonText(text, file, &why);
    if (!doc) {
        Fail(error, why);
        return nullptr;
    }
    if (!doc->is_object() || !doc->contains("type") || !(*doc)["type"].is_string()) {
        Fail(error, file + ": a data asset needs a \"type\"");
        return nullptr;
    }
    const AssetTypeInfo* info = Registry::FindAssetType((*doc)["type"].get<std::string>());
    if (!info) {
        Fail(error, file + ": unknown data asset type '" + (*doc)["type"].get<std::string>() + "'");
        return nullptr;
    }
    std::shared_ptr<DataAsset> asset = info->create();
    ReadContext ctx;
    ctx.file = file;
    try {
        info->read(*asset, *doc, ctx);
    } catch (const std::exception& e) {
        Fail(error, e.what());
        return nullptr;
    }
    // Runs only once every field has been read; an asset whose read threw is discarded without it.
    asset->OnLoaded();
    return asset;
}

// The index stays, so Contains() and EntryNames() still answer afterwards; LoadBytes() checks the
// flag before it touches the closed stream.
void AssetPackage::Unload() {
    loaded_ = false;
    file_.close();
}

}  // namespace engine
