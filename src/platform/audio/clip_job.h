// ClipJob: a clip being made a piece at a time, so a long one (a music loop) can be made across
// frames where there is no thread to make it on (the browser).
//
//   while (!job->Step()) {}          // or one Step a frame
//   std::optional<PcmClip> clip = job->Take();
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/pcm_clip.h"

namespace cascade {

class ClipJob {
public:
    virtual ~ClipJob() = default;
    // Does a small part of the work (a few milliseconds); true once the clip is made.
    virtual bool Step() = 0;
    // The clip, once Step has returned true (none when it could not be made).
    virtual std::optional<PcmClip> Take() = 0;
};

// A job whose clip is made in its one step.
std::unique_ptr<ClipJob> OneStepJob(std::function<std::optional<PcmClip>()> make);

// A job of small tasks run in order, then `finish`, which gives the clip.
class TaskJob final : public ClipJob {
public:
    TaskJob(std::vector<std::function<void()>> tasks, std::function<std::optional<PcmClip>()> finish)
        : tasks_(std::move(tasks)), finish_(std::move(finish)) {}
    bool Step() override {
        if (next_ < tasks_.size()) tasks_[next_++]();
        return next_ >= tasks_.size();
    }
    std::optional<PcmClip> Take() override {
        while (!Step()) {}
        return finish_ ? finish_() : std::nullopt;
    }

private:
    std::vector<std::function<void()>> tasks_;
    std::size_t next_ = 0;
    std::function<std::optional<PcmClip>()> finish_;
};

}  // namespace cascade
