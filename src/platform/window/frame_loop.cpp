#include "platform/window/frame_loop.h"

#include <exception>
#include <memory>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/log.h"

#ifndef __EMSCRIPTEN__
#include <algorithm>
#include <chrono>
#include <thread>
#endif

namespace cascade {

#ifdef __EMSCRIPTEN__
namespace {

// Tells the page that the game has ended, with the error that ended it (empty when it quit).
void TellPageLoopEnded(const std::string& error) {
    EM_ASM({ if (Module["onGameEnded"]) Module["onGameEnded"](UTF8ToString($0)); }, error.c_str());
}

void StepFrame(void* argument) {
    auto* frame = static_cast<std::function<bool()>*>(argument);
    std::string error;
    try {
        if ((*frame)()) return;
    } catch (const std::exception& e) {
        error = e.what();
        Log::Error("the game stopped: {}", error);
    }
    emscripten_cancel_main_loop();
    delete frame;
    TellPageLoopEnded(error);
}

}  // namespace

void ReportFirstPicture() {
    EM_ASM({
        if (Module["onFirstPicture"]) Module["onFirstPicture"]();
    });
}

void SetPageGoodbye(const std::string& message, const std::string& playAgain, const std::string& language) {
    EM_ASM(
        {
            var goodbye = new Object();
            goodbye["message"] = UTF8ToString($0);
            goodbye["playAgain"] = UTF8ToString($1);
            goodbye["lang"] = UTF8ToString($2);
            Module["goodbye"] = goodbye;
        },
        message.c_str(), playAgain.c_str(), language.c_str());
}

void RunFrameLoop(std::function<bool()> frame) {
    // Owned by the loop from here on: the caller's stack does not survive the call.
    auto* owned = new std::function<bool()>(std::move(frame));
    // 0 frames a second: the browser's animation frames, which follow the display.
    emscripten_set_main_loop_arg(&StepFrame, owned, 0, 1);
}

#else

void ReportFirstPicture() {}

void SetPageGoodbye(const std::string&, const std::string&, const std::string&) {}

void RunFrameLoop(std::function<bool()> frame) {
    // A swap that waits for the display paces the loop by itself; without vsync (a driver that
    // refuses it) frames are held to 250 a second, so the loop neither spins a core nor queues more
    // drawing than a software renderer can finish.
    constexpr auto kShortestFrame = std::chrono::microseconds(4000);
    auto next = std::chrono::steady_clock::now() + kShortestFrame;
    while (frame()) {
        std::this_thread::sleep_until(next);
        next = std::max(next + kShortestFrame, std::chrono::steady_clock::now());
    }
}

#endif

}  // namespace cascade
