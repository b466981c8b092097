/*
 * Registers a log callback, sends lines at several levels, and checks that formatted text arrives
 * in order and stops arriving once the callback is removed.
 */
#include "platform/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cascade {

TEST(Log, CallbackSeesEveryLineUntilRemoved) {
    std::vector<std::string> seen;
    const int id = Log::AddCallback([&](LogLevel, std::string_view m) { seen.emplace_back(m); });
    Log::Info("loaded {} levels", 12);
    Log::Warning("slow frame");
    Log::RemoveCallback(id);
    Log::Error("not seen");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "loaded 12 levels");
    EXPECT_EQ(seen[1], "slow frame");
}

}  // namespace cascade
