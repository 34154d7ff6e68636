#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QThread>

extern char** environ;

namespace keylume::testing {

// A session bus of the test's own: a dbus-daemon started for it and ended with it.
//
// The daemon is started with posix_spawn, not QProcess: QProcess starts its
// child with a clone that shares the parent's memory, and ThreadSanitizer
// then runs its after-fork bookkeeping on the parent's own thread state.
// From then on it no longer sees the main thread's locks (every lock shared
// with a worker thread shows as a race) and it aborts the next thread start.
class PrivateBus {
  public:
    PrivateBus() {
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) return;
        readEnd_ = out[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        char* argv[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>("--session"),
                        const_cast<char*>("--nofork"), const_cast<char*>("--print-address=1"),
                        nullptr};
        const bool spawned =
            posix_spawnp(&pid_, "dbus-daemon", &actions, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (!spawned) {
            pid_ = -1;
            return;
        }
        address_ = ReadLine(5000).trimmed();
    }
    ~PrivateBus() {
        for (const QString& name : names_) QDBusConnection::disconnectFromBus(name);
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            if (!Reaped(5000)) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
            }
        }
        if (readEnd_ >= 0) close(readEnd_);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool IsRunning() const { return !address_.isEmpty(); }
    const QString& Address() const { return address_; }

    // A connection of its own to the bus, under `name`.
    QDBusConnection Connect(const QString& name) {
        names_ << name;
        return QDBusConnection::connectToBus(address_, name);
    }

  private:
    // The daemon's first line of output, or empty when none comes in time.
    QString ReadLine(int timeoutMs) {
        QByteArray line;
        QElapsedTimer clock;
        clock.start();
        while (!line.endsWith('\n')) {
            pollfd ready{readEnd_, POLLIN, 0};
            const int left = timeoutMs - static_cast<int>(clock.elapsed());
            if (left <= 0 || poll(&ready, 1, left) <= 0) return {};
            char c;
            if (read(readEnd_, &c, 1) != 1) return {};
            line += c;
        }
        return QString::fromUtf8(line);
    }

    bool Reaped(int timeoutMs) {
        QElapsedTimer clock;
        clock.start();
        while (waitpid(pid_, nullptr, WNOHANG) == 0) {
            if (clock.elapsed() > timeoutMs) return false;
            QThread::msleep(10);
        }
        return true;
    }

    pid_t pid_ = -1;
    int readEnd_ = -1;
    QString address_;
    QStringList names_;
};

}  // namespace keylume::testing
