#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/records/AtomicFile.h"
#include "engine/records/JsonRecord.h"
#include "engine/records/RecordCodec.h"
#include "src/core/Logger.h"

namespace engine {
class AssetPackage;
class Transform;
class WebRequest;
class Texture;
}  // namespace engine

namespace Zandor {

// A calendar date and time in UTC with millisecond resolution; covers the years 1 to 9999 that
// the date formats below use.
using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;

namespace detail {
template <class T>
struct IsRecordList : std::false_type {};
template <class E, class A>
struct IsRecordList<std::vector<E, A>> : std::bool_constant<engine::NrbfRecord<E>> {};

// What a record file holds: one record, or a list of records.
template <class T>
concept RecordFileContent = engine::NrbfRecord<T> || IsRecordList<T>::value;

template <RecordFileContent T>
std::vector<std::uint8_t> EncodeRecordFile(const T& data) {
    if constexpr (IsRecordList<T>::value)
        return engine::EncodeRecordList(data);
    else
        return engine::EncodeRecord(data);
}

template <RecordFileContent T>
T DecodeRecordFile(std::span<const std::uint8_t> bytes) {
    if constexpr (IsRecordList<T>::value)
        return engine::DecodeRecordList<typename T::value_type>(bytes);
    else
        return engine::DecodeRecord<T>(bytes);
}
}  // namespace detail

// Small shared chores: text encodings, date and time formats, geometry, timed helpers and scene
// clean-up. Every operation is static and keeps no state of its own.
class Utils {
  public:
    static constexpr const char* DATE_TIME_FORMAT = "MM/dd/yyyy HH:mm:ss";
    static constexpr const char* SHORT_DATE_FORMAT = "MM/dd/yyyy";

    // ---- record files ----
    // Writes data as one record graph to directoryPath/fileName (the persistent data folder when
    // directoryPath is blank). The file is replaced whole and crash-safe: it holds the old or the
    // new content, never a mixture. Failures are logged with the tag "[Exception Catched]" and
    // answer false. fileName must be a plain file name (no folders).
    template <class T>
    requires detail::RecordFileContent<T>
    static bool SaveFile(const T& data, const std::string& fileName, const std::string& directoryPath = {}) {
        try {
            engine::AtomicFile::Write(RecordFilePath(fileName, directoryPath),
                                      detail::EncodeRecordFile(data));
            return true;
        } catch (const std::exception& e) {
            Logger::Error(e.what(), "[Exception Catched]");
            return false;
        }
    }
    // Read one record graph; a missing, damaged or foreign file throws (engine::RecordError or
    // std::invalid_argument for a bad name). Bytes after the graph's end are ignored.
    template <class T>
    requires detail::RecordFileContent<T>
    static T LoadFile(const std::string& fileName) {
        return LoadFileFullPath<T>(RecordFilePath(fileName, {}).string());
    }
    template <class T>
    requires detail::RecordFileContent<T>
    static T LoadFileFullPath(const std::string& dataPath) {
        const std::vector<std::uint8_t> bytes =
            engine::AtomicFile::Read(dataPath, engine::NrbfLimits{}.maxFileSize);
        return detail::DecodeRecordFile<T>(bytes);
    }
    template <class T>
    requires detail::RecordFileContent<T>
    static T ConvertByteArrayToSerializeObject(std::span<const std::uint8_t> bytes) {
        return detail::DecodeRecordFile<T>(bytes);
    }
    // Whether fileName exists in the persistent data folder.
    static bool IsSaveFileExist(const std::string& fileName);
    // Deletes fileName from the persistent data folder: false (silently) when there is none,
    // false with the failure logged ("[Zandor]") when it cannot be deleted.
    static bool DeleteSaveFile(const std::string& fileName);
    // The whole file as text, or "" when there is no file; other failures throw.
    static std::string LoadTextFile(const std::string& dataPath);
    // The whole file, or nothing when there is no file; other failures throw.
    static std::optional<std::vector<std::uint8_t>> LoadDataFile(const std::string& dataPath);
    // directoryPath/fileName, or the persistent data folder's; throws for names that are empty,
    // "." or "..", or hold a folder separator, and when there is no persistent data folder.
    static std::filesystem::path RecordFilePath(const std::string& fileName,
                                                const std::string& directoryPath);

    // A packaged record file read as T before the call back; a damaged or missing file is logged
    // ("[Zandor]") and the callback is not called.
    template <class T>
    requires detail::RecordFileContent<T>
    static engine::Routine GetPackagedAssetData(std::string dataPath,
                                                std::function<void(const T&)> callback) {
        std::vector<std::uint8_t> bytes;
        co_await GetPackagedAssetData(std::move(dataPath),
                                      [&bytes](const std::vector<std::uint8_t>& b) { bytes = b; });
        try {
            const T value = detail::DecodeRecordFile<T>(bytes);
            if (callback) callback(value);
        } catch (const std::exception& e) {
            Logger::Error(e.what(), Logger::TAG);
        }
    }

    // The UTF-8 bytes of data's JSON text (keys are the declared field names, in order).
    template <class T>
    static std::vector<std::uint8_t> GetBodyRawFromSerializeClass(const T& data) {
        const std::string text = engine::JsonRecord::ToText(data);
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }

    // ---- packaged assets and server requests ----
    // Timed routines that read a file of the read-only packaged assets folder (through a web
    // request on its file address) and call back with its text or bytes. A failed read, or a path
    // that is absolute or climbs out of the folder, calls back with an empty result. Failures
    // while handing the result over are logged with the tag "[Zandor]".
    static engine::Routine GetPackagedAssetText(std::string dataPath,
                                                std::function<void(const std::string&)> callback);
    static engine::Routine GetPackagedAssetData(
        std::string dataPath, std::function<void(const std::vector<std::uint8_t>&)> callback);
    // A timed routine that opens a resource package of the packaged assets folder straight from
    // the file system, hands it to callback, and ends one frame later. A package that cannot be
    // opened (missing, malformed, a refused path) is logged with the tag "[AssetPackage]" and the
    // callback is not called; the caller keeps whatever it had.
    static engine::Routine GetPackagedAssetPackage(
        std::string dataPath, std::function<void(std::shared_ptr<engine::AssetPackage>)> callback);
    // A timed routine that downloads a picture (PNG or JPEG) and calls back with it; a network,
    // HTTP or decoding failure is logged as "[Load Texture Error]" and the error, tag "[Zandor]",
    // and the callback is not called.
    static engine::Routine GetTextureFromURL(std::string url,
                                             std::function<void(std::shared_ptr<engine::Texture>)> callback);
    // A prepared, unsent request for the maker's server: the "Zandor-Token" header when a token is
    // given, the body with "Content-Type: application/json" when it holds a byte, a memory
    // download buffer and a time-out in seconds.
    static std::shared_ptr<engine::WebRequest> GetRequest(const std::string& url, const std::string& method,
                                                          const std::optional<std::string>& token,
                                                          const std::vector<std::uint8_t>& bodyRaw,
                                                          int timeout);

    // ---- text encodings ----
    // Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks) of the bytes of content.
    static std::string EncodeBase64(std::string_view content);
    // The bytes that encodeStr stands for. White space is ignored; anything else that is not
    // well-formed Base64 throws std::invalid_argument.
    static std::string DecodeBase64(std::string_view encodeStr);
    // MD5 (RFC 1321) as 32 lowercase hexadecimal digits.
    static std::string EncodeMd5(std::string_view content);
    // MD5 of a file's bytes; a missing or unreadable file throws std::runtime_error.
    static std::string GetMD5(const std::string& filePath);

    // ---- time ----
    // Milliseconds since 1970-01-01 00:00:00 UTC.
    static std::int64_t GetTimeStamp();
    // The game's wall clock: every date the game stores or compares (daily rewards, gift timers,
    // day gates) comes from here.
    static DateTime Now();
    // Pins the wall clock to a time (tests, or a tool replaying days); nullopt returns to the
    // system clock. Safe to call while other threads read the clock.
    static void SetWallClock(std::optional<DateTime> fixed);
    // The UTC time `timestamp` seconds after the epoch, to the nearest millisecond; throws
    // std::out_of_range outside the years 1 to 9999 (and for NaN).
    static DateTime ConvertTimestampToDateTime(double timestamp);
    // "MM/dd/yyyy HH:mm:ss" and "MM/dd/yyyy". The separators are always "/" and ":", so a value
    // written on one machine reads back on any other.
    static std::string ConvertDateTimeToString(DateTime time);
    static bool TryParseDateTimeExact(std::string_view time, DateTime& result);
    static std::string ConvertDateTimeToShortDateString(DateTime time);
    static bool TryParseShortDateString(std::string_view time, DateTime& result);
    // A countdown: "H:MM:SS" from one hour on, else "M:SS". Negative times show as "0:00".
    static std::string GetTimeString(double totalSeconds);

    // ---- timed routines (start them on the component that owns the wait) ----
    static engine::Routine DelayRun(float timer, std::function<void()> callback);
    // Jitters target's local x and y by up to shakingRange for shakingTime seconds, then puts it
    // back and calls callbackDone. Ends quietly if the target is destroyed meanwhile.
    static engine::Routine StartShaking(engine::Ref<engine::Transform> target, float shakingTime,
                                        float shakingRange, std::function<void()> callbackDone);

    // ---- geometry ----
    // Whether segments p1q1 and p2q2 intersect in the x-y plane (ends included, no tolerance).
    static bool IsIntersect2D(engine::Vec2 p1, engine::Vec2 q1, engine::Vec2 p2, engine::Vec2 q2);
    static bool IsIntersect2D(const engine::Vec3& p1, const engine::Vec3& q1, const engine::Vec3& p2,
                              const engine::Vec3& q2);
    // 91 points of the circle of the given radius around center, in the plane perpendicular to up
    // (a zero up stands for (0, 1, 0)); point 90 closes the circle on point 0.
    static std::vector<engine::Vec3> GetCirclePoints(const engine::Vec3& center, const engine::Vec3& up,
                                                     float radius);
    // The angle brought into [0, 360).
    static float ClampAngle(float eulerAngles);
    static std::vector<engine::Vec2> ConvertToVector2Array(const std::vector<engine::Vec3>& points);
    static engine::Vec3 getMiddlePoint(const engine::Vec3& v1, const engine::Vec3& v2);
    // Halves v1..v2 towards v1 until the midpoint lies within lenght of v1, and answers it.
    // Always ends: a negative lenght counts as 0, and halving stops once it no longer moves.
    static engine::Vec3 getMiddlePointWithLengh(const engine::Vec3& v1, engine::Vec3 v2, float lenght);
    // An integer from paramMin up to but excluding paramMax (paramMin when the range is empty),
    // from the running world's generator so that seeded runs repeat.
    static int Random(int paramMin, int paramMax);

    // ---- scene utilities ----
    // Destroys the object of every child of tf at the end of the frame.
    static void DestroyChildren(engine::Transform* tf);
    // From the last child to the first: destroys each now (paramInstant) or deactivates it and
    // destroys it at the end of the frame. Nothing when paramParent is null.
    static void RemoveAllChildren(engine::Transform* paramParent, bool paramInstant);

    template <class L>
    static void Swap(L& list, std::size_t indexA, std::size_t indexB) {
        if (indexA >= list.size() || indexB >= list.size())
            throw std::out_of_range("Swap: index out of range");
        using std::swap;
        swap(list[indexA], list[indexB]);
    }
    template <class L>
    static L& SwapIList(L& list, std::size_t indexA, std::size_t indexB) {
        Swap(list, indexA, indexB);
        return list;
    }
};

}  // namespace Zandor
