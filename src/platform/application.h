// What the game knows about the application it runs in.
#pragma once

#include <string>

namespace cascade {

struct Application {
    static constexpr const char* productName = "Cascade";
    static constexpr const char* companyName = "Cascade Games";
    static constexpr const char* version = CASCADE_VERSION;
#ifdef __EMSCRIPTEN__
    static constexpr const char* platform = "WebGL";
#else
    static constexpr const char* platform = "Linux";
#endif
    static constexpr bool isEditor = false;
#ifdef NDEBUG
    static constexpr bool isDebugBuild = false;
#else
    static constexpr bool isDebugBuild = true;
#endif
    // The system language as an English name ("English", "German", ...), from LANGUAGE/LC_ALL/LANG.
    static std::string SystemLanguage();
    // Asks the frame loop to end after the current frame.
    static void Quit();
    static bool quitRequested();
    // Opens a web address or file in the desktop's handler (in the browser, a new tab); returns false
    // if that failed to start.
    static bool OpenURL(const std::string& url);
};

}  // namespace cascade
