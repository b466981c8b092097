// An append-only text file of one record a line (the analytics' JSON lines): each line is written
// whole and flushed before WriteLine returns, so a crash loses at most the line being written.
#pragma once

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string_view>

namespace cascade {

class EventLineFile {
public:
    // Opens (creating) the file for appending; a file that cannot be opened is logged once and its
    // lines are dropped.
    explicit EventLineFile(std::filesystem::path path);
    ~EventLineFile();
    EventLineFile(const EventLineFile&) = delete;
    EventLineFile& operator=(const EventLineFile&) = delete;

    // `line` must hold no line break.
    void WriteLine(std::string_view line);
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::mutex mutex_;
    std::FILE* file_ = nullptr;
};

}  // namespace cascade
