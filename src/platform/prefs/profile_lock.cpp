/*
 * Takes an exclusive flock on a file in the profile directory and ties it to a descriptor that the
 * lock object owns. A failed attempt separates a lock held elsewhere, reported as nullopt, from
 * real errors, which throw.
 */
#include "platform/prefs/profile_lock.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace cascade {

ProfileLock& ProfileLock::operator=(ProfileLock&& other) noexcept {
    if (this != &other) {
        this->~ProfileLock();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

#ifdef __EMSCRIPTEN__

// A descriptor of -1 stands for a lock that holds nothing, so callers still see success.
std::optional<ProfileLock> ProfileLock::TryAcquire(const std::filesystem::path&, std::string*) { return ProfileLock(-1); }
ProfileLock::~ProfileLock() = default;

#else

std::optional<ProfileLock> ProfileLock::TryAcquire(const std::filesystem::path& profileDirectory, std::string* holder) {
    std::error_code error;
    // The error is not checked here: if the directory is missing, the open below fails and throws.
    std::filesystem::create_directories(profileDirectory, error);
    const std::filesystem::path file = profileDirectory / kProfileLockFileName;
    // O_CLOEXEC matters because a flock belongs to the open file: a program started by the game
    // would otherwise inherit it and keep the profile locked.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error(fmt::format("cannot open the profile lock '{}': {}", file.string(), std::strerror(errno)));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, since pread and close may overwrite errno.
        const int why = errno;
        if (holder) {
            char text[64] = {};
            const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
            *holder = got > 0 ? fmt::format("process {}", std::string(text, static_cast<std::size_t>(got))) : "another process";
        }
        ::close(fd);
        if (why == EWOULDBLOCK) return std::nullopt;
        throw std::runtime_error(fmt::format("cannot lock the profile '{}': {}", file.string(), std::strerror(why)));
    }
    // Who holds it, for the message the next one prints.
    const std::string pid = std::to_string(::getpid());
    // Emptied first, or a shorter pid would keep the old tail: 678 over 12345 would read 67845.
    // The lock holds even if this fails.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    return ProfileLock(fd);
}

ProfileLock::~ProfileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the flock
}

#endif

}  // namespace cascade
