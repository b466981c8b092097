// The engine log. Everything goes through spdlog; other code can hook a callback to see each line
// (the debug panel, tests that assert on a warning).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace cascade {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
public:
    using Callback = std::function<void(LogLevel, std::string_view message)>;

    static void Write(LogLevel level, std::string_view message);

    template <typename... Args>
    static void Debug(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }

    // Returns an id for RemoveCallback. Callbacks run on the thread that logs.
    static int AddCallback(Callback callback);
    static void RemoveCallback(int id);

    // Lines below this level are dropped from the console (callbacks still see them).
    static void SetConsoleLevel(LogLevel level);
};

}  // namespace cascade
