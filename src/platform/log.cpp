/*
 * Sends each message to a console logger on stderr and then to the registered callbacks, all held
 * in one state object made on first use. The console level filters only the console; callbacks get
 * messages of every level. The mutex guards the callback list and the ids, while the logger does
 * its own locking.
 */
#include "platform/log.h"

#include <mutex>
#include <utility>
#include <vector>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace cascade {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Callback>> callbacks;
    int nextId = 1;
    std::shared_ptr<spdlog::logger> logger;

    LogState() {
        logger = spdlog::stderr_color_mt("cascade");
        logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        logger->set_level(spdlog::level::warn);
    }
};

LogState& State() {
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    // The message is an argument, not the format, so braces in it print as they are.
    state.logger->log(ToSpd(level), "{}", message);
    // Callbacks run from a copy with the mutex free, so one may add or remove callbacks without
    // deadlock; one removed meanwhile can still get this message.
    std::vector<Callback> callbacks;
    {
        std::lock_guard lock(state.mutex);
        for (auto& [id, cb] : state.callbacks) callbacks.push_back(cb);
    }
    for (auto& cb : callbacks) cb(level, message);
}

int Log::AddCallback(Callback callback) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    const int id = state.nextId++;
    state.callbacks.emplace_back(id, std::move(callback));
    return id;
}

void Log::RemoveCallback(int id) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.callbacks, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetConsoleLevel(LogLevel level) { State().logger->set_level(ToSpd(level)); }

}  // namespace cascade
