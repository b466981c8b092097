// Local notifications: a titled message shown to the player after a delay, known by a name. Planning
// a name again replaces the earlier plan (and the notification it showed), so a task that re-plans at
// every change never piles up copies.
//
// The desktop keeps the plans while the program runs (a background thread waits for the earliest) and
// shows each when it is due: through the freedesktop notification service on the session D-Bus when
// one answers, in the log otherwise. A notification still planned when the program ends is not shown,
// and the log says so; nothing is reported as shown that was not.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace cascade {

class NotificationService {
public:
    virtual ~NotificationService() = default;
    virtual void Schedule(const std::string& name, std::chrono::milliseconds delay, const std::string& title,
                          const std::string& message) = 0;
    virtual void Cancel(const std::string& name) = 0;
    // Where shown notifications go: "desktop" or "log".
    virtual std::string Kind() const = 0;
};

// Shows one notification now; true when it was shown. `replaces` is the id an earlier notification of
// the same name was shown with (0 for none) and gets the new one's.
using NotificationDelivery =
    std::function<bool(const std::string& title, const std::string& message, unsigned& replaces)>;

// Plans notifications by name and hands each to its delivery when due, on a thread of its own.
class PlannedNotifications final : public NotificationService {
public:
    PlannedNotifications(std::string kind, NotificationDelivery deliver);
    ~PlannedNotifications() override;
    PlannedNotifications(const PlannedNotifications&) = delete;
    PlannedNotifications& operator=(const PlannedNotifications&) = delete;

    void Schedule(const std::string& name, std::chrono::milliseconds delay, const std::string& title,
                  const std::string& message) override;
    void Cancel(const std::string& name) override;
    std::string Kind() const override { return kind_; }

    // Plans still waiting (tests and the end-of-program report).
    std::size_t PendingCount() const;

private:
    struct Plan {
        std::chrono::steady_clock::time_point due;
        std::string title;
        std::string message;
    };
    void Run();

    std::string kind_;
    NotificationDelivery deliver_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::map<std::string, Plan> plans_;
    std::map<std::string, unsigned> shownIds_;
    bool stopping_ = false;
    std::thread worker_;
};

// The log's delivery: always shown, as a line of the log at the warning level, so a player without a
// notification service still sees it on the console.
bool LogNotification(const std::string& title, const std::string& message, unsigned& replaces);

// The desktop's service: freedesktop notifications when a session bus with a notification server is
// there (checked once, now), the log otherwise. The browser has the log only.
std::shared_ptr<NotificationService> MakeDesktopNotifications();

}  // namespace cascade
