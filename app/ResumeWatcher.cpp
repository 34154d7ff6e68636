/*
 * Relays logind's PrepareForSleep signal as the Qt signal prepareForSleep. Watch subscribes the
 * private slot on the given D-Bus connection, and each delivered message re-emits its flag
 * unchanged.
 */
#include "app/ResumeWatcher.h"

#include <QDBusError>

namespace keylume {

namespace {
constexpr char kLogindService[] = "org.freedesktop.login1";
constexpr char kLogindPath[] = "/org/freedesktop/login1";
constexpr char kLogindManager[] = "org.freedesktop.login1.Manager";
}  // namespace

ResumeWatcher::ResumeWatcher(QObject* parent) : QObject(parent) {}

bool ResumeWatcher::Watch(QDBusConnection bus, QString* error) {
    if (!bus.isConnected()) {
        // An unconnected bus cannot subscribe; its last error explains why.
        if (error) *error = bus.lastError().message();
        return false;
    }
    const bool ok =
        bus.connect(QString::fromLatin1(kLogindService), QString::fromLatin1(kLogindPath),
                    QString::fromLatin1(kLogindManager), QStringLiteral("PrepareForSleep"), this,
                    SLOT(OnPrepareForSleep(bool)));
    if (!ok && error) *error = bus.lastError().message();
    return ok;
}

void ResumeWatcher::OnPrepareForSleep(bool sleeping) {
    emit prepareForSleep(sleeping);
}

}  // namespace keylume
