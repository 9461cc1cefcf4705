// Reflected records through record files: every field kind, the list layout and its null runs,
// shared strings, and reading files whose type names differ from ours.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "engine/records/NrbfReader.h"
#include "engine/records/RecordCodec.h"
#include "src/core/records/RecordFiles.h"
#include "tests/records/TestFiles.h"

namespace {

using records_test::Vector;
using Zandor::TrackingEvent;

// The two values are not consecutive, so the 7 used below cannot be confused with the enumerator's
// position, which is 1.
enum class Mood : std::int32_t { Calm = 0, Angry = 7 };

// Serves both as a nested member and as a list element of Everything. Its n starts at 1 rather
// than 0, so a default Inner whose n came back zeroed would not compare equal.
struct Inner {
    static constexpr std::string_view kRecordType = "Test.Inner";
    static constexpr std::string_view kRecordLibrary =
        "Tests, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    std::int32_t n = 1;
    std::optional<std::string> label;
    // Encoding and decoding both reach the fields through this one function, which hands the
    // visitor a member name and a reference to the field. A field missing here would take no part
    // in either direction, though operator== would still compare it.
    template <class V>
    void Reflect(V& v) {
        v("n", n);
        v("label", label);
    }
    bool operator==(const Inner&) const = default;
};

struct Everything {
    static constexpr std::string_view kRecordType = "Test.Everything";
    static constexpr std::string_view kRecordLibrary = Inner::kRecordLibrary;
    bool flag = false;
    std::int8_t i8 = 0;
    std::uint8_t u8 = 0;
    std::int16_t i16 = 0;
    std::uint16_t u16 = 0;
    std::int32_t i32 = 0;
    std::uint32_t u32 = 0;
    std::int64_t i64 = 0;
    std::uint64_t u64 = 0;
    float f = 0;
    double d = 0;
    Mood mood = Mood::Calm;
    std::string text;
    std::optional<std::string> maybe;
    Inner inner;
    std::vector<std::int32_t> numbers;
    std::vector<std::optional<std::string>> names;
    std::vector<Inner> inners;
    // A new field kind needs a line here and a non-default value in the round-trip test. Without
    // the value, a field that is never carried would still compare equal to its default.
    template <class V>
    void Reflect(V& v) {
        v("flag", flag);
        v("i8", i8);
        v("u8", u8);
        v("i16", i16);
        v("u16", u16);
        v("i32", i32);
        v("u32", u32);
        v("i64", i64);
        v("u64", u64);
        v("f", f);
        v("d", d);
        v("mood", mood);
        v("text", text);
        v("maybe", maybe);
        v("inner", inner);
        v("numbers", numbers);
        v("names", names);
        v("inners", inners);
    }
    bool operator==(const Everything&) const = default;
};

TEST(RecordCodec, EveryFieldKindRoundTrips) {
    // Signed fields get their minimum and most unsigned ones their maximum. The value for u32,
    // 4000000000, lies above the signed limit of 2147483647, so passing through a signed 32-bit
    // number would turn it into -294967296.
    Everything e;
    e.flag = true;
    e.i8 = -128;
    e.u8 = 255;
    e.i16 = -32768;
    e.u16 = 65535;
    e.i32 = std::numeric_limits<std::int32_t>::min();
    e.u32 = 4000000000u;
    e.i64 = std::numeric_limits<std::int64_t>::min();
    e.u64 = std::numeric_limits<std::uint64_t>::max();
    // 0.1 has no exact binary form, and the comparison is exact, so the float has to come back bit
    // for bit.
    e.f = 0.1f;
    e.d = -1e300;
    e.mood = Mood::Angry;
    e.text = "";
    // Nine characters but 15 bytes in UTF-8, so a length counted in characters would cut the
    // string short.
    e.maybe = "Ünïcødé ✓";
    e.inner = {42, std::nullopt};
    e.numbers = {1, -2, 3};
    // Two neighbouring nulls form a run, the empty string after them must not be taken for a
    // third, and the second "a" repeats a string already written.
    e.names = {"a", std::nullopt, std::nullopt, "", "a"};
    e.inners = {{1, "x"}, {2, std::nullopt}};
    EXPECT_EQ(engine::DecodeRecord<Everything>(engine::EncodeRecord(e)), e);
    EXPECT_EQ(engine::DecodeRecord<Everything>(engine::EncodeRecord(Everything{})), Everything{});
}

TEST(RecordCodec, NullAndEmptyStringsStayApart) {
    // The second field is null in the first event and empty in the second, and the last field is
    // the other way round, so a mix-up in either direction fails.
    const std::vector<TrackingEvent> events = {{"a", std::nullopt, 1, "", "", "", ""},
                                               {"b", "", 2, "", "", "", std::nullopt}};
    EXPECT_EQ(Zandor::RecordFiles::DecodeTrackingEvents(Zandor::RecordFiles::EncodeTrackingEvents(events)),
              events);
}

// Lists carry the capacity a list grown by Add has; the unused slots are written as null runs in
// their three forms (one null, up to 255, more).
TEST(RecordCodec, ListCapacityAndNullRuns) {
    struct Expect {
        std::uint32_t size, capacity;
    };
    // The capacity is 0 for an empty list, otherwise the smallest power of two that is at least 4
    // and holds the size. The sizes pick the null runs: 4 leaves none, 7 leaves one, 257 leaves
    // 512 - 257 = 255, the longest short run, and 513 leaves 511, which needs the long form.
    for (const Expect x : {Expect{0, 0},
                           {1, 4},
                           {2, 4},
                           {4, 4},
                           {5, 8},
                           {7, 8},
                           {9, 16},
                           {129, 256},
                           {257, 512},
                           {513, 1024},
                           {3000, 4096}}) {
        SCOPED_TRACE(x.size);
        EXPECT_EQ(engine::NrbfWriter::ListCapacity(x.size), x.capacity);
        std::vector<TrackingEvent> events(x.size);
        for (std::uint32_t i = 0; i < x.size; ++i)
            events[i] = {"e" + std::to_string(i), std::nullopt, i, "s", "c", "v", {}};
        const auto bytes = Zandor::RecordFiles::EncodeTrackingEvents(events);
        const engine::NrbfGraph graph = engine::NrbfReader().Read(bytes);
        const engine::NrbfObject& root = graph.Root();
        // The root's first member is a reference to the array, which is an object of its own in
        // the graph. The array's length counts the declared slots while its items stop at the last
        // used one: for size 5 that is 8 against 5, so items must not be indexed up to length.
        const engine::NrbfObject& items = graph.Get(root.members[0].ref);
        EXPECT_EQ(items.length, x.capacity);
        EXPECT_EQ(items.items.size(), x.size);
        EXPECT_EQ(root.members[1].AsInt64(), x.size);  // _size
        // The version equals the size, as it would after one Add per element.
        EXPECT_EQ(root.members[2].AsInt64(), x.size);  // _version
        EXPECT_EQ(engine::DecodeRecordList<TrackingEvent>(graph), events);
    }
}

TEST(RecordCodec, RepeatedStringsAreWrittenOnce) {
    const std::string long_text(1000, 'x');
    std::vector<TrackingEvent> events(
        50, TrackingEvent{long_text, long_text, 0, long_text, long_text, long_text, long_text});
    const auto bytes = Zandor::RecordFiles::EncodeTrackingEvents(events);
    const std::string text(bytes.begin(), bytes.end());
    const std::size_t first = text.find(long_text);
    ASSERT_NE(first, std::string::npos);
    // Searching from first + 1 is enough to find a second copy. The copy already found cannot
    // match again one byte later, because that would take a 1001st x.
    EXPECT_EQ(text.find(long_text, first + 1), std::string::npos);
    EXPECT_EQ(Zandor::RecordFiles::DecodeTrackingEvents(bytes), events);
}

// Earlier installations may have written other type and library names for the same records.
TEST(RecordCodec, RecordsMatchByMemberNamesNotTypeNames) {
    auto bytes = Vector("tracking_7.bin");
    std::string text(bytes.begin(), bytes.end());
    for (auto [from, to] : {std::pair{"Zandor.TrackingEvent", "Legacy.TrackingEvent"},
                            std::pair{"Assembly-CSharp", "Assembly-OldGame"}}) {
        // Strings in the file carry a length prefix, so the replacement must be exactly as long as
        // the original. "Assembly-OldGame" has 16 characters against 15 and is cut to
        // "Assembly-OldGam". The search can resume at the same position because the new text does
        // not contain the old.
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
            text.replace(at, std::strlen(from), std::string(to).substr(0, std::strlen(from)));
        }
    }
    const std::vector<std::uint8_t> renamed(text.begin(), text.end());
    // Without this check, a vector holding neither name would make the test compare a file with
    // itself.
    ASSERT_NE(renamed, bytes);
    EXPECT_EQ(Zandor::RecordFiles::DecodeTrackingEvents(renamed),
              Zandor::RecordFiles::DecodeTrackingEvents(bytes));
}

// A file may hold more members than our record declares (a later version): they are ignored.
struct FewerFields {
    static constexpr std::string_view kRecordType = "Zandor.TrackingEvent";
    static constexpr std::string_view kRecordLibrary = Zandor::kRecordLibrary;
    std::int64_t timeInMs = 0;
    std::string eventName;
    template <class V>
    void Reflect(V& v) {
        // The number comes before the name here, unlike in TrackingEvent, so the members have to
        // be found by name and not by position.
        v("timeInMs", timeInMs);
        v("eventName", eventName);
    }
};

TEST(RecordCodec, ExtraMembersInTheFileAreIgnored) {
    const auto events = engine::DecodeRecordList<FewerFields>(Vector("tracking_7.bin"));
    ASSERT_EQ(events.size(), 7u);
    // Looking at the fifth event shows that the undeclared members of the four before it were
    // passed over without losing the place.
    EXPECT_EQ(events[4].eventName, "completed_level_12");
    EXPECT_EQ(events[4].timeInMs, -1);
}

}  // namespace
