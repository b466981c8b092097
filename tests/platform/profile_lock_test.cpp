// One game at a time on a profile folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/prefs/profile_lock.h"

namespace cascade {
namespace {

TEST(ProfileLock, ASecondLockOnTheSameFolderIsRefusedUntilTheFirstEnds) {
    const auto dir = std::filesystem::temp_directory_path() / ("cascade-lock-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        auto first = ProfileLock::TryAcquire(dir);
        ASSERT_TRUE(first);
        std::string holder;
        EXPECT_FALSE(ProfileLock::TryAcquire(dir, &holder));
        EXPECT_EQ(holder, "process " + std::to_string(::getpid()));
        auto moved = std::move(*first);  // the lock moves with its owner
        EXPECT_FALSE(ProfileLock::TryAcquire(dir));
    }
    EXPECT_TRUE(ProfileLock::TryAcquire(dir));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace cascade
