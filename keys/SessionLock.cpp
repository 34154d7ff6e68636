/*
 * Locks the desktop session by two methods tried in order. The first runs loginctl to completion
 * through logind; the second calls the ScreenSaver Lock method on the session bus with a bounded
 * wait. LockSession writes to standard error only when both fail.
 */
#include "keys/SessionLock.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <cstdio>

#include "keys/ProcessLauncher.h"

namespace keylume {
namespace {

// A desktop that answers at all answers quickly; a hung one must not hold
// the device worker, which plays the lock action, for long.
constexpr int kScreenSaverTimeoutMs = 5000;

}  // namespace

bool SystemSessionLockMethods::LockThroughLogind(std::string& error) {
    const int status = RunAndWait({"loginctl", "lock-session"}, error);
    // A status of -1 keeps the error RunAndWait set, while a positive status is named, for example
    // "exit status 1".
    if (status == 0) return true;
    if (status > 0) error = "exit status " + std::to_string(status);
    return false;
}

bool SystemSessionLockMethods::LockThroughScreenSaver(std::string& error) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        error = "no session bus";
        return false;
    }
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.ScreenSaver"),
        QStringLiteral("/org/freedesktop/ScreenSaver"),
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("Lock"));
    // Blocks the calling thread for up to kScreenSaverTimeoutMs while waiting for the reply.
    const QDBusMessage reply = bus.call(call, QDBus::Block, kScreenSaverTimeoutMs);
    // Any reply that is not an error message counts as locked.
    if (reply.type() != QDBusMessage::ErrorMessage) return true;
    error = reply.errorMessage().toStdString();
    // An error with no message is reported by its D-Bus error name.
    if (error.empty()) error = reply.errorName().toStdString();
    return false;
}

bool LockSession(ISessionLockMethods& methods) {
    std::string logindError;
    if (methods.LockThroughLogind(logindError)) return true;
    std::string screenSaverError;
    if (methods.LockThroughScreenSaver(screenSaverError)) return true;
    // An empty error text is printed as "failed".
    std::fprintf(stderr, "keylume: could not lock the session (loginctl: %s; screen saver: %s)\n",
                 logindError.empty() ? "failed" : logindError.c_str(),
                 screenSaverError.empty() ? "failed" : screenSaverError.c_str());
    return false;
}

}  // namespace keylume
