/*
 * Appends text records to a file that is opened once and kept open, with a mutex so that lines
 * from several threads do not mix.
 */
#include "platform/services/event_line_file.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/log.h"

namespace cascade {

EventLineFile::EventLineFile(std::filesystem::path path) : path_(std::move(path)) {
    std::error_code error;
    // The error is not looked at: if the directory is missing, the fopen below fails and reports
    // it.
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), error);
    file_ = std::fopen(path_.c_str(), "a");
    if (!file_) Log::Warning("the event file '{}' cannot be opened ({}); events are not kept", path_.string(), std::strerror(errno));
}

EventLineFile::~EventLineFile() {
    if (file_) std::fclose(file_);
}

void EventLineFile::WriteLine(std::string_view line) {
    const std::lock_guard lock(mutex_);
    if (!file_) return;
    std::string whole(line);
    whole += '\n';
    // The line break is already in the buffer, so text and break go out together.
    if (std::fwrite(whole.data(), 1, whole.size(), file_) != whole.size() || std::fflush(file_) != 0)
        Log::Warning("the event file '{}' could not be written: {}", path_.string(), std::strerror(errno));
}

}  // namespace cascade
