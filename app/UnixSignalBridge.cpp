/*
 * Turns SIGTERM, SIGINT, SIGUSR1 and SIGUSR2 into Qt signals by way of a self-pipe. The handler
 * writes the signal number as one byte into a non-blocking pipe. A QSocketNotifier on the pipe's
 * read end calls OnReadable in the event loop, which drains the pipe and emits terminateRequested,
 * unplugRequested or plugRequested. Only the first bridge in a process sets this up. The
 * destructor restores the default handlers before it closes the pipe.
 */
#include "app/UnixSignalBridge.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

namespace keylume {

namespace {

constexpr std::array<int, 4> kSignals = {SIGTERM, SIGINT, SIGUSR1, SIGUSR2};

// The write end of the self-pipe; -1 while no bridge exists.
volatile sig_atomic_t g_writeFd = -1;
int g_readFd = -1;

void OnSignal(int signalNumber) {
    // write may change errno, and the interrupted code may still be reading errno, so it is
    // restored before returning.
    const int savedErrno = errno;
    // The shared value is read once, so the check and the write use the same descriptor.
    const int fd = g_writeFd;
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signalNumber);
        // A full pipe drops the signal: several of the same kind mean the same.
        [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
    }
    errno = savedErrno;
}

}  // namespace

UnixSignalBridge::UnixSignalBridge(QObject* parent) : QObject(parent) {
    // Later bridges stay inactive with active_ false, so their destructors touch nothing.
    if (g_writeFd >= 0) return;  // one bridge per process
    int fds[2];
    // O_NONBLOCK keeps the handler from blocking on a full pipe.
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    g_readFd = fds[0];
    g_writeFd = fds[1];
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls that the signal interrupted instead of failing them with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (const int sig : kSignals) sigaction(sig, &action, nullptr);
    notifier_ = std::make_unique<QSocketNotifier>(g_readFd, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &UnixSignalBridge::OnReadable);
    active_ = true;
}

UnixSignalBridge::~UnixSignalBridge() {
    if (!active_) return;
    struct sigaction action {};
    // Default handlers go back first, and g_writeFd is set to -1 before the close, so a handler
    // that still runs sees no descriptor instead of a closed one.
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int sig : kSignals) sigaction(sig, &action, nullptr);
    notifier_.reset();
    const int writeFd = g_writeFd;
    g_writeFd = -1;
    close(writeFd);
    close(g_readFd);
    g_readFd = -1;
}

void UnixSignalBridge::OnReadable() {
    unsigned char buffer[32];
    for (;;) {
        // The pipe is non-blocking, so read returns -1 once it is empty; looping until then
        // handles bursts of more than 32 bytes.
        const ssize_t n = read(g_readFd, buffer, sizeof buffer);
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            switch (buffer[i]) {
                case SIGTERM:
                case SIGINT:
                    emit terminateRequested();
                    break;
                case SIGUSR1:
                    emit unplugRequested();
                    break;
                case SIGUSR2:
                    emit plugRequested();
                    break;
                default:
                    break;
            }
        }
    }
}

}  // namespace keylume
