// The reference vectors: what the reference reader saw in each (EXPECTED.txt), and that our writer
// gives back the very same bytes for the records decoded from them.

#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/records/NrbfReader.h"
#include "engine/records/RecordCodec.h"
#include "src/core/records/RecordFiles.h"
#include "tests/records/TestFiles.h"

namespace {

using records_test::Vector;
using Zandor::GameConfig;
using Zandor::TrackingEvent;

// Null gives <null> and an empty string gives a pair of quotes, so the two stay distinct in the
// compared text.
std::string Quoted(const std::optional<std::string>& s) {
    return s ? "\"" + *s + "\"" : "<null>";
}
std::string Bool(bool b) {
    return b ? "True" : "False";
}
// Without a precision argument, to_chars writes the shortest text that reads back as the same
// float, so 0.1f gives 0.1 and not a longer expansion. It adds no terminating zero, which is why
// the string is built from the start and end pointers.
std::string Float(float f) {
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, f).ptr);
}

// Renders decoded records in the notation of EXPECTED.txt.
std::string Render(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ostringstream out;
    // The file name alone chooses the decoder: a name starting with "tracking" is read as an event
    // list and any other as a configuration. A new vector has to be named accordingly.
    if (name.rfind("tracking", 0) == 0) {
        const auto events = Zandor::RecordFiles::DecodeTrackingEvents(bytes);
        out << "List<TrackingEvent> count=" << events.size() << "\n";
        for (const auto& e : events) {
            out << Quoted(e.eventName) << " | " << Quoted(e.value) << " | " << e.timeInMs << " | "
                << Quoted(e.id) << " | " << Quoted(e.cfgId) << " | " << Quoted(e.appVersion) << " | "
                << Quoted(e.level) << "\n";
        }
    } else {
        const GameConfig c = Zandor::RecordFiles::DecodeGameConfig(bytes);
        out << "GameConfig cfgId=" << Quoted(c.cfgId) << " push=" << c.pushNotificationMinLevel
            << " debugCode=" << Quoted(c.debugCode) << " review=" << c.reviewLevel
            << " showCP=" << Bool(c.showCrossPromote) << " levels=[";
        // A null level list prints as levels=[] just like an empty one, so this rendering cannot
        // tell them apart.
        const std::vector<std::string> levels = c.levelsData.value_or(std::vector<std::string>{});
        for (std::size_t i = 0; i < levels.size(); ++i)
            out << (i ? "," : "") << levels[i];
        out << "] discord=" << Quoted(c.discordLink) << " gift=" << c.giftLevel
            << " ios145=" << Bool(c.checkiOS145) << " att=" << c.attMinLevel
            << " audioAds=" << Float(c.audioAdsTimer) << "\n";
        const auto& a = c.adsFrequencyDef;
        out << "ads " << a.DelayLoadBanner << " " << a.DelayLoadRV << " " << a.DelayLoadInt << " "
            << a.Interstitial << " " << a.RetryTime << " " << a.WaitingTime << " " << a.NumOfRetry << "\n";
    }
    return out.str();
}

// Splits the file at its headings: "== tracking_1.bin" opens the section "tracking_1.bin", and
// that key is later used as the name of the vector to load. Lines before the first heading are
// dropped.
std::map<std::string, std::string> ExpectedSections() {
    const auto raw = Vector("EXPECTED.txt");
    std::istringstream in(std::string(raw.begin(), raw.end()));
    std::map<std::string, std::string> sections;
    std::string line, current;
    while (std::getline(in, line)) {
        if (line.rfind("== ", 0) == 0) {
            current = line.substr(3);
            // Creates the entry at once, so a heading with no lines below it still counts as a
            // section.
            sections[current];
        } else if (!current.empty()) {
            // getline removes the line end and this puts it back, so the last line matches
            // Render's output even if the file does not end in a newline.
            sections[current] += line + "\n";
        }
    }
    return sections;
}

TEST(RecordVectors, EveryVectorDecodesAsTheReferenceReaderSaw) {
    const auto sections = ExpectedSections();
    // A missing EXPECTED.txt reads as empty bytes and gives no sections; without this check the
    // loop would run zero times and the test would pass.
    ASSERT_EQ(sections.size(), 6u);
    for (const auto& [name, expected] : sections) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Render(name, Vector(name)), expected);
    }
}

TEST(RecordVectors, EncodingTheDecodedRecordsGivesTheReferenceBytes) {
    // Equal bytes ask for more than equal records: object ids, the order of records, list capacity
    // and null runs must match too. A file with a tail after MessageEnd cannot be listed here,
    // since the writer does not reproduce the tail.
    for (const char* name : {"tracking_1.bin", "tracking_7.bin", "tracking_empty.bin"}) {
        SCOPED_TRACE(name);
        const auto bytes = Vector(name);
        EXPECT_EQ(Zandor::RecordFiles::EncodeTrackingEvents(Zandor::RecordFiles::DecodeTrackingEvents(bytes)),
                  bytes);
    }
    for (const char* name : {"config_default.bin", "config_remote.bin"}) {
        SCOPED_TRACE(name);
        const auto bytes = Vector(name);
        EXPECT_EQ(Zandor::RecordFiles::EncodeGameConfig(Zandor::RecordFiles::DecodeGameConfig(bytes)), bytes);
    }
}

// A file rewritten in place with a shorter list keeps the older file's tail after MessageEnd; the
// graph ends at MessageEnd and is the shorter list.
TEST(RecordVectors, TailAfterMessageEndIsNotPartOfTheGraph) {
    const auto overwritten = Vector("tracking_overwritten.bin");
    const auto single = Vector("tracking_1.bin");
    const engine::NrbfGraph graph = engine::NrbfReader().Read(overwritten);
    // The end offset counts the MessageEnd byte itself, so it equals the whole length of the file
    // that holds just the shorter list.
    EXPECT_EQ(graph.EndOffset(), single.size());
    // Makes sure the vector really has a tail; otherwise the test would prove nothing about one.
    EXPECT_LT(graph.EndOffset(), overwritten.size());
    EXPECT_EQ(Zandor::RecordFiles::EncodeTrackingEvents(engine::DecodeRecordList<TrackingEvent>(graph)),
              single);
}

TEST(RecordVectors, DefaultsOfTheConfigRecordAreThoseOfThePackagedDefault) {
    // Changing a default in GameConfig breaks both checks: the decoded file no longer equals a
    // fresh record, and a fresh record no longer encodes to the file.
    EXPECT_EQ(Zandor::RecordFiles::DecodeGameConfig(Vector("config_default.bin")), GameConfig{});
    EXPECT_EQ(Zandor::RecordFiles::EncodeGameConfig(GameConfig{}), Vector("config_default.bin"));
}

// The packaged default is the record's defaults with the shipped levels (the JSON file's list).
TEST(RecordVectors, TheBuildPackagesTheDefaultConfiguration) {
    // This file lies in the assets directory and the JSON in the source tree, so the assets must
    // have been built from the current JSON before the test runs.
    const auto packaged =
        records_test::ReadBytes(std::string(BOLTFALL_ASSETS_DIR) + "/Packaged/Config/data.bin");
    std::ifstream json(std::string(BOLTFALL_SOURCE_DIR) + "/assets/config/default_config.json");
    const auto levels = nlohmann::json::parse(json).at("levelsData").get<std::vector<std::string>>();
    GameConfig decoded = Zandor::RecordFiles::DecodeGameConfig(packaged);
    ASSERT_TRUE(decoded.levelsData.has_value());
    EXPECT_EQ(*decoded.levelsData, levels);
    // Has to come before the levels are replaced below, because it compares the record as it was
    // packaged.
    EXPECT_EQ(Zandor::RecordFiles::EncodeGameConfig(decoded), packaged);
    // With the levels set back to the default, one comparison covers all the remaining fields.
    decoded.levelsData = GameConfig{}.levelsData;
    EXPECT_EQ(decoded, GameConfig{});
}

}  // namespace
