// ExecutionTimer: a diagnostic stopwatch. Started on construction; Flash records checkpoints;
// Dispose (or destruction) writes one report line to the engine log.
//
//   ExecutionTimer timer("Build field");
//   BuildSlots();  timer.Flash("slots");
//   BuildChips();  timer.Flash("chips");
//   // "Build field:\nTotal: 00:00:00.0123456 ms.\nslots: 7.5 ms.\nchips: 4.9 ms."
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/device_clock.h"

namespace cascade {

class ExecutionTimer {
public:
    struct Checkpoint {
        double time = 0.0;                // milliseconds since start
        std::optional<std::string> name;  // "Checkpoint<i>" in the report when absent
    };

    DeviceClock::TimePoint start;
    std::string title;
    std::vector<Checkpoint> checkpoints;

    explicit ExecutionTimer(std::string title);
    ~ExecutionTimer();
    ExecutionTimer(const ExecutionTimer&) = delete;
    ExecutionTimer& operator=(const ExecutionTimer&) = delete;

    void Flash(std::optional<std::string> name = std::nullopt);

    // Without checkpoints: "<title>: <elapsed> ms.". With them: "<title>:\nTotal: <elapsed> ms."
    // then a line "<name>: <ms since the previous checkpoint> ms." for each. The elapsed time is in
    // the duration text form [-][d.]hh:mm:ss[.fffffff]; checkpoint times are shortest decimals.
    std::string Report() const;

    // Logs Report() once; later calls (and the destructor) do nothing.
    void Dispose();

    // A duration as [-][d.]hh:mm:ss[.fffffff], in 100-nanosecond ticks.
    static std::string DurationText(std::chrono::nanoseconds duration);

private:
    bool disposed_ = false;
};

}  // namespace cascade
