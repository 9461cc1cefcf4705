/*
 * Turns lists of tracking events into JSON array text and back through JsonHelper, and checks what
 * is lost or refused on the way. Text that is an array or null gives a list, while anything else
 * must throw engine::RecordError.
 */
#include <gtest/gtest.h>

#include "src/core/JsonHelper.h"
#include "src/core/records/TrackingEvent.h"

using Zandor::JsonHelper;
using Zandor::TrackingEvent;

namespace {

TEST(JsonHelperTest, ArraysRoundTrip) {
    const std::vector<TrackingEvent> events{{"open", std::nullopt, 1, "u", "c", "1.0", std::nullopt},
                                            {"level_start", "Boltfall_3", 2, "u", "c", "1.0", "3"}};
    const std::string text = JsonHelper::getString(events);
    EXPECT_EQ(text.front(), '[');
    EXPECT_EQ(text.back(), ']');
    EXPECT_NE(text.find("},{"), std::string::npos);  // elements separated by ","
    const auto back = JsonHelper::getJsonArray<TrackingEvent>(text);
    ASSERT_EQ(back.size(), 2u);
    // Only the second event can be compared whole: it holds no null, while the first comes back
    // with an empty string where it held one.
    EXPECT_EQ(back[1], events[1]);
    EXPECT_EQ(back[0].value, "");  // a null string travels as ""
}

TEST(JsonHelperTest, EmptyAndNullArrays) {
    EXPECT_EQ(JsonHelper::getString(std::vector<TrackingEvent>{}), "[]");
    EXPECT_TRUE(JsonHelper::getJsonArray<TrackingEvent>("[]").empty());
    // Null counts as an empty list, even with spaces around it.
    EXPECT_TRUE(JsonHelper::getJsonArray<TrackingEvent>(" null ").empty());
    // Missing keys keep their defaults; unknown keys are ignored.
    const auto partial = JsonHelper::getJsonArray<TrackingEvent>(R"([{"eventName": "x", "extra": 1}])");
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(partial[0].eventName, "x");
    EXPECT_EQ(partial[0].timeInMs, 0);
}

TEST(JsonHelperTest, MalformedOrForeignTextThrows) {
    // Covers empty and cut-off text, valid JSON that is not an array, and an array whose elements
    // are not objects. The last row starts with a complete array, so a parser that stopped there
    // would wrongly accept it.
    for (const char* bad : {"", "[", "{}", "42", R"("text")", R"([1, 2])",
                            // Pasting this into a wrapper object would close it and bring its own key.
                            R"([], "array": [{"eventName": "smuggled"}])"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(JsonHelper::getJsonArray<TrackingEvent>(bad), engine::RecordError);
    }
}

}  // namespace
