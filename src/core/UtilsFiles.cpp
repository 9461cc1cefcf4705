// The parts of Utils that touch files: record files in the persistent data folder and whole-file
// reads.
#include <fstream>
#include <system_error>

#include "engine/storage/AssetPackage.h"
#include "engine/storage/Paths.h"
#include "src/core/Utils.h"

namespace Zandor {
namespace {
// Largest file LoadTextFile and LoadDataFile take in (they hold it whole in memory).
constexpr std::size_t kMaxWholeFile = std::size_t{64} << 20;

// The search returns npos for an empty string as well as for one made up of whitespace, so both ""
// and " \t" count as blank.
bool IsBlank(const std::string& s) {
    return s.find_first_not_of(" \t\r\n\v\f") == std::string::npos;
}

// A name of a file directly inside a folder: not empty, not "." or "..", no separator, no NUL.
bool IsPlainFileName(const std::string& name) {
    // The NUL test matters because a std::string can hold one in the middle, while system file
    // calls stop reading the name there.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool IsRegularFile(const std::filesystem::path& path) {
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing, so a missing
    // path is simply not a regular file.
    return std::filesystem::is_regular_file(path, ec);
}
}  // namespace

std::filesystem::path Utils::RecordFilePath(const std::string& fileName, const std::string& directoryPath) {
    if (!IsPlainFileName(fileName))
        throw std::invalid_argument("Record file name '" + fileName + "' is not a plain file name");
    // A blank directory selects the persistent data folder; any other value is used exactly as
    // given, without trimming.
    const std::string folder = IsBlank(directoryPath) ? engine::Paths::PersistentDataPath() : directoryPath;
    if (folder.empty()) throw std::runtime_error("There is no persistent data folder");
    return std::filesystem::path(folder) / fileName;
}

bool Utils::IsSaveFileExist(const std::string& fileName) {
    // The name is tested here first, so a bad one gives false instead of the exception that
    // RecordFilePath would throw.
    if (!IsPlainFileName(fileName)) return false;
    const std::string folder = engine::Paths::PersistentDataPath();
    return !folder.empty() && IsRegularFile(std::filesystem::path(folder) / fileName);
}

bool Utils::DeleteSaveFile(const std::string& fileName) {
    try {
        // A file that is not there returns false without a log entry; only a removal that goes
        // wrong is logged.
        if (!IsSaveFileExist(fileName)) return false;
        std::error_code ec;
        // remove returns false without an error code when the file vanished after the check, so
        // both results are tested. The throw goes no further than the handler below, and the
        // caller sees false.
        if (!std::filesystem::remove(RecordFilePath(fileName, {}), ec) || ec)
            throw std::runtime_error("Could not delete '" + fileName + "': " + ec.message());
        return true;
    } catch (const std::exception& e) {
        Logger::Error(e.what(), Logger::TAG);
        return false;
    }
}

std::string Utils::LoadTextFile(const std::string& dataPath) {
    // A missing file and an empty file both give "" here; LoadDataFile keeps the two apart by
    // returning nullopt for the missing one.
    if (!IsRegularFile(dataPath)) return {};
    const std::vector<std::uint8_t> bytes = engine::AtomicFile::Read(dataPath, kMaxWholeFile);
    return std::string(bytes.begin(), bytes.end());
}

std::optional<std::vector<std::uint8_t>> Utils::LoadDataFile(const std::string& dataPath) {
    if (!IsRegularFile(dataPath)) return std::nullopt;
    return engine::AtomicFile::Read(dataPath, kMaxWholeFile);
}

engine::Routine Utils::GetPackagedAssetPackage(
    std::string dataPath, std::function<void(std::shared_ptr<engine::AssetPackage>)> callback) {
    constexpr const char* kTag = "[AssetPackage]";
    try {
        std::string error;
        const std::string file = engine::Paths::ResolvePackaged(dataPath, &error);
        std::shared_ptr<engine::AssetPackage> package;
        if (file.empty())
            error = "packaged path '" + dataPath + "' refused: " + error;
        else
            package = engine::AssetPackage::Open(file, &error);
        // A refused path and a failed open both leave package null, so either one logs the error
        // and the callback is not run.
        if (package) {
            if (callback) callback(std::move(package));
        } else {
            Logger::Error(error, kTag);
        }
    } catch (const std::exception& e) {
        Logger::Error(e.what(), kTag);
    }
    // This wait comes after the callback, so the routine ends no earlier than the next frame even
    // though the package was delivered before it.
    co_await engine::NextFrame();
}

}  // namespace Zandor
