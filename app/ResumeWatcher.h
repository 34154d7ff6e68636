#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace keylume {

// Follows suspend and resume: logind's signal PrepareForSleep(b) of
// org.freedesktop.login1.Manager on the system bus (true before the suspend,
// false after the resume). QtDBus waits for it in its own thread, which
// sleeps until a message comes.
class ResumeWatcher : public QObject {
    Q_OBJECT
  public:
    explicit ResumeWatcher(QObject* parent = nullptr);

    // Subscribes on `bus` (QDBusConnection::systemBus() in the program);
    // false with `error` set when the bus cannot be reached.
    bool Watch(QDBusConnection bus, QString* error = nullptr);

  signals:
    void prepareForSleep(bool sleeping);

  private slots:
    void OnPrepareForSleep(bool sleeping);
};

}  // namespace keylume
