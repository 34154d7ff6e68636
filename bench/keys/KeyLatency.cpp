// End-to-end latency of an unassigned key: from the write of a key event on a
// uinput test keyboard to its read on the output device, for keylume (its
// hook real, the lighting keyboard simulated, one key assigned so that its
// listener is active) and for a minimal forwarder, measured in the same run,
// turn about. Needs /dev/uinput: bench/keys/end-to-end-latency.sh runs it in
// the VM.
//
//   keylume-key-latency KEYLUME FORWARDER [EVENTS]
#include <fcntl.h>
#include <linux/input.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/InputDeviceNodes.h"
#include "tests/support/UinputTestKeyboard.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Uses the monotonic clock so that changes to the wall clock cannot stretch or shrink a measured
// interval; tv_sec 2 with tv_nsec 500000 gives 2000500.
int64_t NowUs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

using keylume::testing::EventNodeNamed;

// Checks the predicate before each 10 ms sleep. A predicate that is already true returns true
// without sleeping, and it gives false only once the deadline has passed with the predicate still
// false.
template <class Predicate>
bool WaitFor(Predicate done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// A file that cannot be opened yields an empty string, so the startup wait keeps polling until
// keylume has created its report log.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The child sends its stdout and stderr to the log, truncating it on each spawn, and runs argv[0]
// as a path without a PATH search. A failed exec ends the child with status 127. The parent
// returns the pid without waiting.
pid_t Spawn(const std::vector<std::string>& argv, const fs::path& log) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    return pid;
}

// Microseconds from each write to its read, `count` key events 5 ms apart.
std::vector<double> Measure(keylume::testing::UinputTestKeyboard& keyboard, const std::string& out,
                            int count) {
    // Non-blocking, so the inner read loop stops once the queue is empty and control returns to
    // poll.
    const int fd = open(out.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    std::vector<double> us;
    for (int i = 0; i < count && fd >= 0; ++i) {
        // Even i presses and odd i releases, so the value awaited differs from that of the
        // previous event.
        const int value = i % 2 == 0 ? 1 : 0;
        // Taken before the write, so the sample includes the write call itself.
        const int64_t start = NowUs();
        keyboard.Key(KEY_A, value);
        bool seen = false;
        while (!seen) {
            pollfd p{fd, POLLIN, 0};
            // A poll timeout of 1 s or a poll error drops this event from the samples instead of
            // hanging.
            if (poll(&p, 1, 1000) <= 0) break;
            input_event ev;
            // Drains every queued event. Only a key event for KEY_A with the expected value
            // counts, so a synchronization report or a leftover event does not stop the wait.
            while (read(fd, &ev, sizeof ev) == sizeof ev)
                if (ev.type == EV_KEY && ev.code == KEY_A && ev.value == value) seen = true;
        }
        if (seen) us.push_back(double(NowUs() - start));
        std::this_thread::sleep_for(5ms);
    }
    if (fd >= 0) close(fd);
    return us;
}

void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// Takes the vector by value so that sorting leaves the caller's order alone. It picks the index
// floor(p*n), clamped to the last element: with n=200, p=0.5 gives index 100 and p=0.99 gives 198.
// An empty vector gives 0.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s KEYLUME FORWARDER [EVENTS]\n", argv[0]);
        return 2;
    }
    // Prints skipped and exits 0, so a run without uinput access does not count as a failure.
    if (access("/dev/uinput", R_OK | W_OK) != 0) {
        std::printf("skipped: /dev/uinput is not available here; run in the VM\n");
        return 0;
    }
    // Each Measure gets events/2 and runs twice per program, so the default 400 gives each program
    // up to 400 samples.
    const int events = argc > 3 ? std::atoi(argv[3]) : 400;
    char folder[] = "/tmp/keylume-latency-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    const fs::path dir = folder;
    fs::create_directories(dir / "runtime");
    fs::permissions(dir / "runtime", fs::perms::owner_all);
    // Written into the folder that is later passed as --data-dir, before keylume starts.
    std::ofstream(dir / "record.xml")
        << "<?xml version=\"1.0\"?>\n<record code=\"70\" type=\"1\" repeat=\"1\" name=\"F\" "
           "group=\"B\">\n\t<item code=\"66\" state=\"0\" delay=\"0\" name=\"B\" />\n</record>\n";
    // The children inherit these through fork and execv.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_RUNTIME_DIR", (dir / "runtime").c_str(), 1);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");

    keylume::testing::UinputTestKeyboard keyboard("Keylume latency keyboard");
    if (!keyboard.ok() || !WaitFor([&] { return fs::exists(keyboard.DevNode()); }, 5000ms))
        return 1;

    std::vector<double> forwarder, keylume;
    // Each round measures the forwarder and then keylume, so slow drift in the VM affects both.
    for (int round = 0; round < 2; ++round) {
        const pid_t f = Spawn({argv[2], keyboard.DevNode()}, dir / "forwarder.log");
        std::string node;
        if (!WaitFor(
                [&] { return !(node = EventNodeNamed("Keylume benchmark forwarder")).empty(); },
                10000ms))
            return 1;
        std::this_thread::sleep_for(300ms);
        const auto f1 = Measure(keyboard, node, events / 2);
        forwarder.insert(forwarder.end(), f1.begin(), f1.end());
        // Stopped before keylume starts, so the grabbing forwarder no longer holds the test
        // keyboard.
        Stop(f);

        const pid_t k = Spawn({argv[1], "--simulate", "--data-dir", dir.string(), "--sim-log",
                               (dir / "reports.log").string()},
                              dir / "keylume.log");
        if (!WaitFor(
                [&] {
                    // Ready only when the simulated log contains " set " and the virtual keyboard
                    // node exists.
                    return ReadFile(dir / "reports.log").find(" set ") != std::string::npos &&
                           !(node = EventNodeNamed("Keylume virtual keyboard")).empty();
                },
                60000ms)) {
            std::fprintf(stderr, "keylume did not start:\n%s",
                         ReadFile(dir / "keylume.log").c_str());
            return 1;
        }
        std::this_thread::sleep_for(5000ms);  // the window settles
        const auto k1 = Measure(keyboard, node, events / 2);
        keylume.insert(keylume.end(), k1.begin(), k1.end());
        Stop(k);
        // Removed so that the second round's wait cannot succeed on the first instance's log line.
        fs::remove(dir / "reports.log");
    }
    fs::remove_all(dir);

    // The ratio falls back to 0 when the forwarder has no samples; medians of 150 and 100 print
    // 1.50.
    const double fMedian = Percentile(forwarder, 0.5), kMedian = Percentile(keylume, 0.5);
    std::printf("write-to-read latency of an unassigned key, %zu and %zu events:\n",
                forwarder.size(), keylume.size());
    std::printf("  minimal forwarder: median %.0f us, p99 %.0f us\n", fMedian,
                Percentile(forwarder, 0.99));
    std::printf("  keylume:           median %.0f us, p99 %.0f us\n", kMedian,
                Percentile(keylume, 0.99));
    std::printf("  ratio of medians (keylume / forwarder): %.2f\n",
                fMedian > 0 ? kMedian / fMedian : 0.0);
    return 0;
}
