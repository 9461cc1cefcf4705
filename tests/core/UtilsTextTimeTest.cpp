/*
 * Checks the Base64, MD5, time and date helpers of Utils, none of which needs a world here. Known
 * vectors and round trips cover the encodings, while tables of literal cases cover formatting and
 * strict parsing. The last tests compare the current time with the system clock and with a pinned
 * one. Note the units: ConvertTimestampToDateTime takes seconds, but GetTimeStamp returns
 * milliseconds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "src/core/Utils.h"
#include "tests/support/WallClock.h"

using Zandor::DateTime;
using Zandor::Utils;

namespace {

// The inputs grow one byte at a time, so each padding length occurs: "f" needs two signs, "fo" one
// and "foo" none.
TEST(UtilsBase64Test, Rfc4648Vectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(Utils::EncodeBase64(plain), encoded);
        EXPECT_EQ(Utils::DecodeBase64(encoded), plain);
    }
}

TEST(UtilsBase64Test, TextAndBinaryRoundTrip) {
    // UTF-8 text (the server address is stored this way) and every byte value.
    std::string bytes = "https://api.example.test/v2/\xC3\xA9\xE2\x82\xAC";
    // The text is 33 bytes long, so the total is 289, one more than a multiple of 3, and the long
    // input ends in padding too. The zero byte among them shows that lengths are not taken from a
    // terminator.
    for (int b = 0; b < 256; ++b)
        bytes.push_back(static_cast<char>(b));
    const std::string encoded = Utils::EncodeBase64(bytes);
    // Besides foreign characters this rules out line breaks in long output.
    EXPECT_EQ(encoded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(Utils::DecodeBase64(encoded), bytes);
    EXPECT_EQ(Utils::DecodeBase64("Zm9v\r\nYmFy "), "foobar");  // white space is ignored
}

TEST(UtilsBase64Test, MalformedInputThrows) {
    // In order: a short group, a lone character, a character outside the alphabet, padding in
    // front, data after padding, too much padding, and padding with no data.
    for (const char* bad : {"Zg=", "Z", "Zm9v!A==", "=Zg=", "Zg==Zg==", "Z===", "===="}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Utils::DecodeBase64(bad), std::invalid_argument);
    }
}

TEST(UtilsMd5Test, Rfc1321Vectors) {
    // MD5 works on 64-byte blocks and appends at least one byte plus an 8-byte length. The
    // 62-character text therefore spills into a second block, and the 80-character one fills a
    // block with data and goes on.
    const std::pair<std::string, const char*> vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : vectors) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Utils::EncodeMd5(text), digest);
    }
}

TEST(UtilsMd5Test, FileDigestMatchesTextDigestAcrossChunks) {
    const auto path = std::filesystem::temp_directory_path() / "core_tests_md5.bin";
    std::string content;
    // 31 is odd, so the low byte passes through all 256 values before repeating. Zero and line-end
    // bytes are among them, which is why the file is written in binary mode.
    for (int i = 0; i < 200000; ++i)
        content.push_back(static_cast<char>(i * 31));
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before GetMD5 reads it.
    std::ofstream(path, std::ios::binary) << content;
    EXPECT_EQ(Utils::GetMD5(path.string()), Utils::EncodeMd5(content));
    std::filesystem::remove(path);
    EXPECT_THROW(Utils::GetMD5(path.string()), std::runtime_error);
}

TEST(UtilsTimeTest, GetTimeString) {
    // Fractions are cut, not rounded, so 59.9 gives 0:59. Hours appear from 3600 s on and do not
    // wrap into days: 360000 s is 100:00:00. Negative and NaN input count as zero.
    const std::pair<double, const char*> cases[] = {
        {0, "0:00"},         {59, "0:59"},          {59.9, "0:59"},    {60, "1:00"},
        {125, "2:05"},       {3599, "59:59"},       {3600, "1:00:00"}, {3725, "1:02:05"},
        {86399, "23:59:59"}, {360000, "100:00:00"}, {-5, "0:00"},      {std::nan(""), "0:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(Utils::GetTimeString(seconds), text) << seconds;
}

TEST(UtilsTimeTest, DateFormatsWriteAndReadBack) {
    struct Case {
        double timestamp;
        const char* full;
        const char* shortDate;
    };
    const Case cases[] = {
        {0, "01/01/1970 00:00:00", "01/01/1970"},
        {1700000000, "11/14/2023 22:13:20", "11/14/2023"},
        {1709164800.999, "02/29/2024 00:00:00", "02/29/2024"},  // leap day; milliseconds not shown
        {-1, "12/31/1969 23:59:59", "12/31/1969"},
        {-62135596800, "01/01/0001 00:00:00", "01/01/0001"},
        {253402300799, "12/31/9999 23:59:59", "12/31/9999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.full);
        const DateTime t = Utils::ConvertTimestampToDateTime(c.timestamp);
        EXPECT_EQ(Utils::ConvertDateTimeToString(t), c.full);
        EXPECT_EQ(Utils::ConvertDateTimeToShortDateString(t), c.shortDate);
        DateTime parsed{};
        ASSERT_TRUE(Utils::TryParseDateTimeExact(c.full, parsed));
        // The text carries no fraction, so 1709164800.999 reads back as the whole second.
        EXPECT_EQ(parsed, std::chrono::floor<std::chrono::seconds>(t));
        ASSERT_TRUE(Utils::TryParseShortDateString(c.shortDate, parsed));
        // A short date reads back as midnight. Flooring matters before 1970: for -1 it gives
        // 12/31/1969, where cutting toward zero would give 01/01/1970.
        EXPECT_EQ(parsed, std::chrono::floor<std::chrono::days>(t));
    }
}

TEST(UtilsTimeTest, ParsingAcceptsExactlyTheFormat) {
    const char* badFull[] = {
        "",
        "1/14/2023 22:13:20",    // one-digit month
        "11/14/23 22:13:20",     // two-digit year
        " 11/14/2023 22:13:20",  // leading space
        "11/14/2023 22:13:20 ",  // trailing space
        "11-14-2023 22:13:20",   // other separator
        "13/01/2023 00:00:00",   // month 13
        "02/29/2023 00:00:00",   // not a leap year
        "00/10/2023 00:00:00",   // month 0
        "11/14/0000 00:00:00",   // year 0
        "11/14/2023 24:00:00",   // hour 24
        "11/14/2023 23:60:00",   // minute 60
        "11/14/2023 23:59:60",   // second 60
        "11/14/2023",            // date only
        "11/14/2023T22:13:20",
    };
    DateTime out{};
    for (const char* text : badFull)
        EXPECT_FALSE(Utils::TryParseDateTimeExact(text, out)) << text;
    for (const char* text : {"", "11/14/2023 00:00:00", "11/14/23", "1/14/2023", "11/31/2023", " 11/14/2023"})
        EXPECT_FALSE(Utils::TryParseShortDateString(text, out)) << text;
}

TEST(UtilsTimeTest, TimestampsOutsideTheCalendarThrow) {
    // The last two values are one second beyond the earliest and latest dates that convert in the
    // table above. 1e20 s would not fit a 64-bit count of milliseconds, so the range has to be
    // checked before converting to an integer.
    for (double bad : {std::nan(""), 1e20, -1e20, 253402300800.0, -62135596801.0})
        EXPECT_THROW(Utils::ConvertTimestampToDateTime(bad), std::out_of_range) << bad;
}

TEST(UtilsTimeTest, TimeStampIsMillisecondsSinceTheEpoch) {
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    // The two clock readings happen at different moments, hence the tolerance of 5 s.
    EXPECT_NEAR(static_cast<double>(Utils::GetTimeStamp()), static_cast<double>(now), 5000.0);
}

TEST(UtilsTimeTest, APinnedWallClockMovesOnlyWhenMovedAndThenReturnsToTheSystemClock) {
    DateTime start;
    ASSERT_TRUE(Utils::TryParseDateTimeExact("03/01/2027 23:59:59", start));
    {
        // The pin lasts as long as this object, so the block must close before the system clock is
        // compared below.
        engine::test::ScopedWallClock clock(start);
        EXPECT_EQ(Utils::Now(), start);
        clock.AdvanceDays(1);
        EXPECT_EQ(Utils::ConvertDateTimeToShortDateString(Utils::Now()), "03/02/2027");
        // The clock stands at 03/02 after the first move; three days back is 02/27, because
        // February 2027 has 28 days.
        clock.AdvanceDays(-3);
        EXPECT_EQ(Utils::ConvertDateTimeToShortDateString(Utils::Now()), "02/27/2027");
        EXPECT_EQ(Utils::GetTimeStamp(), Utils::Now().time_since_epoch().count());
    }
    const auto system = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
    EXPECT_LT(std::chrono::abs(Utils::Now() - system), std::chrono::milliseconds(5000));
}

}  // namespace
