/*
 * Loads the two data files the server hands out, the game configuration and the campaign list with
 * its pictures, checks them and keeps the result in memory. Both loaders go through ReadDataFile,
 * which joins the capped file read with ParseJson, and both give up at the first problem with null
 * and a reason that starts from the file's path. The configuration ends up as compact text plus an
 * address made from its id and hash; each campaign keeps its PNG bytes beside its fields. Once
 * loaded, the objects are only read: Answer builds links from the same ids and paths by which
 * requests are later matched.
 */
#include "server/ServedContent.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/records/JsonRecord.h"
#include "engine/records/RecordError.h"
#include "src/core/records/GameConfig.h"

namespace BoltfallServer {

namespace {

constexpr std::size_t MAX_DATA_FILE = 1024 * 1024;

// Ids become part of served paths, so '/' and other characters with a meaning in an address are
// refused. What passes here also passes through UrlEncode unchanged.
bool IsSafeId(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_' || c == '.';
        if (!ok) return false;
    }
    // "." and ".." consist of allowed characters but mean directories in a path, so they are ruled
    // out separately.
    return s != "." && s != "..";
}

// The zero padding gives a fixed 16 digits, so 255 becomes "00000000000000ff"; the buffer's 17th
// byte holds the terminator.
std::string Hex64(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// The multiplication wraps modulo 2^64, which unsigned arithmetic defines. Reading the text as
// unsigned char keeps bytes above 127 from being sign-extended, so the result does not depend on
// whether char is signed.
std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Width and height from a PNG's header chunk, or false when the bytes are not a PNG.
bool PngSize(const std::string& bytes, int& width, int& height) {
    static const char SIGNATURE[] = "\x89PNG\r\n\x1a\n";
    // 24 bytes cover all that is read below: the 8-byte signature, 4 bytes of chunk length, the
    // type "IHDR" at 12, the width at 16 and the height at 20.
    if (bytes.size() < 24 || bytes.compare(0, 8, SIGNATURE, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0) {
        return false;
    }
    // PNG stores numbers with the high byte first: 00 00 01 00 reads as 256. The cast to unsigned
    // char stops a byte such as 0x80 from spreading its sign over the upper bits.
    auto be32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i)
            v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    const std::uint32_t w = be32(16), h = be32(20);
    // The upper bound also guarantees that both values fit an int.
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// "256x256" -> 256 (the game uses the part before the first x as the cell size).
int CellSize(const std::string& resolution) {
    const auto x = resolution.find('x');
    if (x == std::string::npos || x == 0) return 0;
    int v = 0;
    auto [end, ec] = std::from_chars(resolution.data(), resolution.data() + x, v);
    // The number must fill everything before the x: "25 6x256" stops at the space and gives 0.
    // Zero is the failure value, which the caller must rule out before dividing by the result.
    if (ec != std::errc() || end != resolution.data() + x || v <= 0) return 0;
    return v;
}

// Throws when `object` holds a key that T does not declare.
template <class T>
void RejectUnknownKeys(const Json& object, const std::string& prefix) {
    if (!object.is_object()) return;  // the record reader names the wrong kind
    std::vector<std::string> names;
    // The key names come from the record's own Reflect, called on a throwaway instance, so a field
    // added there is accepted here without a second list. Only this level is checked; a nested
    // record needs its own call with a prefix, which turns a stray key x into "adsFrequencyDef.x".
    T record{};
    auto collect = [&](const char* name, auto&) { names.emplace_back(name); };
    record.Reflect(collect);
    for (const auto& [key, value] : object.items()) {
        if (std::find(names.begin(), names.end(), key) == names.end()) {
            throw engine::RecordError("unknown key \"" + prefix + key + "\"");
        }
    }
}

}  // namespace

bool ReadFileCapped(const std::string& path, std::size_t maxBytes, std::string& out, std::string& error) {
    // The error_code overload reports a missing file through ec instead of throwing. The size is
    // checked before the buffer is allocated, so an oversized file costs no memory.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read " + path + ": " + ec.message();
        return false;
    }
    if (size > maxBytes) {
        error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    out.assign(static_cast<std::size_t>(size), '\0');
    // Asking for exactly the measured size makes a file that shrank in the meantime a failure
    // rather than text padded with zero bytes. By then out has already been overwritten, so
    // callers must not use it after false.
    if (!in || !in.read(out.data(), static_cast<std::streamsize>(size))) {
        error = "cannot read " + path;
        return false;
    }
    return true;
}

namespace {

// A data file of the server (configuration, campaigns) as JSON, through the same caps as a body.
std::optional<Json> ReadDataFile(const std::string& path, std::string& error) {
    std::string text;
    if (!ReadFileCapped(path, MAX_DATA_FILE, text, error)) return std::nullopt;
    std::string reason;
    // The parser gets the same byte cap as the file read, so a file that was read is not then
    // refused for its size.
    auto json = ParseJson(text, {MAX_DATA_FILE, 8}, reason);
    if (!json) error = path + ": " + reason;
    return json;
}

}  // namespace

std::unique_ptr<ServedConfig> ServedConfig::Load(const std::string& path, std::string& error) {
    auto json = ReadDataFile(path, error);
    if (!json) return nullptr;
    // The file is read the way the game reads the downloaded configuration, so whatever the game
    // would refuse is refused here first; beyond that, a key the game does not know is a typo.
    Zandor::GameConfig config;
    try {
        // This check has to come first: RejectUnknownKeys returns quietly for anything but an
        // object, and the lookups below need one.
        if (!json->is_object()) throw engine::RecordError("the configuration must be a JSON object");
        RejectUnknownKeys<Zandor::GameConfig>(*json, "");
        // The non-const operator[] would insert a null under a missing key and so change the text
        // dumped later; contains prevents that.
        if (json->contains("adsFrequencyDef")) {
            RejectUnknownKeys<Zandor::AdsFrequencyDef>((*json)["adsFrequencyDef"], "adsFrequencyDef.");
        }
        if (!json->contains("cfgId")) throw engine::RecordError("cfgId is required");
        if (!json->contains("levelsData")) throw engine::RecordError("levelsData is required");
        engine::JsonRecord::FromJson(*json, config);
    } catch (const engine::RecordError& e) {
        error = path + ": " + e.what();
        return nullptr;
    }
    if (!IsSafeId(config.cfgId)) {
        error = path + ": cfgId may hold only letters, digits, '-', '_' and '.'";
        return nullptr;
    }
    // A levelsData of null passes the check for presence above, so the value itself is tested
    // before it is dereferenced.
    if (!config.levelsData) {
        error = path + ": levelsData must be a list, not null";
        return nullptr;
    }
    const std::vector<std::string>& levels = *config.levelsData;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i].empty()) {
            error = path + ": levelsData[" + std::to_string(i) + "] is empty";
            return nullptr;
        }
    }
    auto served = std::make_unique<ServedConfig>();
    served->cfgId_ = config.cfgId;
    // The parsed document is served, not the file's bytes. Changing only the whitespace of the
    // file therefore keeps the address, while reordering its keys gives a new one, because
    // ordered_json keeps their order.
    served->text_ = json->dump();
    served->filePath_ = "config/" + served->cfgId_ + "-" + Hex64(Fnv1a(served->text_)) + ".json";
    return served;
}

std::unique_ptr<CampaignCatalog> CampaignCatalog::Load(const std::string& path, std::string& error) {
    auto json = ReadDataFile(path, error);
    if (!json) return nullptr;
    // Picture names are resolved against the folder of the campaigns file, not the working
    // directory.
    const auto folder = std::filesystem::path(path).parent_path();
    auto catalog = std::make_unique<CampaignCatalog>();
    std::string reason;
    FieldReader r(*json, "", reason);
    const Json* list = r.Array("campaigns", 0, MAX_CAMPAIGNS);
    if (list == nullptr) {
        error = path + ": " + reason;
        return nullptr;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string where = "campaigns[" + std::to_string(i) + "]";
        Campaign c;
        std::string image;
        // Each entry has its own reader, and so its own ok state, but all of them write to the one
        // reason. The checks below test cr.ok() first so that the earliest failure is the one
        // reported.
        FieldReader cr((*list)[i], where, reason);
        cr.String("campaignId", c.campaignId, true, 64)
            .String("name", c.name, true)
            .String("bundleId", c.bundleId, true)
            .String("appId", c.appId)
            .String("resolution", c.resolution, true, 32)
            .String("image", image, true);
        if (cr.ok() && !IsSafeId(c.campaignId))
            cr.Fail(where + ".campaignId may hold only letters, digits, '-', '_', '.'");
        if (cr.ok() && catalog->Find(c.campaignId) != nullptr)
            cr.Fail(where + ".campaignId repeats an earlier one");
        // Normalising first exposes a path that climbs out: "a/../../b.png" becomes "../b.png" and
        // is refused, while "a/../b.png" becomes "b.png" and passes.
        const auto relative = std::filesystem::path(image).lexically_normal();
        if (cr.ok() && (relative.is_absolute() || relative.empty() || *relative.begin() == "..")) {
            cr.Fail(where + ".image must be a file name inside the campaigns folder");
        }
        const int cell = CellSize(c.resolution);
        if (cr.ok() && cell == 0) cr.Fail(where + ".resolution must read WIDTHxHEIGHT, such as 256x256");
        // Beyond this point cell is above zero, which the two remainders below rely on.
        if (!cr.ok()) {
            error = path + ": " + reason;
            return nullptr;
        }
        const std::string file = (folder / relative).string();
        if (!ReadFileCapped(file, MAX_PICTURE_BYTES, c.picture, error)) return nullptr;
        if (!PngSize(c.picture, c.width, c.height)) {
            error = file + " is not a PNG picture";
            return nullptr;
        }
        // The game cuts the sheet into cells of this size; a sheet that does not divide would
        // show cut-off frames.
        if (c.width % cell != 0 || c.height % cell != 0) {
            error = file + ": a " + std::to_string(c.width) + "x" + std::to_string(c.height) +
                    " sheet does not divide into cells of " + std::to_string(cell) + " pixels";
            return nullptr;
        }
        catalog->campaigns_.push_back(std::move(c));
    }
    return catalog;
}

// The pointer leads into campaigns_ and is valid as long as the catalog lives, since only Load
// adds entries. A linear search is enough for at most MAX_CAMPAIGNS entries.
const CampaignCatalog::Campaign* CampaignCatalog::Find(const std::string& campaignId) const {
    for (const Campaign& c : campaigns_) {
        if (c.campaignId == campaignId) return &c;
    }
    return nullptr;
}

// Used both for writing the links and for matching requests, so the two agree. The file route in
// ServiceServer::InstallRoutes has its own pattern, which must keep matching this form.
std::string CampaignCatalog::PicturePath(const Campaign& c) {
    return "promo/images/" + c.campaignId + ".png";
}

// baseUrl must end in "/", because the relative paths are appended as they are.
Json CampaignCatalog::Answer(const std::string& baseUrl, const std::string& zdUid) const {
    Json out = Json::array();
    const std::string user = "&zdUid=" + UrlEncode(zdUid);
    for (const Campaign& c : campaigns_) {
        const std::string query = "?campaignId=" + UrlEncode(c.campaignId) + user;
        Json j;
        j["imageLink"] = baseUrl + PicturePath(c);
        j["clickedLink"] = baseUrl + "promo/click" + query;
        j["name"] = c.name;
        j["impressionLink"] = baseUrl + "promo/impression" + query;
        j["campaignId"] = c.campaignId;
        j["bundleId"] = c.bundleId;
        j["appId"] = c.appId;
        j["resolution"] = c.resolution;
        out.push_back(std::move(j));
    }
    return out;
}

std::string UrlEncode(const std::string& text) {
    static const char* HEX = "0123456789ABCDEF";
    std::string out;
    // Works byte by byte, so a UTF-8 character becomes several escapes: "é" is C3 A9 and gives
    // "%C3%A9". The unsigned type keeps c >> 4 within 0 to 15, the range of HEX.
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

}  // namespace BoltfallServer
