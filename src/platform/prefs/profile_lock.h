// One game at a time on a profile: a lock file beside the preference file, held with flock(2) for
// as long as the lock object lives. The system drops the lock when the process ends, however it
// ends, so a crash never leaves a profile locked. The browser has one page per profile folder and
// takes no lock.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace cascade {

inline constexpr std::string_view kProfileLockFileName = "prefs.lock";

class ProfileLock {
public:
    // The lock of the profile directory, or nullopt when another process holds it (`holder` then
    // says which, as far as the lock file tells). Throws std::runtime_error when the file cannot be made.
    static std::optional<ProfileLock> TryAcquire(const std::filesystem::path& profileDirectory, std::string* holder = nullptr);

    ProfileLock(ProfileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    ProfileLock& operator=(ProfileLock&& other) noexcept;
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;
    ~ProfileLock();

private:
    explicit ProfileLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace cascade
