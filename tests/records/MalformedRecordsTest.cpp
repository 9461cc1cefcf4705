// Damaged and hostile record files: each gives a RecordError the caller can catch, never a crash,
// a hang or an allocation in proportion to a size the file merely claims.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "engine/records/NrbfReader.h"
#include "engine/records/RecordCodec.h"
#include "engine/records/RecordError.h"
#include "src/core/records/GameConfig.h"
#include "src/core/records/TrackingEvent.h"
#include "tests/records/TestFiles.h"
#include "tests/support/AllocationProbe.h"

namespace {

using records_test::Bytes;
using records_test::Vector;

// Low enough to expose an array sized from a claimed count: 100000 entries of 8 bytes would
// already be 800000 bytes, about three times this ceiling. Ordinary loads of the test vectors must
// stay below it too.
constexpr std::size_t kAllocationCeiling = 256 * 1024;

// Reads a file as the game does: a list file as tracking events, anything else as a configuration.
void Load(const std::vector<std::uint8_t>& bytes, const engine::NrbfLimits& limits = {}) {
    const engine::NrbfGraph graph = engine::NrbfReader(limits).Read(bytes);
    const engine::NrbfObject& root = graph.Root();
    // A list may be the root array itself or a class that wraps one in `_items`; Find gives a
    // negative index when the member is absent. The cases built around a bare array of nulls take
    // the first way in.
    if (root.kind == engine::NrbfObject::Kind::Array ||
        (root.kind == engine::NrbfObject::Kind::Class && root.classInfo->Find("_items") >= 0)) {
        engine::DecodeRecordList<Zandor::TrackingEvent>(graph, limits);
    } else {
        engine::DecodeRecord<Zandor::GameConfig>(graph, limits);
    }
}

// Fails with a message containing `fragment`, allocating nothing large on the way.
void ExpectRefused(const std::vector<std::uint8_t>& bytes, const std::string& fragment,
                   const engine::NrbfLimits& limits = {}) {
    // Created after the caller has built `bytes`, so the input's own storage is not counted, only
    // what loading asks for.
    engine::test::AllocationProbe probe;
    try {
        Load(bytes, limits);
        // A non-fatal failure, so the allocation check at the end still runs. An exception of
        // another type is not caught here and fails the test.
        ADD_FAILURE() << "accepted; expected an error with \"" << fragment << "\"";
    } catch (const engine::RecordError& e) {
        // An empty fragment is found in any message, which is how the truncation test accepts
        // whatever error a cut produces.
        EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
    }
    // Looks at the largest single request and not at the sum, so many small allocations do not
    // trip it.
    EXPECT_LT(probe.Largest(), kAllocationCeiling);
}

std::vector<std::uint8_t> Patched(std::vector<std::uint8_t> bytes, std::size_t offset,
                                  std::initializer_list<std::uint8_t> with) {
    // Overwrites in place on the by-value copy; `offset` plus the patch must lie within the file.
    // Multi-byte numbers are given low byte first, so {5, 0, 0, 0} stores 5.
    std::copy(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    return bytes;
}

std::vector<std::uint8_t> Replaced(std::vector<std::uint8_t> bytes, const std::string& from,
                                   const std::string& to) {
    const std::string text(bytes.begin(), bytes.end());
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // Overwrites the first match without moving what follows. `from` must occur and `to` must have
    // the same length, as giftLevel and giftLevez do, or the string's length prefix and the bytes
    // after it no longer fit.
    std::copy(to.begin(), to.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
}

std::vector<std::uint8_t> PaddedTo(std::vector<std::uint8_t> bytes, std::size_t size) {
    // Zeros follow the claim, so the reader has some data to go on with, yet far less than the
    // claimed size.
    bytes.resize(size, 0);
    return bytes;
}

// Inline class records nested `depth` deep, each the only member value of the one outside it.
std::vector<std::uint8_t> NestedInline(int depth) {
    Bytes b;
    b.Header().Library(2).ObjectClass(1, {"inner"});
    // Each round opens a record in the still empty `inner` slot of the one before and reuses the
    // member list of object 1. Depth 3 gives 1 holding 2 holding 3, and the final null fills the
    // innermost slot.
    for (int i = 2; i <= depth; ++i)
        b.U8(1).I32(i).I32(1);  // ClassWithId, metadata of object 1
    b.U8(10);
    return b.End().data;
}

// A chain of `length` objects, each referring to the next one, written one after the other.
std::vector<std::uint8_t> ReferenceChain(int length) {
    Bytes b;
    // Here the records lie side by side and only the references form the depth, so it shows when
    // they are followed, not while the records are parsed. NestedInline covers the parsing side,
    // and the two expect different messages. `length` must be at least 2, because object 1 refers
    // to object 2 unconditionally.
    b.Header().Library(2).ObjectClass(1, {"next"}).Ref(2);
    for (int i = 2; i <= length; ++i) {
        b.U8(1).I32(i).I32(1);
        // The last object ends the chain with a null; another reference would point to an object
        // that is never written and fail for a different reason.
        if (i < length)
            b.Ref(i + 1);
        else
            b.U8(10);
    }
    return b.End().data;
}

// In tracking_1.bin: the list's `_size` and the type of TrackingEvent.timeInMs.
constexpr std::size_t kListSizeOffset = 292;
// In config_default.bin: the primitive type of AdsFrequencyDef.DelayLoadBanner.
constexpr std::size_t kAdsFirstPrimitiveOffset = 522;

struct Case {
    const char* name;
    // A function rather than the bytes themselves, so vector files are read when the case runs and
    // not while static data is being initialised.
    std::function<std::vector<std::uint8_t>()> bytes;
    const char* fragment;
    engine::NrbfLimits limits{};
};

engine::NrbfLimits WithStringLimit(std::size_t n) {
    // Starts from the default limits and changes one, so the other checks stay in force.
    engine::NrbfLimits l;
    l.maxStringLength = n;
    return l;
}
engine::NrbfLimits WithFileLimit(std::size_t n) {
    engine::NrbfLimits l;
    l.maxFileSize = n;
    return l;
}
engine::NrbfLimits WithBudget(std::size_t n) {
    engine::NrbfLimits l;
    l.maxMaterialized = n;
    return l;
}

// Each input is meant to break one rule, and the fragment tells which check refused it, so a case
// cannot pass on an unrelated error. Sizes are chosen to defeat careless arithmetic: the ranks
// 65536 by 65536 multiply to 2^32, which wraps to 0 in 32 bits. Inputs that stop without End() are
// to be refused before the reader gets that far.
const Case kCases[] = {
    {"empty file", [] { return std::vector<std::uint8_t>{}; }, "truncated"},
    {"no stream header", [] { return Bytes().U8(1).I32(1).I32(1).End().data; }, "missing stream header"},
    {"version 2.0", [] { return Bytes().U8(0).I32(1).I32(-1).I32(2).I32(0).End().data; }, "version"},
    {"root id 0", [] { return Bytes().Header(0).End().data; }, "root id"},
    {"root never written", [] { return Bytes().Header(5).String(1, "x").End().data; },
     "root object is missing"},
    {"missing MessageEnd",
     [] {
         auto b = Vector("tracking_1.bin");
         b.pop_back();
         return b;
     },
     "truncated"},
    {"second stream header", [] { return Bytes().Header().Header().data; }, "second stream header"},
    {"length with a fifth byte over 7 bits",
     [] {
         // A length stores 7 bits per byte, low bits first, with the high bit meaning that more
         // follow. The fifth byte begins at bit 28, so a non-negative 32-bit length leaves it
         // three bits, at most 0x07; 0x7F is too large.
         return Bytes().Header().U8(6).I32(1).Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x7F}).data;
     },
     "5-byte rule"},
    {"length in six bytes",
     [] {
         // The fifth byte still has its high bit set and so asks for a sixth, which no valid
         // length needs.
         return Bytes().Header().U8(6).I32(1).Raw({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}).data;
     },
     "5-byte rule"},
    {"string past the data",
     [] {
         // The prefix says 100 bytes and three follow.
         return Bytes().Header().U8(6).I32(1).Raw({100, 'a', 'b', 'c'}).data;
     },
     "runs past the data"},
    {"1 GB string claimed in 100 bytes",
     [] {
         // The fifth byte contributes 4 << 28, which is 2^30. The length limit must refuse it
         // before any buffer is made.
         return PaddedTo(Bytes().Header().U8(6).I32(1).Raw({0x80, 0x80, 0x80, 0x80, 0x04}).data, 100);
     },
     "longer than the limit"},
    {"1 GB string claimed in 100 bytes, no string limit",
     [] {
         // The same bytes with the length limit lifted, so the comparison with the remaining data
         // has to stop it alone.
         return PaddedTo(Bytes().Header().U8(6).I32(1).Raw({0x80, 0x80, 0x80, 0x80, 0x04}).data, 100);
     },
     "runs past the data", WithStringLimit(SIZE_MAX)},
    {"1 GB primitive array claimed in 100 bytes",
     [] { return PaddedTo(Bytes().Header().U8(15).I32(1).I32(1 << 30).U8(8).data, 100); },
     "longer than the data"},
    {"1 GB class members claimed in 100 bytes",
     [] { return PaddedTo(Bytes().Header().U8(5).I32(1).Str("C").I32(1 << 30).data, 100); }, "truncated"},
    {"1 G nulls claimed by ten bytes, read as a list",
     [] { return Bytes().Header().U8(16).I32(1).I32(1 << 30).U8(14).I32(1 << 30).End().data; },
     "expand beyond"},
    {"100 000 nulls claimed by ten bytes, read as a list",
     [] { return Bytes().Header().U8(16).I32(1).I32(100000).U8(14).I32(100000).End().data; },
     "expand beyond"},
    {"negative member count", [] { return Bytes().Header().U8(5).I32(1).Str("C").I32(-1).data; },
     "negative member count"},
    {"negative array length", [] { return Bytes().Header().U8(17).I32(1).I32(-3).data; },
     "negative array length"},
    {"array ranks multiply past the format",
     [] { return Bytes().Header().U8(7).I32(1).U8(2).I32(2).I32(1 << 16).I32(1 << 16).data; },
     "larger than the format allows"},
    {"array of rank 0", [] { return Bytes().Header().U8(7).I32(1).U8(0).I32(0).data; }, "bad array rank"},
    {"null run of 3 in an array of 2",
     [] { return Bytes().Header().U8(17).I32(1).I32(2).U8(13).U8(3).End().data; }, "overruns"},
    {"long null run past its array",
     [] { return Bytes().Header().U8(16).I32(1).I32(5).U8(14).I32(6).End().data; }, "overruns"},
    {"negative null run", [] { return Bytes().Header().U8(16).I32(1).I32(5).U8(14).I32(-1).End().data; },
     "negative null count"},
    {"empty null run", [] { return Bytes().Header().U8(16).I32(1).I32(5).U8(13).U8(0).End().data; },
     "empty null run"},
    {"null run as a member value",
     [] { return Bytes().Header().Library(2).ObjectClass(1, {"a"}).U8(13).U8(2).End().data; },
     "outside an array"},
    {"dangling reference",
     [] { return Bytes().Header().Library(2).ObjectClass(1, {"a"}).Ref(99).End().data; },
     "missing object id 99"},
    {"duplicate object id",
     [] {
         // Two members give both strings a proper place, leaving the repeated id as the only
         // error.
         return Bytes()
             .Header()
             .Library(2)
             .ObjectClass(1, {"a", "b"})
             .String(3, "x")
             .String(3, "y")
             .End()
             .data;
     },
     "duplicate object id 3"},
    {"object id 0", [] { return Bytes().Header().String(0, "x").End().data; }, "not positive"},
    {"negative object id", [] { return Bytes().Header().String(-4, "x").End().data; }, "not positive"},
    {"reference to id 0", [] { return Bytes().Header().Library(2).ObjectClass(1, {"a"}).Ref(0).End().data; },
     "reference to id 0"},
    {"object refers to itself",
     [] { return Bytes().Header().Library(2).ObjectClass(1, {"self"}).Ref(1).End().data; }, "cycle"},
    {"two objects refer to each other",
     [] {
         // Object 1 refers forward to 3, which reuses 1's member list and refers back to 1.
         // Following the references without remembering the path would never end.
         return Bytes()
             .Header()
             .Library(2)
             .ObjectClass(1, {"next"})
             .Ref(3)
             .U8(1)
             .I32(3)
             .I32(1)
             .Ref(1)
             .End()
             .data;
     },
     "cycle"},
    {"unknown record type", [] { return Bytes().Header().U8(99).data; }, "unexpected record type 99"},
    {"method call record", [] { return Bytes().Header().U8(21).data; }, "method records"},
    {"method return record", [] { return Bytes().Header().U8(22).data; }, "method records"},
    {"class record without types", [] { return Bytes().Header().U8(3).data; }, "without member types"},
    {"system class record without types", [] { return Bytes().Header().U8(2).data; }, "without member types"},
    {"value record at the top level", [] { return Bytes().Header().U8(10).End().data; }, "outside an object"},
    {"instance of unknown class metadata", [] { return Bytes().Header().U8(1).I32(1).I32(7).End().data; },
     "metadata id 7"},
    {"class in an undeclared library",
     [] { return Bytes().Header().ObjectClass(1, {"a"}, 9).U8(10).End().data; }, "unknown library id 9"},
    {"library declared twice", [] { return Bytes().Header().Library(2).Library(2).End().data; },
     "duplicate library"},
    {"library id 0", [] { return Bytes().Header().Library(0).End().data; }, "library id 0"},
    {"bad binary type", [] { return Bytes().Header().U8(4).I32(1).Str("C").I32(1).Str("a").U8(9).data; },
     "bad binary type"},
    {"String as a primitive member type",
     [] { return Bytes().Header().U8(4).I32(1).Str("C").I32(1).Str("a").U8(0).U8(18).data; },
     "bad primitive type"},
    {"array of Decimal", [] { return Bytes().Header().U8(15).I32(1).I32(1).U8(5).data; },
     "unsupported array"},
    {"inline records nested too deeply", [] { return NestedInline(200); }, "nested too deeply"},
    {"reference chain too long", [] { return ReferenceChain(200); }, "nested deeper than"},
    {"file above the size limit", [] { return Vector("tracking_1.bin"); }, "above the limit",
     WithFileLimit(100)},
    {"list size below zero",
     [] {
         // Four 0xFF bytes read as -1 in a signed 32-bit size.
         return Patched(Vector("tracking_1.bin"), kListSizeOffset, {0xFF, 0xFF, 0xFF, 0xFF});
     },
     "outside its capacity"},
    {"list size above its capacity",
     [] {
         return Patched(Vector("tracking_1.bin"), kListSizeOffset, {5, 0, 0, 0});
     },
     "outside its capacity"},
    {"list entry that is null",
     [] {
         // A size of 2 is within the capacity and passes that check, but the second slot holds a
         // null where a record is expected.
         return Patched(Vector("tracking_1.bin"), kListSizeOffset, {2, 0, 0, 0});
     },
     "null entry"},
    {"member of another primitive type",
     [] { return Patched(Vector("config_default.bin"), kAdsFirstPrimitiveOffset, {15}); }, "expected Int32"},
    {"member missing", [] { return Replaced(Vector("config_default.bin"), "giftLevel", "giftLevez"); },
     "no such member"},
    {"records expanding past the budget", [] { return Vector("tracking_7.bin"); }, "expand beyond",
     WithBudget(1000)},
};

TEST(MalformedRecords, EachHostileFileIsRefusedWithACatchableError) {
    {
        // The probe sees allocations at all (it would pass vacuously otherwise).
        engine::test::AllocationProbe probe;
        // Volatile storage and the write below keep the compiler from removing an allocation that
        // is otherwise unused.
        auto big = std::make_unique<volatile char[]>(kAllocationCeiling);
        big[0] = 1;
        // Fatal, because the ceiling checks in the cases mean nothing if the probe misses this
        // request. The enclosing block ends this probe before the cases create their own.
        ASSERT_GE(probe.Largest(), kAllocationCeiling);
    }
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ExpectRefused(c.bytes(), c.fragment, c.limits);
    }
}

TEST(MalformedRecords, EveryTruncationOfEveryVectorIsRefused) {
    for (const char* name : {"tracking_1.bin", "tracking_7.bin", "tracking_empty.bin",
                             "tracking_overwritten.bin", "config_default.bin", "config_remote.bin"}) {
        const auto bytes = Vector(name);
        // Cuts are made only before the end of the record stream. Bytes after that offset are not
        // part of it, and a file cut there could still be read. The loop runs from an empty file
        // up to one that lacks the stream's last byte.
        const std::size_t end = engine::NrbfReader().Read(bytes).EndOffset();
        for (std::size_t n = 0; n < end; ++n) {
            SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(n));
            // No fragment is given because the message depends on where the cut falls.
            ExpectRefused(
                std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)), "");
        }
    }
}

// Every single-byte change of a vector either reads or fails cleanly (the sanitizers watch for the
// rest); a cheap, deterministic cousin of the fuzz targets.
TEST(MalformedRecords, EverySingleByteCorruptionIsHandled) {
    const auto bytes = Vector("tracking_7.bin");
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // These values sit at the edges of the encodings: zero, one, the largest 7-bit value, the
        // high bit alone and all bits set. They turn length continuation bits on or off and can
        // flip the sign of a number.
        for (std::uint8_t value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
            auto copy = bytes;
            copy[i] = value;
            engine::test::AllocationProbe probe;
            try {
                // A successful load is fine as well, since a changed letter inside a string is
                // still a valid record. Only RecordError is caught; another exception fails the
                // test.
                Load(copy);
            } catch (const engine::RecordError&) {
            }
            ASSERT_LT(probe.Largest(), kAllocationCeiling) << "offset " << i;
        }
    }
}

TEST(MalformedRecords, RecordsOfTheWrongKindAreRefused) {
    // A list is read as a single record here, and a single record as a list in the next check.
    EXPECT_THROW(engine::DecodeRecord<Zandor::GameConfig>(Vector("tracking_1.bin")), engine::RecordError);
    EXPECT_THROW(engine::DecodeRecordList<Zandor::TrackingEvent>(Vector("config_remote.bin")),
                 engine::RecordError);
    // The outer shape is right this time, a list, but its entries are of another record type, so
    // the refusal has to come from checking the entries.
    EXPECT_THROW(engine::DecodeRecordList<Zandor::AdsFrequencyDef>(Vector("tracking_7.bin")),
                 engine::RecordError);
}

}  // namespace
