// The analytics hub and its JSON-lines file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ads/analytics.h"
#include "ads/json_lines_analytics.h"
#include "core/json.h"
#include "platform/services/event_line_file.h"
#include "profile/current_user.h"
#include "profile_fixture.h"

namespace cascade {
namespace {

// Every line must parse as a complete JSON value of its own, so text spread over several lines
// would not pass.
std::vector<JsonValue> ReadLines(const std::filesystem::path& file) {
    std::vector<JsonValue> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(JSONUtility::Deserialize(line));
    return lines;
}

TEST(Analytics, EventsBecomeOneFlushedJsonLineEachInGivenOrder) {
    // The process id keeps test runs going on at the same time out of each other's file.
    const auto file = std::filesystem::temp_directory_path() / ("cascade-events-" + std::to_string(::getpid()) + ".jsonl");
    std::filesystem::remove(file);
    testing::ProfileGame game;
    game.Start();
    // The clock handed in is fixed at 42, so the "time" field can be compared exactly.
    PlumoAnalytics::AddIntegration(std::make_shared<JsonLinesAnalytics>(std::make_shared<EventLineFile>(file), [] { return 42LL; }));
    CurrentUser& user = *CurrentUser::main();
    // Changing the count sends an event without any call to Event here: the sum is the change of
    // 5, and Total is the new count, 205.
    user.Set(ItemID::coin, user[ItemID::coin] + 5);
    PlumoAnalytics::Event("Show Page", std::vector<std::string>{"Page Name:Field:Main"});
    PlumoAnalytics::Event("Broken", std::vector<std::string>{"no colon"});  // logged, not written, no crash
    PlumoAnalytics::SetLog(false);
    PlumoAnalytics::Event("Rate It");

    const auto lines = ReadLines(file);  // read while the file is still open: each line is flushed
    // The coin change and "Show Page". "Broken" is dropped for its malformed key, and "Rate It"
    // comes after logging was switched off.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"].AsString(), "Item Count Changed");
    EXPECT_EQ(lines[0]["time"].AsInt(), 42);
    EXPECT_EQ(lines[0]["sum"].AsDouble(), 5.0);
    EXPECT_EQ(lines[0]["params"]["ItemID"].AsString(), "coin");
    EXPECT_EQ(lines[0]["params"]["Total"].AsString(), "205");
    EXPECT_EQ(lines[1]["params"]["Page Name"].AsString(), "Field");  // pieces after a second ":" are lost
    EXPECT_EQ(game.analytics->Named("Rate It").size(), 0u);
    std::filesystem::remove(file);
}

TEST(Analytics, KeysToSegmentationRefusesKeysWithoutAColonOrGivenTwice) {
    // Only the first two pieces of "b:2:3" count, so b maps to "2".
    EXPECT_EQ(IAnalyticsIntegration::KeysToSementation({"a:1", "b:2:3"}),
              (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}}));
    EXPECT_THROW(IAnalyticsIntegration::KeysToSementation({"a"}), std::invalid_argument);
    EXPECT_THROW(IAnalyticsIntegration::KeysToSementation({"a:1", "a:2"}), std::invalid_argument);
}

}  // namespace
}  // namespace cascade
