/*
 * Checks that a package written by AssetPackage::Write reads back by exact name, and that damaged
 * files are refused with a telling message. The good path goes through Write, Open and the Load
 * calls, then Unload. The damaged files cannot come from Write, so Header and Put build them byte
 * by byte: a fixed header, then one index record per entry. Each bad file has one defect, so the
 * reason reported can be matched to it.
 */
#include "engine/storage/AssetPackage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/storage/TempDir.h"

namespace {

using engine::AssetPackage;
using Bytes = std::vector<std::uint8_t>;

Bytes B(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Writes the lowest byte first, whatever the byte order of the machine: 1000 in 8 bytes becomes E8
// 03 and six zeros. More than 8 bytes would shift past the width of the value.
void Put(Bytes& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A package file written byte by byte, so that broken ones can be made.
Bytes Header(std::uint32_t count) {
    Bytes out = {'B', 'F', 'P', 'K', 'G', 1, 0, 0};
    Put(out, count, 4);
    return out;
}

TEST(AssetPackage, EntriesReadBackByNameAndOutliveTheUnload) {
    TempDir dir;
    const std::string path = dir / "fonts.pack";
    std::string error;
    ASSERT_TRUE(AssetPackage::Write(
        path, {{"font", B("FONTBYTES")}, {"font outline", B("{}")}, {"empty", {}}}, &error))
        << error;
    auto package = AssetPackage::Open(path, &error);
    ASSERT_NE(package, nullptr) << error;
    EXPECT_EQ(package->EntryNames(), (std::vector<std::string>{"empty", "font", "font outline"}));
    const auto font = package->LoadBytes("font", &error);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(*font, B("FONTBYTES"));
    EXPECT_EQ(package->LoadText("font outline", &error), "{}");
    // An entry without content gives a valid pointer to an empty vector, while null is kept for a
    // name that is not there.
    EXPECT_TRUE(package->LoadBytes("empty", &error)->empty());
    EXPECT_EQ(package->LoadBytes("Font", &error), nullptr);  // names are exact
    EXPECT_NE(error.find("no entry 'Font'"), std::string::npos);

    package->Unload();
    EXPECT_EQ(*font, B("FONTBYTES"));  // what was handed out stays
    error.clear();
    EXPECT_EQ(package->LoadBytes("font", &error), nullptr);
    EXPECT_NE(error.find("unloaded"), std::string::npos);
}

TEST(AssetPackage, WritingRefusesNamesThePackageCannotHold) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(AssetPackage::Write(dir / "a.pack", {{"x", {}}, {"x", {}}}, &error));
    EXPECT_FALSE(AssetPackage::Write(dir / "b.pack", {{"", {}}}, &error));
    EXPECT_FALSE(AssetPackage::Write(dir / "c.pack", {{std::string(256, 'n'), {}}}, &error));
}

TEST(AssetPackage, BrokenFilesDoNotOpenAndSayWhy) {
    struct Case {
        const char* what;
        Bytes file;
        const char* reason;
    };
    // An index record is a 2-byte name length, the name, an 8-byte offset and an 8-byte size. With
    // the 12-byte header this file is 31 bytes long, far short of the 1000 it claims.
    Bytes outside = Header(1);
    Put(outside, 1, 2);
    outside.push_back('a');
    Put(outside, 0, 8);
    Put(outside, 1000, 8);  // 1000 bytes that are not there
    // Both records claim zero bytes at offset 0, so they pass the range check and the repeated
    // name is the one thing left to refuse.
    Bytes twice = Header(2);
    for (int i = 0; i < 2; ++i) {
        Put(twice, 1, 2);
        twice.push_back('a');
        Put(twice, 0, 8);
        Put(twice, 0, 8);
    }
    Bytes hugeOffset = Header(1);
    Put(hugeOffset, 1, 2);
    hugeOffset.push_back('a');
    // The largest offset plus a size of 2 comes to 1 in 64 bits, which a plain sum would accept as
    // inside the file.
    Put(hugeOffset, ~std::uint64_t{0}, 8);  // offset + size would wrap round
    Put(hugeOffset, 2, 8);
    Bytes noName = Header(1);
    // The file ends right after the zero length, so the name must be judged before the offset is
    // read, or the message would be about truncation.
    Put(noName, 0, 2);
    Bytes truncated = Header(3);
    Put(truncated, 5, 2);
    const std::vector<Case> cases = {
        {"empty file", {}, "bad magic"},
        {"other magic", B("PK\x03\x04 zip file"), "bad magic"},
        {"other version", {'B', 'F', 'P', 'K', 'G', 2, 0, 0, 0, 0, 0, 0}, "bad magic"},
        {"count cut off", {'B', 'F', 'P', 'K', 'G', 1, 0, 0, 1}, "truncated"},
        {"too many entries", Header(AssetPackage::kMaxEntries + 1), "too many entries"},
        {"entry outside the file", outside, "outside the file"},
        {"offset that wraps", hugeOffset, "outside the file"},
        {"name twice", twice, "twice"},
        {"empty name", noName, "name of 0 bytes"},
        {"index cut off", truncated, "truncated"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir / "broken.pack";
        // The temporary stream is closed at the end of this statement, so Open finds the whole
        // file on disk. Truncating keeps bytes of the previous case out of it.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(c.file.data()), static_cast<std::streamsize>(c.file.size()));
        std::string error;
        EXPECT_EQ(AssetPackage::Open(path, &error), nullptr) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    EXPECT_EQ(AssetPackage::Open(dir / "missing.pack", &error), nullptr);
    EXPECT_NE(error.find("no such file"), std::string::npos);
}

}  // namespace
