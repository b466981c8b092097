/*
 * Records moments against one start time and turns them into a report, which Dispose or the
 * destructor logs once. Checkpoints hold the time since start; Report derives each step from
 * neighbouring ones.
 */
#include "core/execution_timer.h"

#include <utility>

#include "core/number_text.h"
#include "platform/log.h"

namespace cascade {
namespace {

constexpr long long kTicksPerMillisecond = 10'000;
constexpr long long kTicksPerSecond = 10'000'000;

// Integer division drops what is below one tick: 250 ns gives 2.
long long Ticks(std::chrono::nanoseconds d) {
    return d.count() / 100;
}

}  // namespace

ExecutionTimer::ExecutionTimer(std::string title_) : start(DeviceClock::Now()), title(std::move(title_)) {}

ExecutionTimer::~ExecutionTimer() {
    Dispose();
}

void ExecutionTimer::Flash(std::optional<std::string> name) {
    const long long ticks = Ticks(DeviceClock::Now() - start);
    checkpoints.push_back({static_cast<double>(ticks) / kTicksPerMillisecond, std::move(name)});
}

std::string ExecutionTimer::Report() const {
    const std::string elapsed = DurationText(DeviceClock::Now() - start);
    if (checkpoints.empty()) return title + ": " + elapsed + " ms.";
    std::string line = title + ":\nTotal: " + elapsed + " ms.";
    // The first step counts from start, so checkpoints at 7.5 and 12.5 print 7.5 and 5.
    double previous = 0.0;
    for (size_t i = 0; i < checkpoints.size(); ++i) {
        const Checkpoint& point = checkpoints[i];
        line += "\n" + (point.name ? *point.name : "Checkpoint" + std::to_string(i)) + ": " +
                ToInvariantString(point.time - previous) + " ms.";
        previous = point.time;
    }
    return line;
}

void ExecutionTimer::Dispose() {
    if (disposed_) return;
    // Set before logging, so the destructor that follows an explicit Dispose logs nothing more.
    disposed_ = true;
    Log::Info("{}", Report());
}

std::string ExecutionTimer::DurationText(std::chrono::nanoseconds duration) {
    const long long ticks = Ticks(duration);
    const bool negative = ticks < 0;
    // Negating in unsigned arithmetic stays defined even for the lowest long long, whose positive
    // counterpart does not fit the signed type.
    const unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(ticks) : static_cast<unsigned long long>(ticks);
    const unsigned long long fraction = magnitude % kTicksPerSecond;
    const unsigned long long totalSeconds = magnitude / kTicksPerSecond;
    const unsigned long long days = totalSeconds / 86400;

    const auto padded = [](unsigned long long value, size_t width) {
        std::string digits = std::to_string(value);
        if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
        return digits;
    };
    std::string text = negative ? "-" : "";
    if (days > 0) text += std::to_string(days) + ".";
    // 93784.5 seconds gives 1 day, then 02, 03 and 04, and a fraction of 5000000 ticks:
    // "1.02:03:04.5000000".
    text += padded(totalSeconds / 3600 % 24, 2) + ":" + padded(totalSeconds / 60 % 60, 2) + ":" +
            padded(totalSeconds % 60, 2);
    if (fraction > 0) text += "." + padded(fraction, 7);
    return text;
}

}  // namespace cascade
