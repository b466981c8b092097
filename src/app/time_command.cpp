// `cascade time [--server HOST[:PORT]]…`: asks the time servers once, as the game's trusted clock
// does, and prints the first answer and its offset from this machine's clock.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "platform/services/sntp_client.h"
#include "profile/date_time.h"
#include "profile/true_time.h"
#include "session/game_world.h"

namespace cascade {
namespace {

struct TimeOptions {
    std::vector<std::string> servers;
    // The parser accepts only 1 to 60000, so 0 cannot be given and is free to mean that the option
    // was absent.
    int timeoutMs = 0;  // 0: the configured one
};

// Returns 2 when there is no usable server to ask, 1 when none answered and 0 after printing an
// answer.
int RunTime(const TimeOptions& options) {
    std::vector<std::string> texts = options.servers;
    int timeoutMs = options.timeoutMs;
    // The world is built only if something is missing, and fills only that: with --server but no
    // --timeout, the given servers stay and just the time-out is looked up.
    if (texts.empty() || timeoutMs <= 0) {
        // The configured servers and time-out, from the game's data.
        GameWorld world(GameWorld::Options().WithName("Time"));
        // May be null, hence the tests below. What is needed is copied into the locals while the
        // world still exists.
        const TrueTime* clock = TrueTime::main();
        if (texts.empty() && clock) texts = clock->ntpServers;
        if (timeoutMs <= 0) timeoutMs = clock ? clock->receiveTimeoutMs : 3000;
    }
    if (texts.empty()) {
        std::fprintf(stderr, "cascade time: no time server is configured; give one with --server HOST[:PORT]\n");
        return 2;
    }
    std::vector<TimeServer> servers;
    // One malformed name refuses the whole command before any server is asked.
    for (const std::string& text : texts) {
        std::string error;
        const auto server = ParseTimeServer(text, &error);
        if (!server) {
            std::fprintf(stderr, "cascade time: %s\n", error.c_str());
            return 2;
        }
        servers.push_back(*server);
    }
    // Taken from the system clock, not a steady one, because both moments must be comparable with
    // the server's time.
    const auto sent = std::chrono::system_clock::now();
    const SntpQueryResult result = QuerySntpServers(servers, std::chrono::milliseconds(timeoutMs));
    const auto received = std::chrono::system_clock::now();
    if (!result.time) {
        std::fprintf(stderr, "cascade time: no time server answered:\n");
        for (const std::string& error : result.errors) std::fprintf(stderr, "  %s\n", error.c_str());
        return 1;
    }
    // Servers may have failed although one answered. Their errors go to standard error, so
    // standard output keeps its three lines.
    for (const std::string& error : result.errors) std::fprintf(stderr, "  %s\n", error.c_str());
    // Against the middle of the exchange, as well as one answer can tell.
    const auto local = sent + (received - sent) / 2;
    // Sent at 10.000 s and received at 10.200 s puts the local time at 10.100 s; a server time of
    // 10.350 s then gives +0.250, meaning this machine is behind. The midpoint assumes that both
    // directions took equally long.
    const double offset = std::chrono::duration<double>(*result.time - local).count();
    std::printf("server: %s\n", result.server.c_str());
    std::printf("server time: %s\n", DateTimes::Format(DateTimes::FromSystem(*result.time)).c_str());
    std::printf("offset: %+.3f s (server minus this machine's clock)\n", offset);
    return 0;
}

}  // namespace

void RegisterTimeCommand(CLI::App& app) {
    auto options = std::make_shared<TimeOptions>();
    CLI::App* cmd = app.add_subcommand("time", "Ask the time servers once and print the time and this clock's offset");
    cmd->add_option("--server", options->servers, "A time server, HOST or HOST:PORT (again for more; default: configured)")
        ->type_name("HOST[:PORT]");
    cmd->add_option("--timeout", options->timeoutMs, "Milliseconds each server has to answer (default: configured, 3000)")
        ->check(CLI::Range(1, 60000));
    AddCommandAction(cmd, [options] { return RunTime(*options); });
}

}  // namespace cascade
