/*
 * Reads the system language from the environment, holds the request to quit and opens addresses
 * outside the game. Quit just sets a flag that quitRequested reads; opening uses a new tab in the
 * browser build and a spawned xdg-open elsewhere.
 */
#include "platform/application.h"

#include <atomic>
#include <cstdlib>
#include <string_view>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace cascade {
namespace {

// Atomic, so Quit may be called from a thread other than the one that asks quitRequested.
std::atomic<bool> gQuit{false};

struct LanguageName {
    std::string_view code;
    const char* name;
};

constexpr LanguageName kLanguages[] = {
    {"en", "English"}, {"de", "German"},  {"fr", "French"},     {"es", "Spanish"},  {"it", "Italian"},
    {"pt", "Portuguese"}, {"ru", "Russian"}, {"uk", "Ukrainian"}, {"pl", "Polish"}, {"nl", "Dutch"},
    {"tr", "Turkish"}, {"ja", "Japanese"}, {"ko", "Korean"},    {"zh", "Chinese"},  {"sv", "Swedish"},
};

}  // namespace

std::string Application::SystemLanguage() {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        // The first two letters are enough: "de_DE.UTF-8" and "de:en" both give "de".
        const std::string_view code = std::string_view(value).substr(0, 2);
        for (const auto& language : kLanguages)
            if (language.code == code) return language.name;
        // "C", "C.UTF-8" and "POSIX" name no language, so the search goes on to the next variable;
        // a code missing from the table ends it.
        if (code != "C" && code != "C." && code != "PO") return "Unknown";
    }
    return "English";
}

void Application::Quit() { gQuit = true; }
bool Application::quitRequested() { return gQuit; }

#ifdef __EMSCRIPTEN__
bool Application::OpenURL(const std::string& url) {
    // A pop-up blocker may refuse it, and window.open then gives null. The new page gets no hold on
    // the game's.
    return EM_ASM_INT({
               const page = window.open(UTF8ToString($0), "_blank");
               if (!page) return 0;
               page.opener = null;
               return 1;
           }, url.c_str()) != 0;
}
#else
bool Application::OpenURL(const std::string& url) {
    // Passed as one argument to the opener, never through a shell.
    char opener[] = "xdg-open";
    // argv takes writable char pointers, so the const url is copied.
    std::string argument = url;
    char* argv[] = {opener, argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, WNOHANG);
    return true;
}
#endif

}  // namespace cascade
