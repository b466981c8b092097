// Notifications: the thin layer through which timed tasks and the profile plan the player's local
// notifications (the lives are full, come back and play). It hands them to the world's
// NotificationService; without one, plans are written to the log and shown nowhere.
#pragma once

#include <memory>
#include <string>

#include "profile/date_time.h"

namespace cascade {

class NotificationService;

namespace Notifications {

// `when` is a trusted UTC moment. Only while the trusted time is known and `when` has not passed.
void ScheduleNotificationUTC(const std::string& name, DateTime when, const std::string& title, const std::string& message);
// `when` is a local moment, turned into UTC by the trusted clock's time-zone offset. Only while the
// trusted time is known.
void ScheduleNotification(const std::string& name, DateTime when, const std::string& title, const std::string& message);
void ScheduleNotification(const std::string& name, TimeSpan span, const std::string& title, const std::string& message);
// Shown after `span`; a plan of the same name replaces the earlier one.
void Notification(const std::string& name, TimeSpan span, const std::string& title, const std::string& message);
void CancelNotification(const std::string& name);

void SetService(std::shared_ptr<NotificationService> service);

}  // namespace Notifications
}  // namespace cascade
