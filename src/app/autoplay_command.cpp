// `cascade autoplay`: the automatic player over one level or the whole list, many seeds, on worker
// processes that each play many games (every game in a fresh world, so none leaves state behind for
// the next), with a progress bar and a summary per level.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "app/commands.h"
#include "app/json_print.h"
#include "core/json.h"
#include "platform/resources/resources.h"
#include "rules/autoplay.h"

namespace cascade {
namespace {

struct AutoplayOptions {
    int level = 0;
    bool all = false;
    int runs = 10;
    std::uint64_t seed = 1;
    std::string agent = "best";
    int jobs = 0;
    bool json = false;
};

struct Job {
    int level;
    std::uint64_t seed;
};

// The result travels from the worker as one line of text.
std::string Encode(const AutoplayOutcome& o) {
    std::string detail = o.detail;
    std::replace(detail.begin(), detail.end(), '\n', ' ');
    return fmt::format("{} {} {} {} {:.6f} {:.6f} {} {}\n", static_cast<int>(o.kind), o.movesUsed, o.score, o.stars,
                       o.simulatedSeconds, o.wallSeconds, o.frames, detail);
}

AutoplayOutcome Decode(const std::string& line) {
    AutoplayOutcome o;
    int kind = 0;
    long long frames = 0;
    int consumed = 0;
    if (std::sscanf(line.c_str(), "%d %d %d %d %lf %lf %lld %n", &kind, &o.movesUsed, &o.score, &o.stars,
                    &o.simulatedSeconds, &o.wallSeconds, &frames, &consumed) < 7) {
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

int CountLevels() {
    const std::string text = Resources::LoadText("level/leveldata");
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size())) throw std::runtime_error("level/leveldata.xml is not valid XML");
    int count = 0;
    for (pugi::xml_node n : doc.document_element().children())
        if (n.type() == pugi::node_element) ++count;
    return count;
}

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
[[noreturn]] void WorkerLoop(int jobs, int results, AutoplayAgent agent) {
    std::signal(SIGPIPE, SIG_IGN);
    Resources::SetCaching(true);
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
            if (!WriteAll(results, Encode(PlayLevelOnce(level, seed, agent)))) _exit(0);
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
    std::string output;
};

Worker StartWorker(AutoplayAgent agent, const std::vector<Worker>& others) {
    int toWorker[2];
    int fromWorker[2];
    if (pipe(toWorker) != 0 || pipe(fromWorker) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        // Another worker's pipes held open here would keep it from seeing the end of its jobs.
        for (const Worker& w : others) {
            close(w.jobs);
            close(w.results);
        }
        close(toWorker[1]);
        close(fromWorker[0]);
        WorkerLoop(toWorker[0], fromWorker[1], agent);
    }
    close(toWorker[0]);
    close(fromWorker[1]);
    Worker w;
    w.pid = pid;
    w.jobs = toWorker[1];
    w.results = fromWorker[0];
    return w;
}

void StopWorker(Worker& w) {
    if (w.jobs >= 0) close(w.jobs);
    if (w.results >= 0) close(w.results);
    w.jobs = w.results = -1;
    if (w.pid > 0) waitpid(w.pid, nullptr, 0);
    w.pid = -1;
}

double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const double pos = q * static_cast<double>(v.size() - 1);
    const auto lo = static_cast<std::size_t>(std::floor(pos));
    const auto hi = static_cast<std::size_t>(std::ceil(pos));
    return v[lo] + (v[hi] - v[lo]) * (pos - static_cast<double>(lo));
}

double Mean(const std::vector<double>& v) {
    return v.empty() ? 0.0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

struct LevelSummary {
    int level = 0;
    std::vector<std::pair<std::uint64_t, AutoplayOutcome>> runs;
};

JsonValue Describe(const LevelSummary& s) {
    std::vector<double> moves, scores, simulated, wall;
    int wins = 0, stuck = 0, errors = 0;
    std::map<int, int> stars;
    JsonArray stuckSeeds, errorRuns;
    std::string notPlayable;
    for (const auto& [seed, o] : s.runs) {
        switch (o.kind) {
            case AutoplayOutcome::Kind::NotPlayable: notPlayable = o.detail; continue;
            case AutoplayOutcome::Kind::Stuck:
                ++stuck;
                stuckSeeds.push_back(JsonValue(static_cast<std::int64_t>(seed)));
                break;
            case AutoplayOutcome::Kind::Error:
                ++errors;
                errorRuns.push_back(JsonObject{{"seed", static_cast<std::int64_t>(seed)}, {"error", o.detail}});
                continue;
            case AutoplayOutcome::Kind::Won: ++wins; break;
            case AutoplayOutcome::Kind::Lost: break;
        }
        moves.push_back(o.movesUsed);
        scores.push_back(o.score);
        simulated.push_back(o.simulatedSeconds);
        wall.push_back(o.wallSeconds);
        ++stars[o.stars];
    }
    JsonObject out;
    out.Set("level", s.level);
    out.Set("runs", static_cast<int>(s.runs.size()));
    if (!notPlayable.empty()) {
        out.Set("playable", false);
        out.Set("reason", notPlayable);
        return out;
    }
    const int played = static_cast<int>(moves.size());
    out.Set("wins", wins);
    out.Set("winRate", played ? static_cast<double>(wins) / played : 0.0);
    auto stats = [](const std::vector<double>& v) {
        return JsonObject{{"mean", Mean(v)}, {"q1", Quantile(v, 0.25)}, {"median", Quantile(v, 0.5)}, {"q3", Quantile(v, 0.75)}};
    };
    out.Set("movesUsed", stats(moves));
    out.Set("score", stats(scores));
    JsonObject starCounts;
    for (int k = 0; k <= 3; ++k) starCounts.Set(std::to_string(k), stars[k]);
    out.Set("stars", starCounts);
    out.Set("simulatedSecondsPerRun", Mean(simulated));
    out.Set("wallSecondsPerRun", Mean(wall));
    out.Set("stuck", stuck);
    out.Set("stuckSeeds", stuckSeeds);
    out.Set("errors", errorRuns);
    return out;
}

void PrintTable(const std::vector<LevelSummary>& levels) {
    std::printf("%-5s %5s %5s %6s  %-19s  %-23s  %-15s %8s %8s %5s\n", "level", "runs", "wins", "win%",
                "moves mean q1/q2/q3", "score mean q1/q2/q3", "stars 0/1/2/3", "sim s", "wall s", "stuck");
    for (const LevelSummary& s : levels) {
        const JsonValue d = Describe(s);
        if (d["playable"].IsBool() && !d["playable"].AsBool()) {
            std::printf("%-5d %5d  not playable: %s\n", s.level, static_cast<int>(s.runs.size()),
                        d["reason"].AsString().c_str());
            continue;
        }
        const JsonValue& m = d["movesUsed"];
        const JsonValue& sc = d["score"];
        const JsonValue& st = d["stars"];
        std::printf("%-5d %5lld %5lld %5.0f%%  %5.1f %4.0f/%3.0f/%3.0f  %7.0f %5.0f/%5.0f/%5.0f  %3lld/%3lld/%3lld/%3lld %8.1f %8.3f %5lld\n",
                    s.level, static_cast<long long>(d["runs"].AsInt()), static_cast<long long>(d["wins"].AsInt()),
                    d["winRate"].AsDouble() * 100, m["mean"].AsDouble(), m["q1"].AsDouble(), m["median"].AsDouble(),
                    m["q3"].AsDouble(), sc["mean"].AsDouble(), sc["q1"].AsDouble(), sc["median"].AsDouble(),
                    sc["q3"].AsDouble(), static_cast<long long>(st["0"].AsInt()), static_cast<long long>(st["1"].AsInt()),
                    static_cast<long long>(st["2"].AsInt()), static_cast<long long>(st["3"].AsInt()),
                    d["simulatedSecondsPerRun"].AsDouble(), d["wallSecondsPerRun"].AsDouble(),
                    static_cast<long long>(d["stuck"].AsInt()));
        for (const JsonValue& seed : d["stuckSeeds"].AsArray())
            std::printf("      stuck: seed %lld\n", static_cast<long long>(seed.AsInt()));
        for (const JsonValue& e : d["errors"].AsArray())
            std::printf("      error: seed %lld: %s\n", static_cast<long long>(e["seed"].AsInt()), e["error"].AsString().c_str());
    }
}

void DrawProgress(std::size_t done, std::size_t total, double elapsed) {
    const int width = 40;
    const int filled = total ? static_cast<int>(width * done / total) : width;
    std::fprintf(stderr, "\r[%s%s] %zu/%zu runs  %.1fs", std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(width - filled), '.').c_str(), done, total, elapsed);
    std::fflush(stderr);
}

int RunAutoplay(const AutoplayOptions& o) {
    const AutoplayAgent agent = o.agent == "random" ? AutoplayAgent::Random : AutoplayAgent::Best;
    std::vector<int> levels;
    if (o.all) {
        const int count = CountLevels();
        for (int n = 1; n <= count; ++n) levels.push_back(n);
    } else {
        levels.push_back(o.level);
    }
    std::vector<Job> jobs;
    for (int level : levels)
        for (int r = 0; r < o.runs; ++r) jobs.push_back({level, o.seed + static_cast<std::uint64_t>(r)});

    const int workers = o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const bool progress = isatty(STDERR_FILENO) != 0;
    std::map<int, LevelSummary> summaries;
    for (int level : levels) summaries[level].level = level;
    std::size_t next = 0, done = 0;
    const auto start = std::chrono::steady_clock::now();
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<Worker> pool;
    const std::size_t poolSize = std::min<std::size_t>(static_cast<std::size_t>(workers), jobs.size());
    const auto assign = [&](Worker& w) {
        if (next >= jobs.size()) {
            close(w.jobs);  // no more work: the worker ends when it reads the end
            w.jobs = -1;
            return;
        }
        w.current = jobs[next++];
        if (!WriteAll(w.jobs, fmt::format("{} {}\n", w.current->level, w.current->seed))) {
            close(w.jobs);
            w.jobs = -1;
        }
    };
    for (std::size_t i = 0; i < poolSize; ++i) {
        pool.push_back(StartWorker(agent, pool));
        assign(pool.back());
    }
    while (done < jobs.size()) {
        std::vector<pollfd> fds;
        std::vector<std::size_t> owners;
        for (std::size_t i = 0; i < pool.size(); ++i)
            if (pool[i].results >= 0) {
                fds.push_back({pool[i].results, POLLIN, 0});
                owners.push_back(i);
            }
        if (fds.empty()) break;
        if (poll(fds.data(), fds.size(), 200) < 0 && errno != EINTR) throw std::runtime_error("poll failed");
        for (std::size_t k = 0; k < fds.size(); ++k) {
            if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = pool[owners[k]];
            char buffer[4096];
            const ssize_t n = read(w.results, buffer, sizeof buffer);
            if (n > 0) {
                w.output.append(buffer, static_cast<std::size_t>(n));
                std::size_t newline;
                while ((newline = w.output.find('\n')) != std::string::npos && w.current) {
                    summaries[w.current->level].runs.emplace_back(w.current->seed, Decode(w.output.substr(0, newline + 1)));
                    w.output.erase(0, newline + 1);
                    w.current.reset();
                    ++done;
                    assign(w);
                }
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // The worker ended: after its last job, or by dying in the middle of one.
            int status = 0;
            close(w.results);
            w.results = -1;
            if (w.jobs >= 0) close(w.jobs);
            w.jobs = -1;
            waitpid(w.pid, &status, 0);
            w.pid = -1;
            if (w.current) {
                AutoplayOutcome lost;
                lost.kind = AutoplayOutcome::Kind::Error;
                lost.detail = WIFSIGNALED(status) ? fmt::format("the worker died of signal {}", WTERMSIG(status))
                                                  : "the worker failed";
                summaries[w.current->level].runs.emplace_back(w.current->seed, lost);
                w.current.reset();
                ++done;
                if (next < jobs.size()) {
                    w = StartWorker(agent, pool);
                    assign(w);
                }
            }
        }
        if (progress)
            DrawProgress(done, jobs.size(), std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    for (Worker& w : pool) StopWorker(w);
    if (progress) std::fprintf(stderr, "\n");
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::vector<LevelSummary> ordered;
    for (auto& [level, s] : summaries) {
        std::sort(s.runs.begin(), s.runs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        ordered.push_back(std::move(s));
    }
    int failures = 0;
    for (const LevelSummary& s : ordered)
        for (const auto& [seed, run] : s.runs)
            if (run.kind == AutoplayOutcome::Kind::Stuck || run.kind == AutoplayOutcome::Kind::Error) ++failures;
    if (o.json) {
        JsonArray list;
        for (const LevelSummary& s : ordered) list.push_back(Describe(s));
        JsonObject root{{"agent", o.agent}, {"seed", static_cast<std::int64_t>(o.seed)}, {"workers", workers},
                        {"wallSeconds", wall}, {"levels", list}};
        std::puts(PrintJson(root).c_str());
    } else {
        PrintTable(ordered);
        std::printf("%zu runs on %d workers in %.1f s (%.2f runs per second)\n", jobs.size(), workers, wall,
                    wall > 0 ? static_cast<double>(jobs.size()) / wall : 0.0);
    }
    return failures == 0 ? 0 : 2;
}

}  // namespace

void RegisterAutoplayCommand(CLI::App& app) {
    auto options = std::make_shared<AutoplayOptions>();
    CLI::App* cmd = app.add_subcommand("autoplay", "Let the automatic player play a level (or all) headless, many seeds");
    auto* level = cmd->add_option("--level", options->level, "Level number, from 1");
    cmd->add_flag("--all", options->all, "Play every level of the list")->excludes(level);
    cmd->add_option("--runs", options->runs, "Games per level (seeds S, S+1, ...)")->check(CLI::PositiveNumber);
    cmd->add_option("--seed", options->seed, "First seed");
    cmd->add_option("--agent", options->agent, "Move selector")->check(CLI::IsMember({"best", "random"}));
    cmd->add_option("--jobs", options->jobs, "Worker processes (default: all cores)");
    cmd->add_flag("--json", options->json, "Print the summary as JSON");
    AddCommandAction(cmd, [options] {
        if (!options->all && options->level <= 0) {
            std::fprintf(stderr, "cascade autoplay: give --level N (from 1) or --all\n");
            return 1;
        }
        return RunAutoplay(*options);
    });
}

}  // namespace cascade
