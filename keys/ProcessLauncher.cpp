/*
 * Starts programs without a shell. ResolveExecutable finds the file as a shell would, and
 * LaunchDetached and RunAndWait fork and exec it through ExecOrReport. A failed exec is learned of
 * through a close-on-exec pipe: the child writes errno into it only when exec fails. The parent's
 * read therefore returns either those bytes, or end of file once every write end has closed.
 * LaunchDetached puts a short-lived middle child between the caller and the program, while
 * RunAndWait waits for the program itself.
 */
#include "keys/ProcessLauncher.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace keylume {
namespace {

// Closes every descriptor from 3 up except `keep` (-1: none). Async-signal
// safe: runs between fork and exec.
void CloseDescriptorsFrom3(int keep) {
    if (keep < 0) {
        // Closing from 3 up leaves standard input, output and error open.
        if (syscall(SYS_close_range, 3u, ~0u, 0u) == 0) return;
    } else {
        // With keep at 3 the lower range is empty, so only the upper range is closed.
        if (keep > 3) syscall(SYS_close_range, 3u, static_cast<unsigned>(keep - 1), 0u);
        if (syscall(SYS_close_range, static_cast<unsigned>(keep + 1), ~0u, 0u) == 0) return;
    }
    // Kernels before 5.9: close one by one.
    const long max = sysconf(_SC_OPEN_MAX);
    // When sysconf gives no usable limit, 65536 bounds the loop.
    for (int fd = 3; fd < (max > 0 && max < INT_MAX ? max : 65536); ++fd)
        if (fd != keep) close(fd);
}

std::vector<char*> ArgvPointers(const std::vector<std::string>& argv) {
    std::vector<char*> out;
    // The pointers point into `argv`, which must outlive the returned vector, and the list ends
    // with null as execv expects.
    for (const std::string& a : argv) out.push_back(const_cast<char*>(a.c_str()));
    out.push_back(nullptr);
    return out;
}

// In the child: reports errno through `reportFd` when exec fails.
[[noreturn]] void ExecOrReport(char* const* argv, int reportFd) {
    CloseDescriptorsFrom3(reportFd);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    // Handlers and the signal mask are inherited across fork, so they are reset to give the
    // program default signal behaviour.
    for (int signal : {SIGPIPE, SIGCHLD, SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &byDefault, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execv(argv[0], argv);
    const int code = errno;
    ssize_t ignored = write(reportFd, &code, sizeof code);
    (void)ignored;
    _exit(127);
}

// Reads the child's exec error from the pipe: 0 when exec succeeded (the
// write end closed on exec).
int ReadExecError(int readFd) {
    int code = 0;
    ssize_t n;
    do n = read(readFd, &code, sizeof code);
    while (n < 0 && errno == EINTR);
    close(readFd);
    // A short read and end of file both count as success.
    return n == static_cast<ssize_t>(sizeof code) ? code : 0;
}

}  // namespace

std::string ResolveExecutable(const std::string& name) {
    auto isExecutable = [](const std::string& path) {
        struct stat st;
        return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
               access(path.c_str(), X_OK) == 0;
    };
    if (name.empty()) return {};
    // A name with a slash is checked as given and never looked up in PATH.
    if (name.find('/') != std::string::npos) return isExecutable(name) ? name : std::string();
    const char* path = std::getenv("PATH");
    std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        // An empty PATH entry means the current directory: with PATH "/usr/bin::/bin" the tries
        // are "/usr/bin/x", "./x", then "/bin/x".
        std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
        if (isExecutable(candidate)) return candidate;
        start = end + 1;
    }
    return {};
}

bool LaunchDetached(const std::vector<std::string>& argv, std::string& error) {
    if (argv.empty() || argv[0].empty()) {
        error = "nothing to start";
        return false;
    }
    std::vector<std::string> resolved = argv;
    resolved[0] = ResolveExecutable(argv[0]);
    if (resolved[0].empty()) {
        error = "no executable program " + argv[0];
        return false;
    }
    // The pointers are built before fork, so the child allocates nothing before exec.
    std::vector<char*> args = ArgvPointers(resolved);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return false;
    }
    const pid_t middle = fork();
    if (middle < 0) {
        error = std::strerror(errno);
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (middle == 0) {
        // The intermediate child starts the program and leaves at once, so the
        // program is adopted by init and never becomes our zombie.
        setsid();
        const pid_t program = fork();
        if (program == 0) ExecOrReport(args.data(), report[1]);
        if (program < 0) {
            const int code = errno;
            ssize_t ignored = write(report[1], &code, sizeof code);
            (void)ignored;
        }
        _exit(0);
    }
    // The parent's write end must be closed, or the read below would never see end of file.
    close(report[1]);
    int status = 0;
    // The middle child exits right after its own fork, so this wait is short.
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    const int code = ReadExecError(report[0]);
    if (code != 0) {
        error = std::strerror(code);
        return false;
    }
    return true;
}

int RunAndWait(const std::vector<std::string>& argv, std::string& error) {
    if (argv.empty() || argv[0].empty()) {
        error = "nothing to start";
        return -1;
    }
    std::vector<std::string> resolved = argv;
    resolved[0] = ResolveExecutable(argv[0]);
    if (resolved[0].empty()) {
        error = "no executable program " + argv[0];
        return -1;
    }
    std::vector<char*> args = ArgvPointers(resolved);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return -1;
    }
    const pid_t child = fork();
    if (child < 0) {
        error = std::strerror(errno);
        close(report[0]);
        close(report[1]);
        return -1;
    }
    if (child == 0) ExecOrReport(args.data(), report[1]);
    close(report[1]);
    // This reads before waiting: the read returns once the child has exec'ed or written its error,
    // and after a failed exec the child exits with 127.
    const int code = ReadExecError(report[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (code != 0) {
        error = std::strerror(code);
        return -1;
    }
    if (!WIFEXITED(status)) {
        error = "ended by a signal";
        return -1;
    }
    return WEXITSTATUS(status);
}

}  // namespace keylume
