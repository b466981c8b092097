#include "app/autoplay_pool.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include "core/wilson_interval.h"
#include "platform/resources/resources.h"

namespace cascade {
namespace {

using Clock = std::chrono::steady_clock;

struct Job {
    int level = 0;
    int index = 0;  // which run of the level: its seed is the first seed plus this
    std::uint64_t seed = 0;
};

}  // namespace

std::string EncodeOutcome(const AutoplayOutcome& o) {
    std::string detail = o.detail;
    std::replace(detail.begin(), detail.end(), '\n', ' ');
    return fmt::format("{} {} {} {} {:.6f} {:.6f} {} {} {} {} {}\n", static_cast<int>(o.kind), o.movesUsed, o.score,
                       o.stars, o.simulatedSeconds, o.wallSeconds, o.frames, o.bombsMade, o.bombsExploded, o.bombMixes,
                       detail);
}

AutoplayOutcome DecodeOutcome(const std::string& line) {
    AutoplayOutcome o;
    int kind = 0;
    long long frames = 0;
    int consumed = 0;
    if (std::sscanf(line.c_str(), "%d %d %d %d %lf %lf %lld %d %d %d %n", &kind, &o.movesUsed, &o.score, &o.stars,
                    &o.simulatedSeconds, &o.wallSeconds, &frames, &o.bombsMade, &o.bombsExploded, &o.bombMixes,
                    &consumed) < 10) {
        o.kind = AutoplayOutcome::Kind::Error;
        o.detail = "the worker ended without a result";
        return o;
    }
    o.kind = static_cast<AutoplayOutcome::Kind>(kind);
    o.frames = frames;
    o.detail = line.substr(static_cast<std::size_t>(consumed));
    while (!o.detail.empty() && (o.detail.back() == '\n' || o.detail.back() == ' ')) o.detail.pop_back();
    return o;
}

namespace {

// Writes all of `text` to `fd`; false when the other end is gone.
bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// A worker process plays the games it is sent, one line "level seed" each, and answers each with
// one line; the game data is read once per worker, and every game has a fresh world.
[[noreturn]] void WorkerLoop(int jobs, int results, AutoplayAgent agent, double timeoutSeconds) {
    Resources::SetCaching(true);
    AutoplayLimits limits;
    limits.wallSeconds = timeoutSeconds;
    std::string pending;
    char buffer[256];
    for (;;) {
        std::size_t newline;
        while ((newline = pending.find('\n')) != std::string::npos) {
            int level = 0;
            unsigned long long seed = 0;
            const std::string line = pending.substr(0, newline);
            pending.erase(0, newline + 1);
            if (std::sscanf(line.c_str(), "%d %llu", &level, &seed) != 2) _exit(3);
            if (!WriteAll(results, EncodeOutcome(PlayLevelOnce(level, seed, agent, limits)))) _exit(0);
        }
        const ssize_t n = read(jobs, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) _exit(0);
        pending.append(buffer, static_cast<std::size_t>(n));
    }
}

struct Worker {
    pid_t pid = -1;
    int jobs = -1;     // parent writes jobs here
    int results = -1;  // and reads answers here
    std::optional<Job> current;
    Clock::time_point started;
    std::string output;
};

// Blocks SIGINT and SIGTERM for the play and reads them from a descriptor instead, so a stop is
// handled between games; the old mask comes back at the end.
class StopSignals {
public:
    StopSignals() {
        sigemptyset(&set_);
        sigaddset(&set_, SIGINT);
        sigaddset(&set_, SIGTERM);
        sigprocmask(SIG_BLOCK, &set_, &old_);
        fd_ = signalfd(-1, &set_, SFD_NONBLOCK);
    }
    ~StopSignals() {
        if (fd_ >= 0) close(fd_);
        sigprocmask(SIG_SETMASK, &old_, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    int fd() const { return fd_; }
    const sigset_t& old() const { return old_; }
    int Take() const {
        signalfd_siginfo info{};
        return read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info) ? static_cast<int>(info.ssi_signo) : 0;
    }

private:
    sigset_t set_{};
    sigset_t old_{};
    int fd_ = -1;
};

Worker StartWorker(const AutoplayPlan& plan, const std::vector<Worker>& others, const StopSignals& signals) {
    int toWorker[2];
    int fromWorker[2];
    if (pipe(toWorker) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    if (pipe(fromWorker) != 0) {
        close(toWorker[0]);
        close(toWorker[1]);
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        const int error = errno;
        for (int fd : {toWorker[0], toWorker[1], fromWorker[0], fromWorker[1]}) close(fd);
        throw std::runtime_error(std::string("fork: ") + std::strerror(error));
    }
    if (pid == 0) {
        // A worker never outlives the parent, however the parent ends; and if it already has, stop.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(1);
        // Ctrl-C reaches the whole group: the parent decides what a stop means.
        std::signal(SIGINT, SIG_IGN);
        std::signal(SIGPIPE, SIG_IGN);
        close(signals.fd());
        sigprocmask(SIG_SETMASK, &signals.old(), nullptr);
        // Another worker's pipes held open here would keep it from seeing the end of its jobs.
        for (const Worker& w : others) {
            if (w.jobs >= 0) close(w.jobs);
            if (w.results >= 0) close(w.results);
        }
        close(toWorker[1]);
        close(fromWorker[0]);
        WorkerLoop(toWorker[0], fromWorker[1], plan.agent, plan.timeoutSeconds);
    }
    close(toWorker[0]);
    close(fromWorker[1]);
    Worker w;
    w.pid = pid;
    w.jobs = toWorker[1];
    w.results = fromWorker[0];
    return w;
}

// Ends a worker now (or reaps one that has ended) and frees its pipes.
int EndWorker(Worker& w, bool kill) {
    if (w.jobs >= 0) close(w.jobs);
    if (w.results >= 0) close(w.results);
    w.jobs = w.results = -1;
    int status = 0;
    if (w.pid > 0) {
        if (kill) ::kill(w.pid, SIGKILL);
        while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    w.pid = -1;
    return status;
}

// How far each level has got: results arrive out of order, so the runs counted towards an early stop
// are the unbroken run of indices from 0, which makes the kept runs the same on any number of workers.
struct LevelProgress {
    int issued = 0;
    int prefix = 0, prefixPlayed = 0, prefixWins = 0;
    std::map<int, AutoplayOutcome::Kind> waiting;
    std::optional<int> settledAt;  // runs kept once the interval is narrow enough
};

class Scheduler {
public:
    explicit Scheduler(const AutoplayPlan& plan) : plan_(plan) {
        for (int level : plan.levels) summaries_[level].level = level;
    }

    std::uint64_t PendingUpperBound() const {
        std::uint64_t left = 0;
        for (std::size_t i = levelIndex_; i < plan_.levels.size(); ++i) {
            const LevelProgress& p = progress_.count(plan_.levels[i]) ? progress_.at(plan_.levels[i]) : LevelProgress{};
            for (int r = p.issued; r < plan_.runs; ++r) left += InShard(r) ? 1 : 0;
        }
        return left;
    }

    std::optional<Job> Next() {
        while (levelIndex_ < plan_.levels.size()) {
            const int level = plan_.levels[levelIndex_];
            LevelProgress& p = progress_[level];
            while (p.issued < plan_.runs && !p.settledAt) {
                const int index = p.issued++;
                if (InShard(index)) return Job{level, index, plan_.seed + static_cast<std::uint64_t>(index)};
            }
            ++levelIndex_;
        }
        return std::nullopt;
    }

    void Record(const Job& job, const AutoplayOutcome& outcome) {
        summaries_[job.level].runs.emplace_back(job.seed, outcome);
        ++done_;
        LevelProgress& p = progress_[job.level];
        p.waiting[job.index] = outcome.kind;
        while (!p.settledAt && !p.waiting.empty() && p.waiting.begin()->first == p.prefix) {
            const AutoplayOutcome::Kind kind = p.waiting.begin()->second;
            p.waiting.erase(p.waiting.begin());
            ++p.prefix;
            if (kind == AutoplayOutcome::Kind::Won || kind == AutoplayOutcome::Kind::Lost ||
                kind == AutoplayOutcome::Kind::Stuck)
                ++p.prefixPlayed;
            if (kind == AutoplayOutcome::Kind::Won) ++p.prefixWins;
            if (plan_.untilHalfWidth > 0 && p.prefixPlayed > 0 &&
                WilsonInterval(p.prefixWins, p.prefixPlayed).HalfWidth() <= plan_.untilHalfWidth)
                p.settledAt = p.prefix;
        }
    }

    std::size_t done() const { return done_; }

    std::vector<LevelSummary> Finish() {
        std::vector<LevelSummary> out;
        for (int level : plan_.levels) {
            LevelSummary s = std::move(summaries_[level]);
            std::sort(s.runs.begin(), s.runs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            const auto& p = progress_[level];
            if (p.settledAt && static_cast<int>(s.runs.size()) > *p.settledAt)
                s.runs.resize(static_cast<std::size_t>(*p.settledAt));
            out.push_back(std::move(s));
        }
        return out;
    }

private:
    bool InShard(int index) const { return index % plan_.shardCount == plan_.shardIndex; }

    const AutoplayPlan& plan_;
    std::size_t levelIndex_ = 0;
    std::size_t done_ = 0;
    std::map<int, LevelProgress> progress_;
    std::map<int, LevelSummary> summaries_;
};

void DrawProgress(std::size_t done, std::uint64_t total, double elapsed) {
    const int width = 40;
    const int filled = total ? static_cast<int>(std::min<std::uint64_t>(width * done / total, width)) : width;
    std::fprintf(stderr, "\r[%s%s] %zu/%llu runs  %.1fs", std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(width - filled), '.').c_str(), done,
                 static_cast<unsigned long long>(total), elapsed);
    std::fflush(stderr);
}

AutoplayOutcome Failure(AutoplayOutcome::Kind kind, std::string detail, double wall = 0.0) {
    AutoplayOutcome o;
    o.kind = kind;
    o.detail = std::move(detail);
    o.wallSeconds = wall;
    return o;
}

}  // namespace

int MaxWorkers() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 1024;
    // Each worker holds two descriptors here (and two briefly while it starts); leave room for the rest.
    return static_cast<int>(std::clamp<rlim_t>((limit.rlim_cur - 32) / 4, 1, 1024));
}

AutoplayResults PlayOnWorkers(const AutoplayPlan& plan) {
    Scheduler jobs(plan);
    const std::uint64_t total = jobs.PendingUpperBound();
    AutoplayResults results;
    results.workers = static_cast<int>(std::min<std::uint64_t>(
        {static_cast<std::uint64_t>(std::max(1, plan.jobs)), total, static_cast<std::uint64_t>(MaxWorkers())}));
    // A hung game is killed a little after it should have ended itself.
    const double killAfter = plan.timeoutSeconds + std::clamp(plan.timeoutSeconds / 10, 0.1, 10.0);
    const auto start = Clock::now();
    const auto oldPipe = std::signal(SIGPIPE, SIG_IGN);
    StopSignals signals;
    std::vector<Worker> pool;
    const auto assign = [&](Worker& w) {
        std::optional<Job> job = results.stoppedBy ? std::nullopt : jobs.Next();
        if (!job) {
            close(w.jobs);  // no more work: the worker ends when it reads the end
            w.jobs = -1;
            return;
        }
        w.current = job;
        w.started = Clock::now();
        if (!WriteAll(w.jobs, fmt::format("{} {}\n", job->level, job->seed))) {
            close(w.jobs);
            w.jobs = -1;
        }
    };
    // A worker that ended or was killed in the middle of a game: that game gets `lost`, and a new
    // worker takes over when there is more to play.
    const auto replace = [&](Worker& w, const AutoplayOutcome& lost) {
        if (w.current) jobs.Record(*w.current, lost);
        w.current.reset();
        if (results.stoppedBy) return;
        std::optional<Job> job = jobs.Next();
        if (!job) return;
        w = StartWorker(plan, pool, signals);
        w.current = job;
        w.started = Clock::now();
        if (!WriteAll(w.jobs, fmt::format("{} {}\n", job->level, job->seed))) {
            close(w.jobs);
            w.jobs = -1;
        }
    };
    for (int i = 0; i < results.workers; ++i) {
        try {
            pool.push_back(StartWorker(plan, pool, signals));
        } catch (const std::runtime_error& e) {
            if (pool.empty()) throw;
            // The system gives no more processes or pipes: play on with the workers there are.
            std::fprintf(stderr, "cascade autoplay: %s; playing on %zu workers\n", e.what(), pool.size());
            results.workers = static_cast<int>(pool.size());
            break;
        }
        assign(pool.back());
    }
    for (;;) {
        std::vector<pollfd> fds{{signals.fd(), POLLIN, 0}};
        std::vector<std::size_t> owners;
        for (std::size_t i = 0; i < pool.size(); ++i)
            if (pool[i].results >= 0) {
                fds.push_back({pool[i].results, POLLIN, 0});
                owners.push_back(i);
            }
        if (owners.empty()) break;
        if (poll(fds.data(), fds.size(), 200) < 0 && errno != EINTR) throw std::runtime_error("poll failed");
        if (fds[0].revents & POLLIN) {
            results.stoppedBy = signals.Take();
            if (results.stoppedBy) {
                for (Worker& w : pool) {
                    EndWorker(w, true);
                    w.current.reset();  // a game cut short says nothing about the level
                }
                break;
            }
        }
        for (std::size_t k = 1; k < fds.size(); ++k) {
            if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = pool[owners[k - 1]];
            char buffer[4096];
            const ssize_t n = read(w.results, buffer, sizeof buffer);
            if (n > 0) {
                w.output.append(buffer, static_cast<std::size_t>(n));
                std::size_t newline;
                while ((newline = w.output.find('\n')) != std::string::npos && w.current) {
                    jobs.Record(*w.current, DecodeOutcome(w.output.substr(0, newline + 1)));
                    w.output.erase(0, newline + 1);
                    w.current.reset();
                    assign(w);
                }
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // The worker ended: after its last job, or by dying in the middle of one.
            const int status = EndWorker(w, false);
            replace(w, Failure(AutoplayOutcome::Kind::Error, WIFSIGNALED(status)
                                                                 ? fmt::format("the worker died of signal {}", WTERMSIG(status))
                                                                 : std::string("the worker failed")));
        }
        const auto now = Clock::now();
        for (Worker& w : pool) {
            if (!w.current || w.pid <= 0) continue;
            const double running = std::chrono::duration<double>(now - w.started).count();
            if (running <= killAfter) continue;
            EndWorker(w, true);
            replace(w, Failure(AutoplayOutcome::Kind::TimedOut,
                               fmt::format("no result after {:.0f} s: the worker was stopped", running), running));
        }
        if (plan.progress) DrawProgress(jobs.done(), total, std::chrono::duration<double>(now - start).count());
    }
    for (Worker& w : pool) EndWorker(w, results.stoppedBy != 0);
    std::signal(SIGPIPE, oldPipe);
    if (plan.progress) std::fprintf(stderr, "\n");
    results.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    results.levels = jobs.Finish();
    for (const LevelSummary& s : results.levels) results.runs += s.runs.size();
    return results;
}

}  // namespace cascade
