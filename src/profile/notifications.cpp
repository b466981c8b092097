/*
 * Reduces each plan to a name and a delay from now. A local moment is first shifted to UTC, a UTC
 * moment becomes its distance from the trusted time, and both end in Notification, which also
 * takes plain spans and looks up the service kept in the world's state. Plans by span skip the
 * clock checks, so they work before the trusted time is known.
 */
#include "profile/notifications.h"

#include <fmt/format.h>

#include "core/debug_board.h"
#include "platform/log.h"
#include "platform/scene/world_state.h"
#include "platform/services/notification_service.h"
#include "profile/true_time.h"

namespace cascade::Notifications {
namespace {
struct State {
    std::shared_ptr<NotificationService> service;
};
// Null both when the world has no such state and when no service was set, so callers need one
// check.
NotificationService* Service() {
    const State* s = WorldState::FindCurrent<State>();
    return s ? s->service.get() : nullptr;
}
}  // namespace

void SetService(std::shared_ptr<NotificationService> service) { WorldState::Of<State>().service = std::move(service); }

void ScheduleNotificationUTC(const std::string& name, DateTime when, const std::string& title, const std::string& message) {
    // Counted time stops while the game is closed: a moment on it would come too early.
    if (!TrueTime::IsKnown() || TrueTime::IsCounted() || when < TrueTime::Now()) return;
    // Written before the service is looked up, so the board lists the plan even when nothing will
    // show it.
    DebugBoard::Set("Notifications", "N@" + name, fmt::format("({})\n\t{}\n\t{}", DateTimes::Format(when), title, message));
    Notification(name, when - TrueTime::Now(), title, message);
}

void ScheduleNotification(const std::string& name, DateTime when, const std::string& title, const std::string& message) {
    if (!TrueTime::IsKnown()) return;
    // Local time is UTC plus the zone: at +2 hours, 15:00 local becomes 13:00 UTC.
    ScheduleNotificationUTC(name, when - TrueTime::Zone(), title, message);
}

void ScheduleNotification(const std::string& name, TimeSpan span, const std::string& title, const std::string& message) {
    Notification(name, span, title, message);
}

void Notification(const std::string& name, TimeSpan span, const std::string& title, const std::string& message) {
    NotificationService* service = Service();
    if (!service) {
        Log::Debug("no notification service: \"{}\" ({}) is not planned", name, title);
        return;
    }
    service->Schedule(name, std::chrono::duration_cast<std::chrono::milliseconds>(span), title, message);
}

void CancelNotification(const std::string& name) {
    DebugBoard::Set("Notifications", "N@" + name, "REMOVED");
    if (NotificationService* service = Service()) service->Cancel(name);
}

}  // namespace cascade::Notifications
