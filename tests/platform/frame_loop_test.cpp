// The desktop's frame loop: frames until the frame function says stop, and a frame's error reaches
// the caller (`cascade play` prints it).
#include "platform/window/frame_loop.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace cascade {
namespace {

TEST(FrameLoop, RunsFramesUntilOneSaysStop) {
    int frames = 0;
    RunFrameLoop([&frames] { return ++frames < 3; });
    EXPECT_EQ(frames, 3);
}

TEST(FrameLoop, AFramesErrorEndsTheLoopAndReachesTheCaller) {
    int frames = 0;
    EXPECT_THROW(RunFrameLoop([&frames]() -> bool {
                     if (++frames == 2) throw std::runtime_error("lost context");
                     return true;
                 }),
                 std::runtime_error);
    EXPECT_EQ(frames, 2);
}

}  // namespace
}  // namespace cascade
