// Runs the cascade program of the build with arguments and gathers what it prints (both streams)
// and its exit code. Header-only: CASCADE_TEST_BINARY is defined for each test program.
#pragma once

#include <cstdio>
#include <string>

#include <sys/wait.h>

namespace cascade {

struct CliRun {
    int code = -1;  // the exit status, -1 when it did not exit
    std::string out;
};

// `prefix` goes before the program, e.g. "env -u DISPLAY ".
inline CliRun CascadeWith(const std::string& prefix, const std::string& arguments) {
    const std::string command = prefix + std::string(CASCADE_TEST_BINARY) + " " + arguments + " 2>&1";
    CliRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

inline CliRun Cascade(const std::string& arguments) { return CascadeWith("", arguments); }

}  // namespace cascade
