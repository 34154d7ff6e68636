#include "app/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QLocalSocket>
#include <cerrno>
#include <cstring>

namespace keylume {

namespace {

constexpr char kShowRequest[] = "show\n";
constexpr int kHandOverTimeoutMs = 2000;

// A folder that exists, is not a symbolic link, belongs to this user and is
// closed to everyone else.
bool IsPrivateFolder(const QString& path, QString* why) {
    struct stat st {};
    if (lstat(QFile::encodeName(path).constData(), &st) != 0) {
        if (why) *why = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077) != 0) {
        if (why)
            *why = QStringLiteral("%1 is not a folder that only this user can reach").arg(path);
        return false;
    }
    return true;
}

// The whole file, for the record lock.
struct flock WholeFile(short type) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 0;
    return range;
}

}  // namespace

SingleInstance::SingleInstance(const QString& name, const QString& runtimeDir, QObject* parent)
    : QObject(parent), name_(name), folder_(runtimeDir) {}

SingleInstance::~SingleInstance() {
    Release();
}

QString SingleInstance::LockPath() const {
    return folder_ + QLatin1Char('/') + name_ + ".lock";
}

QString SingleInstance::SocketPath() const {
    return folder_ + QLatin1Char('/') + name_ + ".sock";
}

QString SingleInstance::DefaultFolder(QString* error) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && IsPrivateFolder(runtime, nullptr)) return runtime;
    const QString fallback = QStringLiteral("/tmp/keylume-%1").arg(getuid());
    // mkdir fails harmlessly when the folder exists; the check below decides.
    mkdir(QFile::encodeName(fallback).constData(), 0700);
    if (!IsPrivateFolder(fallback, error)) return QString();
    return fallback;
}

bool SingleInstance::IsRunning(const QString& name, const QString& runtimeDir) {
    const QString folder = runtimeDir.isEmpty() ? DefaultFolder() : runtimeDir;
    if (folder.isEmpty()) return false;
    const SingleInstance instance(name, folder);
    const int fd =
        open(QFile::encodeName(instance.LockPath()).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct flock range = WholeFile(F_RDLCK);
    const bool held = fcntl(fd, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
    close(fd);
    return held;
}

SingleInstance::Result SingleInstance::Acquire() {
    Release();
    if (folder_.isEmpty()) {
        folder_ = DefaultFolder(&error_);
        if (folder_.isEmpty()) return Result::Failed;
    } else if (!IsPrivateFolder(folder_, &error_)) {
        return Result::Failed;
    }

    lockFd_ = open(QFile::encodeName(LockPath()).constData(),
                   O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd_ < 0) {
        error_ = QStringLiteral("%1: %2").arg(LockPath(), QString::fromLocal8Bit(strerror(errno)));
        return Result::Failed;
    }
    if (flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        close(lockFd_);
        lockFd_ = -1;
        if (err != EWOULDBLOCK) {
            error_ =
                QStringLiteral("%1: %2").arg(LockPath(), QString::fromLocal8Bit(strerror(err)));
            return Result::Failed;
        }
        // Another instance holds the lock. When it listens already, ask it to
        // show itself; when it is still starting or closing, nothing is shown.
        QLocalSocket socket;
        socket.connectToServer(SocketPath());
        if (socket.waitForConnected(kHandOverTimeoutMs)) {
            socket.write(kShowRequest);
            socket.waitForBytesWritten(kHandOverTimeoutMs);
            socket.disconnectFromServer();
            if (socket.state() != QLocalSocket::UnconnectedState)
                socket.waitForDisconnected(kHandOverTimeoutMs);
        }
        return Result::HandedOver;
    }

    // This process is the instance. The record lock is what IsRunning() asks
    // about; the flock alone decides who is first, so a failure here only
    // hides the instance from that question.
    struct flock range = WholeFile(F_WRLCK);
    fcntl(lockFd_, F_OFD_SETLK, &range);

    // A socket file left by a crashed instance would make listen() fail, so
    // it goes first.
    QLocalServer::removeServer(SocketPath());
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::OnNewConnection);
    if (!server_->listen(SocketPath())) {
        // Still the only instance (the lock says so); later starts just find
        // nobody to hand over to.
        error_ = server_->errorString();
    }
    return Result::First;
}

void SingleInstance::OnNewConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Reads only what the request can be; anything else is dropped.
            const QByteArray request = socket->read(64);
            if (request.startsWith("show")) emit activationRequested();
            socket->disconnectFromServer();
        });
    }
}

void SingleInstance::Release() {
    if (server_) {
        server_->close();
        server_.reset();
    }
    if (lockFd_ >= 0) {
        close(lockFd_);
        lockFd_ = -1;
    }
}

}  // namespace keylume
