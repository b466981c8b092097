// The freedesktop notification service over the session D-Bus (libdbus), and the choice between it
// and the log.
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/log.h"
#include "platform/services/notification_service.h"

#ifndef __EMSCRIPTEN__
#include <dbus/dbus.h>
#endif

namespace cascade {

#ifdef __EMSCRIPTEN__

namespace {
// A page runs no thread to wait with: each notification is written to the log when it is planned,
// saying when it was meant for.
class LogNowNotifications final : public NotificationService {
public:
    void Schedule(const std::string& name, std::chrono::milliseconds delay, const std::string& title,
                  const std::string& message) override {
        // The delay is cut to whole seconds by integer division: 90500 ms is written as 90 s, and
        // anything under 1000 ms as 0 s.
        Log::Warning("notification \"{}\" for {} s from now (the browser shows it here only): {} — {}", name,
                     delay.count() / 1000, title, message);
    }
    // There is nothing to undo: no plan is kept, and the line is in the log as soon as Schedule
    // returns.
    void Cancel(const std::string&) override {}
    std::string Kind() const override { return "log"; }
};
}  // namespace

std::shared_ptr<NotificationService> MakeDesktopNotifications() { return std::make_shared<LogNowNotifications>(); }

#else

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
// Limit for each blocking call. PlannedNotifications joins its thread when destroyed, so a server
// that does not answer can hold up that destructor for about this long.
constexpr int kCallTimeoutMs = 2000;

// One private connection to the session bus, used from the notification thread only once made.
class DbusNotifier {
public:
    // Closing is allowed because the connection is private; a shared libdbus connection may only
    // be unreferenced. Connect can fail after the connection was made, and this releases it in
    // that case too.
    ~DbusNotifier() {
        if (connection_) {
            dbus_connection_close(connection_);
            dbus_connection_unref(connection_);
        }
    }

    // Connects and asks the notification server who it is (which starts it when the bus can).
    bool Connect(std::string& why) {
        // The connection is made on the caller's thread and used later on the delivery thread, so
        // libdbus needs its locks set up before the connection exists.
        dbus_threads_init_default();
        DBusError error;
        dbus_error_init(&error);
        connection_ = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
        if (!connection_) {
            // The text belongs to `error`, so it is copied into `why` before the error is freed.
            why = error.message ? error.message : "no session bus";
            dbus_error_free(&error);
            return false;
        }
        // By default libdbus ends the whole process when a bus connection is lost; here a lost bus
        // must cost no more than the notifications.
        dbus_connection_set_exit_on_disconnect(connection_, false);
        DBusMessage* call = dbus_message_new_method_call(kService, kPath, kInterface, "GetServerInformation");
        if (!call) {
            why = "out of memory";
            return false;
        }
        // A session bus can run without a notification server, so it is this answer, not the
        // connection alone, that decides for the desktop.
        DBusMessage* reply = dbus_connection_send_with_reply_and_block(connection_, call, kCallTimeoutMs, &error);
        dbus_message_unref(call);
        if (!reply) {
            why = error.message ? error.message : "no notification server";
            dbus_error_free(&error);
            return false;
        }
        // Both stay empty strings if the answer does not begin with two strings. Otherwise they
        // point into the reply's own memory, which is why server_ is built before the reply is
        // released.
        const char* name = "";
        const char* vendor = "";
        dbus_message_get_args(reply, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &vendor, DBUS_TYPE_INVALID);
        server_ = std::string(name) + " (" + vendor + ")";
        dbus_message_unref(reply);
        return true;
    }

    const std::string& server() const { return server_; }

    // Sends one message and blocks until the server returns its id. `replaces` goes out as the id
    // to replace and is overwritten only on success, so after a false return it still holds the
    // caller's value. The arguments must be appended in the order and with the types the interface
    // fixes: s u s s s as a{sv} i.
    bool Notify(const std::string& title, const std::string& message, unsigned& replaces) {
        DBusMessage* call = dbus_message_new_method_call(kService, kPath, kInterface, "Notify");
        if (!call) return false;
        const char* app = "Cascade";
        const char* icon = "";
        const char* summary = title.c_str();
        const char* body = message.c_str();
        dbus_uint32_t replacesId = replaces;
        // -1 leaves the display time to the server's own settings.
        dbus_int32_t expire = -1;
        DBusMessageIter args;
        dbus_message_iter_init_append(call, &args);
        bool ok = dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app) &&
                  dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replacesId) &&
                  dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon) &&
                  dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary) &&
                  dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &body);
        DBusMessageIter actions;
        // No actions and no hints are sent, but both empty arrays must still be written with their
        // element types, or the message's signature would not match the method.
        ok = ok && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions) &&
             dbus_message_iter_close_container(&args, &actions);
        DBusMessageIter hints;
        ok = ok && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints) &&
             dbus_message_iter_close_container(&args, &hints);
        ok = ok && dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &expire);
        if (!ok) {
            dbus_message_unref(call);
            return false;
        }
        DBusError error;
        dbus_error_init(&error);
        DBusMessage* reply = dbus_connection_send_with_reply_and_block(connection_, call, kCallTimeoutMs, &error);
        dbus_message_unref(call);
        if (!reply) {
            Log::Warning("the desktop did not show a notification: {}", error.message ? error.message : "no answer");
            dbus_error_free(&error);
            return false;
        }
        dbus_uint32_t id = 0;
        // Read into a local first: an answer without an unsigned 32-bit id counts as not shown and
        // leaves `replaces` alone.
        const bool read = dbus_message_get_args(reply, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
        dbus_message_unref(reply);
        if (!read) return false;
        replaces = id;
        Log::Info("notification shown on the desktop: {}", title);
        return true;
    }

private:
    DBusConnection* connection_ = nullptr;
    std::string server_;
};

}  // namespace

// Picks the delivery once and wraps it in PlannedNotifications, which does the waiting in both
// cases. The server is asked on the caller's thread, so this call can block for up to the call
// time-out.
std::shared_ptr<NotificationService> MakeDesktopNotifications() {
    auto notifier = std::make_shared<DbusNotifier>();
    std::string why;
    // One of the two variables is enough to make an attempt worthwhile, since libdbus can find the
    // bus through either; with neither, no connection is tried.
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr && std::getenv("XDG_RUNTIME_DIR") == nullptr) {
        why = "no session bus address";
    } else if (notifier->Connect(why)) {
        Log::Info("notifications go to the desktop's notification server {}", notifier->server());
        // The lambda shares ownership of the notifier, so the connection lives as long as the
        // service. The service joins its thread before its members are destroyed, so the
        // connection is not closed during a Notify.
        return std::make_shared<PlannedNotifications>(
            "desktop", [notifier](const std::string& title, const std::string& message, unsigned& replaces) {
                return notifier->Notify(title, message, replaces);
            });
    }
    // Every failed path meets here, with `why` set by the step that failed.
    Log::Info("notifications go to the log: {}", why);
    return std::make_shared<PlannedNotifications>("log", LogNotification);
}

#endif

}  // namespace cascade
