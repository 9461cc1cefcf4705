/*
 * Gathers the installation's identity from the machine, the native services and the preference
 * store, and announces it to the server. Init comes first: it fills the device facts, then loads
 * the stored identifier or has GenerateZDUID create one. MakeAuthenInfo copies those members into
 * a request body, and RequestingZDUID posts it. The native lookups may throw; their failures are
 * logged and leave an empty value, so start-up continues.
 */
#include "src/services/DeviceInfo.h"

#include <sys/utsname.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <exception>
#include <fstream>
#include <random>

#include "engine/net/WebRequest.h"
#include "engine/storage/Preferences.h"
#include "src/core/Logger.h"
#include "src/core/Md5.h"
#include "src/core/OfflineData.h"
#include "src/core/Utils.h"
#include "src/services/GameInfo.h"
#include "src/services/MakerApi.h"
#include "src/services/NativeServices.h"
#include "src/services/SaveString.h"
#include "src/services/ServiceRecords.h"

namespace Zandor {
namespace {

std::string Upper(std::string s) {
    // The lambda takes unsigned char because toupper is undefined for negative values, which a
    // plain char can hold.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Quotes are stripped along with blanks because values in os-release may be quoted. Only the ends
// are touched; text made up entirely of such characters becomes empty.
std::string Trim(std::string s) {
    const auto first = s.find_first_not_of(" \t\r\n\"");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n\"");
    return s.substr(first, last - first + 1);
}

// The first line of a small system file, trimmed; empty when it cannot be read.
std::string FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    return Trim(line.substr(0, 256));
}

std::string Hyphenate(std::string hex) {
    // Each position counts the hyphens already inserted, so the order must stay ascending. The
    // input must be 32 hex digits, which become 36 characters grouped 8-4-4-4-12.
    for (std::size_t at : {8u, 13u, 18u, 23u})
        hex.insert(at, "-");
    return hex;
}

}  // namespace

void DeviceInfo::Init(const std::function<void()>& callback) {
    if (isInitialized) return;
    // Set before the work starts, so a call to Init from within callback returns at once.
    isInitialized = true;

    deviceModel = MachineModel();
    developerDeviceID = MachineDeviceId();

    Logger::Important("Start Getting Country", TAG);
    try {
        country = Upper(NativeServices::GetCountryCode());
    } catch (const std::exception& e) {
        Logger::Error(e.what(), TAG);
        country.clear();
    }
    Logger::Important("Getting Country: " + country, TAG);

    Logger::Important("Getting Advertising ID", TAG);
    try {
        advertisingID = NativeServices::GetAdvertisingIdentifier();
    } catch (const std::exception& e) {
        Logger::Error(e.what(), TAG);
        advertisingID.clear();
    }
    Logger::Important("Got Advertising ID:" + advertisingID, TAG);

    Logger::Important("Get limitedAdTrackingInteger", TAG);
    // A missing advertising identifier, whether empty or failed, counts as limited tracking.
    limitedAdTrackingInteger = advertisingID.empty() ? 1 : 0;
    Logger::Important("Getting limitedAdTrackingInteger:" + std::to_string(limitedAdTrackingInteger), TAG);

    osVersion = MachineOsVersion();
    platform = PLATFORM;

    zdUID = OfflineData::GetString(SaveString::ZDUID);
    // A stored identifier wins even if the advertising identifier has changed since. This has to
    // follow the advertising lookup, whose result seeds a new identifier. GenerateZDUID sets
    // shouldAuthen itself, so the stored flag is read only for an existing identifier.
    if (zdUID.empty())
        GenerateZDUID(advertisingID);
    else
        shouldAuthen = OfflineData::GetBool(SaveString::NEED_ATHEN, false);

    // From here on every log line names the player.
    Logger::SetUserIdSource([] { return Exists() ? Instance().ZDUID() : std::string(); });
    Logger::Important("Init Device Done", TAG);
    if (callback) callback();
}

void DeviceInfo::GenerateZDUID(const std::string& fromID) {
    if (!zdUID.empty()) return;
    // Hashing gives the same identifier for the same advertising identifier, even after the
    // preference store is lost. Without one the identifier is random and survives only in the
    // store.
    zdUID = fromID.empty() ? NewGuid() : GenerateUID(fromID);
    OfflineData::SetString(SaveString::ZDUID, zdUID);
    OfflineData::SetBool(SaveString::NEED_ATHEN, true);
    // The identifier is written at once rather than at the next pause: a run that crashes before
    // pausing would otherwise come back as a new player, and every event it had queued would be
    // attributed to a stranger.
    engine::Preferences::Default().Save();
    shouldAuthen = true;
    // Not stored, so it is true only in the run that created the identifier, whereas the
    // authentication flag is also kept for later runs.
    shouldTrackFirstOpen = true;
}

std::string DeviceInfo::GenerateUID(const std::string& uid) {
    Md5 md5;
    md5.Update(uid);
    std::array<std::uint8_t, 16> hash = md5.Finish();
    // Puts version 3 in the high half of byte 6 and the variant bits 10 at the top of byte 8: 0xA7
    // becomes 0x37 and 0xD2 becomes 0x92. Changing this or the hashed text would give existing
    // advertising identifiers different results.
    hash[6] = static_cast<std::uint8_t>((hash[6] & 0x0F) | 0x30);
    hash[8] = static_cast<std::uint8_t>((hash[8] & 0x3F) | 0x80);
    return Hyphenate(Md5::ToHex(hash));
}

std::string DeviceInfo::NewGuid() {
    // Not the world's seeded generator: seeded runs would hand every installation the same id.
    static std::mt19937_64 generator{std::random_device{}()};
    std::array<std::uint8_t, 16> bytes{};
    // Two 64-bit draws fill the 16 bytes, lowest byte first.
    for (std::size_t i = 0; i < bytes.size(); i += 8) {
        const std::uint64_t r = generator();
        for (std::size_t k = 0; k < 8; ++k)
            bytes[i + k] = static_cast<std::uint8_t>(r >> (8 * k));
    }
    // Version 4 marks a random identifier, so the third group starts with 4 here and with 3 in
    // GenerateUID.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return Hyphenate(Md5::ToHex(bytes));
}

const std::string& DeviceInfo::Country() {
    if (country.empty()) {
        try {
            country = Upper(NativeServices::GetCountryCode());
        } catch (const std::exception& e) {
            Logger::Error(e.what(), "[DeviceInfo-country]");
            country.clear();
        }
    }
    return country;
}

AuthenInfo DeviceInfo::MakeAuthenInfo(const GameInfo& gameInfo) const {
    AuthenInfo info;
    info.advertisingId = limitedAdTrackingInteger == 1 ? std::string() : advertisingID;
    info.developerDeviceId = developerDeviceID;
    info.bundleId = gameInfo.bundleId;
    info.platform = PLATFORM;
    // Takes the stored value without the retry that Country() makes, so it stays empty until a
    // lookup has succeeded.
    info.country = country;
    info.device = deviceModel;
    info.osVersion = osVersion;
    info.zdUid = zdUID;
    return info;
}

// The shared pointer is taken by value so that the coroutine keeps the game info alive across the
// wait. A second call returns while one is running, unless force is set.
engine::Routine DeviceInfo::RequestingZDUID(std::shared_ptr<GameInfo> gameInfo, bool force) {
    if (isRequestingZDUID && !force) co_return;
    if (!gameInfo) co_return;
    isRequestingZDUID = true;
    if (limitedAdTrackingInteger == 1) advertisingID.clear();

    // The body is built before the wait, so later changes to the members do not affect it. The
    // local request keeps the response readable after the wait.
    auto request = MakerApi::PostRecord(*gameInfo, AUTHEN_V2, MakeAuthenInfo(*gameInfo), MakerApi::kTimeout);
    co_await engine::Await(request->Send());

    switch (MakerApi::Classify(*request)) {
        case MakerApi::Outcome::Failed:
            Logger::Error(MakerApi::FailureText(*request, " - Authen Error with message: "), Logger::TAG);
            break;
        case MakerApi::Outcome::Success: {
            const std::string text = request->text();
            Logger::Error(std::to_string(request->responseCode()) + "Authen response - Message: " + text,
                          Logger::TAG);
            // The answer is parsed as an object with a single field: {"zduid":"ab-12"} is stripped
            // to zduid:ab-12 and split into zduid and ab-12.
            if (force) {
                std::string stripped;
                for (char c : text)
                    if (c != '{' && c != '}' && c != '"') stripped += c;
                std::vector<std::string> pieces;
                std::size_t start = 0;
                for (std::size_t colon; (colon = stripped.find(':', start)) != std::string::npos;
                     start = colon + 1)
                    pieces.push_back(stripped.substr(start, colon - start));
                // The tail is added even when there is no colon, so pieces[0] exists for an empty
                // answer too.
                pieces.push_back(stripped.substr(start));
                std::string first = pieces[0];
                std::transform(first.begin(), first.end(), first.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                if (first == "zduid" && pieces.size() > 1) {
                    zdUID = pieces[1];
                    OfflineData::SetString(SaveString::ZDUID, zdUID);
                    engine::Preferences::Default().Save();
                }
            }
            Logger::Info("[Authen]Response ZDUID: " + zdUID, Logger::TAG);
            break;
        }
        case MakerApi::Outcome::Other:
            Logger::Info("[Authen]Response code: " + std::to_string(request->responseCode()), Logger::TAG);
            break;
    }
    // Reached after each outcome, so a failed request does not block the next one.
    isRequestingZDUID = false;
}

std::string DeviceInfo::MachineModel() {
    const std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    utsname u{};
    // A failed uname leaves the machine part empty. The result reads like "Model (x86_64)", or
    // "Linux x86_64" when the product name cannot be read.
    const std::string machine = ::uname(&u) == 0 ? u.machine : "";
    if (!product.empty()) return product + " (" + machine + ")";
    return "Linux " + machine;
}

std::string DeviceInfo::MachineOsVersion() {
    std::string pretty;
    std::ifstream in("/etc/os-release");
    // Stops at the first non-empty PRETTY_NAME. The 12 characters skipped are the key and its
    // equals sign, so PRETTY_NAME="Debian 12" yields Debian 12, and the kernel name and release
    // are appended below.
    for (std::string line; pretty.empty() && std::getline(in, line);)
        if (line.rfind("PRETTY_NAME=", 0) == 0) pretty = Trim(line.substr(12, 256));
    utsname u{};
    const std::string kernel = ::uname(&u) == 0 ? std::string(u.sysname) + " " + u.release : "Linux";
    return pretty.empty() ? kernel : pretty + " / " + kernel;
}

std::string DeviceInfo::MachineDeviceId() {
    const std::string machineId = FirstLine("/etc/machine-id");
    // Hashing an empty identifier would give every such machine the same device identifier, so
    // empty is returned instead.
    if (machineId.empty()) return {};
    // Hashed with the game's own prefix, so the identifier cannot be matched with other programs'
    // uses of the machine identifier, nor turned back into it.
    return Utils::EncodeMd5("boltfall-device:" + machineId);
}

}  // namespace Zandor
