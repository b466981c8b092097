/*
 * Keeps named plans in a map and shows each at its time from one worker thread. Schedule and
 * Cancel change the map under the mutex and wake the worker, which then looks again for the
 * earliest plan. Delivery runs with the mutex released, so a slow one does not block callers.
 */
#include "platform/services/notification_service.h"

#include <utility>
#include <vector>

#include "platform/log.h"

namespace cascade {

PlannedNotifications::PlannedNotifications(std::string kind, NotificationDelivery deliver)
    : kind_(std::move(kind)), deliver_(std::move(deliver)), worker_([this] { Run(); }) {}

PlannedNotifications::~PlannedNotifications() {
    std::size_t left = 0;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        left = plans_.size();
    }
    // Wakes the worker from either wait so that it sees stopping_; a delivery in progress is
    // finished first.
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    if (left > 0) Log::Info("{} planned notification(s) not shown: the game has ended", left);
}

void PlannedNotifications::Schedule(const std::string& name, std::chrono::milliseconds delay, const std::string& title,
                                    const std::string& message) {
    {
        const std::lock_guard lock(mutex_);
        plans_[name] = Plan{std::chrono::steady_clock::now() + delay, title, message};
    }
    Log::Debug("notification \"{}\" planned in {} s ({})", name, delay.count() / 1000, kind_);
    wake_.notify_all();
}

void PlannedNotifications::Cancel(const std::string& name) {
    {
        const std::lock_guard lock(mutex_);
        plans_.erase(name);
    }
    wake_.notify_all();
}

std::size_t PlannedNotifications::PendingCount() const {
    const std::lock_guard lock(mutex_);
    return plans_.size();
}

void PlannedNotifications::Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (plans_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto next = plans_.begin();
        // A linear search, because the map is ordered by name and not by time.
        for (auto it = plans_.begin(); it != plans_.end(); ++it)
            if (it->second.due < next->second.due) next = it;
        if (std::chrono::steady_clock::now() < next->second.due) {
            // The wait may end early because a plan was added, replaced or cancelled, so the loop
            // starts over instead of trusting `next`.
            wake_.wait_until(lock, next->second.due);
            continue;
        }
        // Copies are needed: the erase destroys the entry, and the map may change once the lock is
        // released. From here on Cancel no longer stops this notification.
        const std::string name = next->first;
        const Plan plan = next->second;
        plans_.erase(next);
        unsigned id = shownIds_[name];
        lock.unlock();
        const bool shown = deliver_(plan.title, plan.message, id);
        if (!shown) {
            // The service went away: the player still gets the message, in the log.
            unsigned none = 0;
            LogNotification(plan.title, plan.message, none);
        }
        lock.lock();
        // After a failure the id goes back to 0, so the next notification of this name is sent as
        // a new one.
        shownIds_[name] = shown ? id : 0;
    }
}

bool LogNotification(const std::string& title, const std::string& message, unsigned&) {
    Log::Warning("notification: {} — {}", title, message);
    return true;
}

}  // namespace cascade
