// Records as JSON: key order, float text, null strings, defaults for missing keys, and malformed
// text as a catchable error.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "engine/records/JsonRecord.h"
#include "src/core/records/GameConfig.h"
#include "src/core/records/TrackingEvent.h"

namespace {

using engine::JsonRecord;
using Zandor::GameConfig;
using Zandor::TrackingEvent;

TEST(JsonRecord, KeysInDeclarationOrderAndNullStringsAsEmpty) {
    // The time needs more than 32 bits and must still be written as a plain integer. The two
    // absent strings come out as "", the default when writing.
    const TrackingEvent e{"open", std::nullopt, 1718000000123, "id", "cfg", "1.4.2-57", std::nullopt};
    EXPECT_EQ(JsonRecord::ToText(e),
              R"({"eventName":"open","value":"","timeInMs":1718000000123,"id":"id","cfgId":"cfg",)"
              R"("appVersion":"1.4.2-57","level":""})");
    // With the option off, an absent string stays a JSON null, so it can be told apart from an
    // empty one.
    EXPECT_EQ(JsonRecord::ToJson(e, {.nullStringsAsEmpty = false})["value"], nullptr);
}

TEST(JsonRecord, NestedRecordsAndArrays) {
    // Two members are set here; the rest of the expected text pins the defaults and the member
    // order, so changing either in the record changes this test.
    GameConfig c;
    c.levelsData = {"Boltfall_1", "Boltfall_2"};
    c.adsFrequencyDef.Interstitial = 120;
    const std::string text = JsonRecord::ToText(c);
    EXPECT_EQ(text,
              R"({"cfgId":"localConfig","pushNotificationMinLevel":15,"debugCode":"","reviewLevel":5,)"
              R"("showCrossPromote":false,"levelsData":["Boltfall_1","Boltfall_2"],"adsFrequencyDef":{)"
              R"("DelayLoadBanner":5,"DelayLoadRV":5,"DelayLoadInt":30,"Interstitial":120,"RetryTime":10,)"
              R"("WaitingTime":10,"NumOfRetry":3},"discordLink":"","giftLevel":10,"checkiOS145":false,)"
              R"("attMinLevel":5,"audioAdsTimer":30.0})");
    EXPECT_EQ(JsonRecord::FromText<GameConfig>(text), c);
}

struct Floats {
    float f = 0;
    // The one template serves both directions: the visitor gets the key and a reference to the
    // member, and writes from it or reads into it.
    template <class V>
    void Reflect(V& v) {
        v("f", f);
    }
};

TEST(JsonRecord, FloatsInTheShortestFormThatReadsBackTheSameFloat) {
    struct Case {
        float value;
        const char* text;
    };
    // The cases include the edges of the type. 16777217 is 2^24 + 1, which a float cannot hold, so
    // the literal is already 16777216. 3.4028235e38 is the largest finite float and 1e-45 rounds
    // to the smallest subnormal.
    for (const Case c : {Case{1.0f, "1.0"},
                         {0.1f, "0.1"},
                         {45.5f, "45.5"},
                         {3.2104f, "3.2104"},
                         {-0.0f, "-0.0"},
                         {16777217.0f, "16777216.0"},
                         {3.4028235e38f, "3.4028235e+38"},
                         {1e-45f, "1e-45"}}) {
        SCOPED_TRACE(c.text);
        const std::string text = JsonRecord::ToText(Floats{c.value});
        EXPECT_EQ(text, std::string(R"({"f":)") + c.text + "}");
        // Compares bits because -0.0f == 0.0f is true and would hide a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(JsonRecord::FromText<Floats>(text).f),
                  std::bit_cast<std::uint32_t>(c.value));
    }
    // JSON has no NaN: it is written as null, and null keeps the default when read.
    EXPECT_EQ(JsonRecord::ToText(Floats{std::nanf("")}), R"({"f":null})");
    // Starts from 2.5 rather than the member's own default of 0, so a value left alone can be told
    // from one reset to zero.
    Floats keep{2.5f};
    JsonRecord::FromText(R"({"f":null})", keep);
    EXPECT_EQ(keep.f, 2.5f);
}

TEST(JsonRecord, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    const auto c = JsonRecord::FromText<GameConfig>(
        R"({"cfgId":"remote","adsFrequencyDef":{"RetryTime":1},"somethingNew":[1,2,{"x":null}],"giftLevel":12})");
    // Built from the defaults and compared whole. The nested object merges in the same way:
    // RetryTime becomes 1 and its neighbours keep their defaults.
    GameConfig expected;
    expected.cfgId = "remote";
    expected.giftLevel = 12;
    expected.adsFrequencyDef.RetryTime = 1;
    EXPECT_EQ(c, expected);
}

TEST(JsonRecord, NullValuesReadAsEmpty) {
    const auto c =
        JsonRecord::FromText<GameConfig>(R"({"cfgId":null,"levelsData":null,"adsFrequencyDef":null})");
    // Null clears this string instead of keeping its default "localConfig", unlike a null float,
    // which leaves the member as it was.
    EXPECT_EQ(c.cfgId, "");
    EXPECT_EQ(c.levelsData, std::nullopt) << "a null level list is not an empty one";
    EXPECT_EQ(JsonRecord::FromText<GameConfig>(R"({"levelsData":[]})").levelsData,
              std::vector<std::string>{});
    EXPECT_EQ(c.adsFrequencyDef, Zandor::AdsFrequencyDef{});
    const auto e = JsonRecord::FromText<TrackingEvent>(R"({"value":null,"level":""})");
    // Reading keeps null and "" apart for optional strings. Writing with the default options does
    // not, so a null written that way reads back as "".
    EXPECT_EQ(e.value, std::nullopt);
    EXPECT_EQ(e.level, "");
}

TEST(JsonRecord, IntegralNumbersWrittenWithAFractionAreIntegers) {
    // A zero fraction is accepted for an integer member; 3.5 is refused in the next test.
    EXPECT_EQ(JsonRecord::FromText<GameConfig>(R"({"giftLevel":12.0})").giftLevel, 12);
    EXPECT_EQ(JsonRecord::FromText<GameConfig>(R"({"audioAdsTimer":45})").audioAdsTimer, 45.0f);
}

TEST(JsonRecord, MalformedTextAndWrongKindsAreCatchableErrors) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    for (const std::string& text :
         {std::string(""), std::string("{"), std::string("[1,2]"), std::string("\"x\""),
          std::string(R"({"giftLevel":"12"})"), std::string(R"({"giftLevel":3.5})"),
          std::string(R"({"giftLevel":4294967296})"), std::string(R"({"showCrossPromote":1})"),
          std::string(R"({"audioAdsTimer":1e39})"), std::string(R"({"giftLevel":1e300})"),
          std::string(R"({"levelsData":"a"})"), std::string(R"({"levelsData":[1]})"),
          std::string(R"({"adsFrequencyDef":[]})"), std::string(R"({"cfgId":"\ud800"})"),
          std::string("{\"cfgId\":\"\xff\"}"), deep}) {
        // Cut to 40 characters because the deep input is 200000 long.
        SCOPED_TRACE(text.substr(0, 40));
        EXPECT_THROW(JsonRecord::FromText<GameConfig>(text), engine::RecordError);
    }
}

TEST(JsonRecord, ErrorsNameTheKey) {
    try {
        // The wrong kind sits one level down, so the message must give the dotted path and not
        // just the last key.
        JsonRecord::FromText<GameConfig>(R"({"adsFrequencyDef":{"NumOfRetry":"3"}})");
        FAIL();
    } catch (const engine::RecordError& e) {
        EXPECT_NE(std::string(e.what()).find("adsFrequencyDef.NumOfRetry"), std::string::npos) << e.what();
    }
}

}  // namespace
