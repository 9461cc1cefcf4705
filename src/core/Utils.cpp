/*
 * Implements shared helpers for text encoding, hashing, dates, timed motion, plane and circle
 * geometry, and removal of scene children. Date parsing and formatting meet in DateTime: small
 * digit and date readers validate text on the way in, and Split breaks a time into calendar fields
 * on the way out. Two things outlive a call: the atomic pinned clock, which Now consults before
 * the system clock, and a fallback random generator for when no world is running. The shaking
 * routine and Random otherwise draw from the current world's generator.
 */
#include "src/core/Utils.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "src/core/Md5.h"

namespace Zandor {
namespace {
// The position of each character is its 6-bit value; Base64Value must stay the exact inverse of
// this order.
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Answers -1 for anything outside the alphabet, '=' included, which is how DecodeBase64 rejects
// padding in the wrong place.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool IsBase64Space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Milliseconds of 0001-01-01 and of 10000-01-01 relative to the epoch: the range of the formats.
constexpr std::int64_t kMinMs = -62135596800000LL;
constexpr std::int64_t kEndMs = 253402300800000LL;

// Month and day count from 1, as in the calendar, so they can be printed without adjustment.
struct Fields {
    int year, month, day, hour, minute, second;
};

Fields Split(DateTime time) {
    using namespace std::chrono;
    // Rounding down, not towards zero, keeps the time of day non-negative before 1970: -1 ms
    // becomes 1969-12-31 23:59:59.
    const sys_days day = floor<days>(time);
    const year_month_day ymd(day);
    const hh_mm_ss<milliseconds> hms(time - day);
    return {static_cast<int>(ymd.year()),
            static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())),
            static_cast<int>(hms.hours().count()),
            static_cast<int>(hms.minutes().count()),
            static_cast<int>(hms.seconds().count())};
}

// Reads exactly `width` decimal digits at text[pos].
bool Digits(std::string_view text, std::size_t pos, std::size_t width, int& out) {
    // Checked before any character is read, so a field that runs past the end fails instead of
    // reading beyond the text.
    if (pos + width > text.size()) return false;
    out = 0;
    for (std::size_t i = pos; i < pos + width; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

// "MM/dd/yyyy" at the start of text.
bool ParseDate(std::string_view text, std::chrono::sys_days& out) {
    using namespace std::chrono;
    int m, d, y;
    // The separators are indexed directly, so text must hold at least 10 characters; both callers
    // check the exact length first. Year 0 is refused here because chrono itself accepts it.
    if (!Digits(text, 0, 2, m) || text[2] != '/' || !Digits(text, 3, 2, d) || text[5] != '/' ||
        !Digits(text, 6, 4, y) || y < 1)
        return false;
    // The digits alone would admit 02/30/2024 or month 13; ok() checks the day against the month
    // and leap year, and out is written only after that.
    const year_month_day ymd{year(y), month(static_cast<unsigned>(m)), day(static_cast<unsigned>(d))};
    if (!ymd.ok()) return false;
    out = sys_days(ymd);
    return true;
}
}  // namespace

// ---- text encodings -------------------------------------------------------------------------
std::string Utils::EncodeBase64(std::string_view content) {
    std::string out;
    // Every started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((content.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= content.size(); i += 3) {
        // The casts to unsigned bytes stop values above 127 from sign-extending over the other
        // bytes. "Man" packs to 0x4D616E, whose 6-bit parts 19, 22, 5 and 46 give "TWFu".
        const std::uint32_t n = static_cast<std::uint8_t>(content[i]) << 16 |
                                static_cast<std::uint8_t>(content[i + 1]) << 8 |
                                static_cast<std::uint8_t>(content[i + 2]);
        out += kBase64[n >> 18];
        out += kBase64[(n >> 12) & 63];
        out += kBase64[(n >> 6) & 63];
        out += kBase64[n & 63];
    }
    const std::size_t rest = content.size() - i;
    // One or two bytes are left over; the absent ones count as zero bits and '=' marks their
    // places: "M" gives "TQ==" and "Ma" gives "TWE=".
    if (rest > 0) {
        std::uint32_t n = static_cast<std::uint8_t>(content[i]) << 16;
        if (rest == 2) n |= static_cast<std::uint8_t>(content[i + 1]) << 8;
        out += kBase64[n >> 18];
        out += kBase64[(n >> 12) & 63];
        out += rest == 2 ? kBase64[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string Utils::DecodeBase64(std::string_view encodeStr) {
    std::string clean;
    clean.reserve(encodeStr.size());
    for (char c : encodeStr)
        if (!IsBase64Space(c)) clean += c;
    // Measured after white space is dropped, so wrapped text passes. Empty text passes too and
    // decodes to an empty string.
    if (clean.size() % 4 != 0) throw std::invalid_argument("Base64 text length is not a multiple of 4");
    std::size_t padding = 0;
    // Stops at two because a group carries at least one byte; a third '=' is then looked up as an
    // ordinary character and throws.
    while (padding < 2 && padding < clean.size() && clean[clean.size() - 1 - padding] == '=')
        ++padding;
    std::string out;
    out.reserve(clean.size() / 4 * 3);
    for (std::size_t i = 0; i < clean.size(); i += 4) {
        const bool last = i + 4 == clean.size();
        std::uint32_t n = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = clean[i + k];
            int v;
            // Only the counted tail of the last group may be padding. It contributes zero bits so
            // that the other characters still land in their usual positions.
            if (last && k >= 4 - padding) {
                v = 0;
            } else if ((v = Base64Value(c)) < 0) {
                throw std::invalid_argument("Base64 text holds an invalid character");
            }
            n = n << 6 | static_cast<std::uint32_t>(v);
        }
        out += static_cast<char>(n >> 16);
        // Padding tells how many bytes to leave out: "TQ==" yields n = 0x4D0000 with padding 2, so
        // only 'M' is written; with padding 1 the second byte is written as well.
        if (!last || padding < 2) out += static_cast<char>((n >> 8) & 255);
        if (!last || padding < 1) out += static_cast<char>(n & 255);
    }
    return out;
}

std::string Utils::EncodeMd5(std::string_view content) {
    return Md5::HexOf(content);
}

std::string Utils::GetMD5(const std::string& filePath) {
    // A FIFO or a device would block the read or never end.
    std::error_code ec;
    // The error_code overload answers false on a failed lookup instead of throwing, so a missing
    // path ends in the same runtime_error as a folder.
    if (!std::filesystem::is_regular_file(filePath, ec))
        throw std::runtime_error("Could not open file '" + filePath + "': not a regular file");
    std::ifstream in(filePath, std::ios::binary);
    if (!in) throw std::runtime_error("Could not open file '" + filePath + "'");
    Md5 md5;
    std::array<char, 64 * 1024> chunk;
    // The last read usually comes up short and sets the fail and end flags, yet its bytes count;
    // gcount gives their number, and the loop ends after they are hashed.
    while (in) {
        in.read(chunk.data(), chunk.size());
        md5.Update(chunk.data(), static_cast<std::size_t>(in.gcount()));
    }
    // Reaching the end also sets the fail flag, so only bad() tells a real read error from a
    // normal finish.
    if (in.bad()) throw std::runtime_error("Could not read file '" + filePath + "'");
    return Md5::ToHex(md5.Finish());
}

// ---- time -----------------------------------------------------------------------------------
std::int64_t Utils::GetTimeStamp() {
    return Now().time_since_epoch().count();
}

namespace {
// Milliseconds since the epoch of the pinned time; kNotPinned when the system clock is used.
constexpr std::int64_t kNotPinned = std::numeric_limits<std::int64_t>::min();
std::atomic<std::int64_t> pinnedClockMs{kNotPinned};
}  // namespace

DateTime Utils::Now() {
    // Loaded once, so the test and the returned time use the same value even if another thread
    // changes the pin in between. Relaxed order is enough because no other data depends on it.
    const std::int64_t pinned = pinnedClockMs.load(std::memory_order_relaxed);
    if (pinned != kNotPinned) return DateTime(std::chrono::milliseconds(pinned));
    return std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

void Utils::SetWallClock(std::optional<DateTime> fixed) {
    pinnedClockMs.store(fixed ? fixed->time_since_epoch().count() : kNotPinned, std::memory_order_relaxed);
}

DateTime Utils::ConvertTimestampToDateTime(double timestamp) {
    const double ms = std::round(timestamp * 1000.0);
    // Written as a negated range test so that NaN, which fails every comparison, also throws. It
    // must precede the cast, since converting an out-of-range double to an integer is undefined.
    if (!(ms >= static_cast<double>(kMinMs) && ms < static_cast<double>(kEndMs)))
        throw std::out_of_range("Timestamp outside the years 1 to 9999");
    return DateTime(std::chrono::milliseconds(static_cast<std::int64_t>(ms)));
}

std::string Utils::ConvertDateTimeToString(DateTime time) {
    const Fields f = Split(time);
    char text[48];
    // Milliseconds are dropped, so parsing this text back gives the time cut to the whole second.
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", f.month, f.day, f.year, f.hour,
                  f.minute, f.second);
    return text;
}

std::string Utils::ConvertDateTimeToShortDateString(DateTime time) {
    const Fields f = Split(time);
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", f.month, f.day, f.year);
    return text;
}

bool Utils::TryParseDateTimeExact(std::string_view time, DateTime& result) {
    std::chrono::sys_days day;
    int h, mi, s;
    // The length test comes first because the fixed positions below rely on it. Second 60 is
    // refused, and result stays untouched on failure.
    if (time.size() != 19 || !ParseDate(time, day) || time[10] != ' ' || !Digits(time, 11, 2, h) ||
        time[13] != ':' || !Digits(time, 14, 2, mi) || time[16] != ':' || !Digits(time, 17, 2, s) || h > 23 ||
        mi > 59 || s > 59)
        return false;
    result = DateTime(day) + std::chrono::hours(h) + std::chrono::minutes(mi) + std::chrono::seconds(s);
    return true;
}

bool Utils::TryParseShortDateString(std::string_view time, DateTime& result) {
    std::chrono::sys_days day;
    // The exact length rejects a date followed by a time; a valid date means midnight UTC.
    if (time.size() != 10 || !ParseDate(time, day)) return false;
    result = DateTime(day);
    return true;
}

std::string Utils::GetTimeString(double totalSeconds) {
    // A countdown that has run past zero (or a NaN from a broken clock) shows 0:00, never "-".
    const std::int64_t s =
        totalSeconds >= 1.0 ? static_cast<std::int64_t>(std::min(totalSeconds, 9.0e15)) : std::int64_t{0};
    // Fractions were cut off and the cap kept the cast within range, infinity included. 59.9 shows
    // "0:59", 65 shows "1:05" and 3725 shows "1:02:05".
    const long long hours = s / 3600, minutes = (s % 3600) / 60, seconds = s % 60;
    char text[48];
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", hours, minutes, seconds);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", minutes, seconds);
    return text;
}

// ---- timed routines -------------------------------------------------------------------------
engine::Routine Utils::DelayRun(float timer, std::function<void()> callback) {
    co_await engine::WaitSeconds(timer);
    if (callback) callback();
}

engine::Routine Utils::StartShaking(engine::Ref<engine::Transform> target, float shakingTime,
                                    float shakingRange, std::function<void()> callbackDone) {
    if (!target) co_return;
    // Each jitter is added to this rest position, not to the current one, so offsets never
    // accumulate and the final restore is exact.
    const engine::Vec3 p = target->localPosition();
    float elapsed = 0;
    while (elapsed < shakingTime) {
        engine::World* world = engine::World::Current();
        const float a = world ? world->random().Range(-shakingRange, shakingRange) : 0.f;
        const float b = world ? world->random().Range(-shakingRange, shakingRange) : 0.f;
        target->SetLocalPosition({p.x + a, p.y + b, p.z});
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame{};
        // The target can be destroyed during the wait, so the reference is tested again before its
        // next use; callbackDone is then not called.
        if (!target) co_return;
    }
    // A shakingTime of zero or less skips the loop and arrives here at once, so callbackDone still
    // runs.
    target->SetLocalPosition(p);
    if (callbackDone) callbackDone();
}

// ---- geometry -------------------------------------------------------------------------------
namespace {
// The sign of the cross product tells the turn from p over q to r: 0 collinear, 1 clockwise, 2
// counter-clockwise (y up). For (0,0), (1,0), (1,1) v is -1, so 2.
int Orientation(engine::Vec2 p, engine::Vec2 q, engine::Vec2 r) {
    const float v = (q.y - p.y) * (r.x - q.x) - (q.x - p.x) * (r.y - q.y);
    if (v == 0) return 0;
    return v > 0 ? 1 : 2;
}
// q lies within the bounding box of segment pr (callers know the three points are collinear).
bool OnSegment(engine::Vec2 p, engine::Vec2 q, engine::Vec2 r) {
    return q.x <= std::max(p.x, r.x) && q.x >= std::min(p.x, r.x) && q.y <= std::max(p.y, r.y) &&
           q.y >= std::min(p.y, r.y);
}
}  // namespace

bool Utils::IsIntersect2D(engine::Vec2 p1, engine::Vec2 q1, engine::Vec2 p2, engine::Vec2 q2) {
    const int o1 = Orientation(p1, q1, p2);
    const int o2 = Orientation(p1, q1, q2);
    const int o3 = Orientation(p2, q2, p1);
    const int o4 = Orientation(p2, q2, q1);
    // The ends of each segment lie on different sides of the other. For (0,0)-(2,2) and
    // (0,2)-(2,0) the turns are 2, 1 and 1, 2, so they cross.
    if (o1 != o2 && o3 != o4) return true;
    // What remains is an end lying on the other segment, or segments on one line. (0,0)-(1,0) and
    // (2,0)-(3,0) are collinear, but no end falls in the other's box, so the answer is false.
    if (o1 == 0 && OnSegment(p1, p2, q1)) return true;
    if (o2 == 0 && OnSegment(p1, q2, q1)) return true;
    if (o3 == 0 && OnSegment(p2, p1, q2)) return true;
    if (o4 == 0 && OnSegment(p2, q1, q2)) return true;
    return false;
}

bool Utils::IsIntersect2D(const engine::Vec3& p1, const engine::Vec3& q1, const engine::Vec3& p2,
                          const engine::Vec3& q2) {
    return IsIntersect2D(engine::Vec2(p1), engine::Vec2(q1), engine::Vec2(p2), engine::Vec2(q2));
}

std::vector<engine::Vec3> Utils::GetCirclePoints(const engine::Vec3& center, const engine::Vec3& up,
                                                 float radius) {
    const engine::Vec3 axis = up == engine::Vec3(0) ? engine::Vec3(0, 1, 0) : glm::normalize(up);
    // Halfway between axis and -axis on the sphere is some unit vector perpendicular to the axis;
    // take the one perpendicular to z as well (to x when the axis is z itself).
    engine::Vec3 side = glm::cross(axis, engine::Vec3(0, 0, 1));
    // An axis along z, or nearly so, makes the first cross product vanish, and normalizing it
    // would divide by about zero.
    if (glm::dot(side, side) < 1e-12f) side = glm::cross(axis, engine::Vec3(1, 0, 0));
    const engine::Vec3 wDir = glm::normalize(side);
    // Unit directions first, radius last: a zero radius gives the centre 91 times, not NaNs.
    const engine::Vec3 w = wDir * radius;
    // Perpendicular to both axis and wDir, so u and w span the circle's plane. With up (0,1,0), w
    // points along +x and u along -z, where point 0 lies.
    const engine::Vec3 u = glm::normalize(glm::cross(axis, wDir)) * radius;
    std::vector<engine::Vec3> points;
    points.reserve(91);
    points.push_back(center + u);
    for (int k = 1; k <= 90; ++k) {
        // Steps of 4 degrees: k = 90 reaches 360, which returns to point 0 up to rounding.
        const float a = glm::radians(4.f * static_cast<float>(k));
        points.push_back(center + u * std::cos(a) + w * std::sin(a));
    }
    return points;
}

float Utils::ClampAngle(float eulerAngles) {
    // Rounding the turns up leaves a value in (-360, 0], and the next step lifts negatives by 360.
    // 450 becomes -270, then 90; -30 stays, then becomes 330.
    float a = eulerAngles - std::ceil(eulerAngles / 360.f) * 360.f;
    if (a < 0) a += 360.f;
    // A tiny negative angle plus 360 rounds to 360 itself in float; that is the angle 0.
    if (a >= 360.f) a = 0;
    return a;
}

std::vector<engine::Vec2> Utils::ConvertToVector2Array(const std::vector<engine::Vec3>& points) {
    std::vector<engine::Vec2> out;
    out.reserve(points.size());
    for (const auto& p : points)
        out.emplace_back(p.x, p.y);
    return out;
}

engine::Vec3 Utils::getMiddlePoint(const engine::Vec3& v1, const engine::Vec3& v2) {
    return (v1 + v2) / 2.f;
}

engine::Vec3 Utils::getMiddlePointWithLengh(const engine::Vec3& v1, engine::Vec3 v2, float lenght) {
    // Each halving moves the midpoint towards v1; in floats it eventually stops moving (it rounds
    // onto v1 or onto the previous point), which ends the loop whatever lenght is (0, negative or
    // NaN), and the count bounds it even for infinite inputs.
    const float limit = lenght > 0 ? lenght : 0.f;
    engine::Vec3 mid = getMiddlePoint(v1, v2);
    // At least one halving has been done before this test, even for points already close. With v2
    // 8 away and lenght 1, the midpoints lie at 4, 2 and 1, and the last is returned.
    for (int i = 0; i < 400 && !(glm::distance(v1, mid) <= limit); ++i) {
        v2 = mid;
        mid = getMiddlePoint(v1, v2);
        if (mid == v2) break;
    }
    return mid;
}

int Utils::Random(int paramMin, int paramMax) {
    if (engine::World* world = engine::World::Current()) return world->random().Range(paramMin, paramMax);
    // Kept between calls so that the sequence advances; a generator built anew each time would
    // repeat its first number.
    static engine::Random fallback(1);
    return fallback.Range(paramMin, paramMax);
}

// ---- scene utilities ------------------------------------------------------------------------
void Utils::DestroyChildren(engine::Transform* tf) {
    if (!tf) return;
    // Counting upwards relies on Destroy leaving the child list unchanged until the end of the
    // frame; immediate removal would shift the list and skip siblings.
    for (std::size_t i = 0; i < tf->childCount(); ++i)
        tf->world().Destroy(&tf->GetChild(i)->gameObject());
}

void Utils::RemoveAllChildren(engine::Transform* paramParent, bool paramInstant) {
    if (!paramParent) return;
    engine::World& world = paramParent->world();
    // Going backwards means that removing a child does not move those still to be visited. The
    // test runs before the decrement, so the unsigned index handles zero children: three children
    // give 2, 1, 0.
    for (std::size_t i = paramParent->childCount(); i-- > 0;) {
        if (i >= paramParent->childCount()) continue;  // a destroy hook removed siblings
        engine::GameObject& child = paramParent->GetChild(i)->gameObject();
        if (paramInstant) {
            world.DestroyImmediate(&child);
        } else {
            // The object exists until the frame ends, so it is switched off first to keep it from
            // staying active meanwhile.
            child.SetActive(false);
            world.Destroy(&child);
        }
    }
    // Memory of destroyed objects is freed by the world at the end of the frame; shared assets
    // stay cached on purpose (event channels must remain the same objects across scenes).
}

}  // namespace Zandor
