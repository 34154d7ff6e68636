// Runs the key scenarios (tests/scenarios/keys/*.t) against the built keylume
// executable, as a user meets the key functions: a uinput test keyboard types,
// the program (its hook real, the lighting keyboard simulated) grabs it, and
// what comes out of its virtual keyboard is read and compared. Needs
// /dev/uinput (run in the VM); skips every scenario elsewhere.
//
//   keylume-scenarios [--repeat N] KEYLUME SCENARIO.t...
//
// Prints one line per scenario run ("ok NAME" or "FAIL NAME" with what was
// read); exits 0 when all passed.
#include <fcntl.h>
#include <libevdev/libevdev.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "keys/LinuxVirtualKeyboard.h"
#include "tests/scenarios/KeyScenario.h"
#include "tests/support/InputDeviceNodes.h"
#include "tests/support/UinputTestKeyboard.h"

namespace keylume::scenario {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int64_t kStartLimitMs = 60000;  // the emulated VM starts Qt slowly
// F24 gives F23: the probe of the UI thread's answers, in every scenario.
constexpr char kProbeRecord[] =
    "<record code=\"135\" type=\"1\" repeat=\"1\" name=\"F24\" group=\"probe\">\n"
    "\t<item code=\"134\" state=\"0\" delay=\"0\" name=\"F23\" />\n</record>\n";
constexpr int64_t kQuietMs = 400;        // no further event within this: all came
constexpr int64_t kEventLimitMs = 8000;  // after the last typed step
#ifndef KEYLUME_SCENARIO_UPPER_BOUNDS
#define KEYLUME_SCENARIO_UPPER_BOUNDS 1
#endif
constexpr bool kUpperBounds = KEYLUME_SCENARIO_UPPER_BOUNDS;

int64_t NowUs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

struct OutEvent {
    uint16_t code;
    int32_t value;
    int64_t timeUs;  // the kernel's stamp, monotonic
};

std::string Describe(const std::vector<OutEvent>& events, int64_t originUs) {
    std::ostringstream out;
    for (const OutEvent& e : events)
        out << "    " << KeyName(e.code) << ' '
            << (e.value == 0   ? "up"
                : e.value == 1 ? "down"
                               : "repeat")
            << "   (at " << (e.timeUs - originUs) / 1000.0 << " ms)\n";
    return out.str();
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int CountLines(const fs::path& path) {
    const std::string text = ReadFile(path);
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

std::string Substitute(std::string text, const std::string& data) {
    for (size_t at; (at = text.find("$DATA")) != std::string::npos;) text.replace(at, 5, data);
    return text;
}

template <class Predicate>
bool WaitFor(Predicate done, int64_t limitMs) {
    const int64_t end = NowUs() + limitMs * 1000;
    while (!done()) {
        if (NowUs() > end) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

using testing::EventNodeNamed;
using testing::IsGrabbedByAnother;

// Whether process `pid` has this node open.
bool HasOpen(pid_t pid, const std::string& node) {
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec))
        if (fs::read_symlink(fd.path(), ec) == node) return true;
    return false;
}

// CPU time the process's main thread (the UI thread) has used, in clock ticks.
long MainThreadTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t end = text.rfind(')');
    if (end == std::string::npos) return -1;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
}

// Waits until the UI thread has used no CPU for `quietMs`: the window has
// drawn itself and waits for events. Until then, key events that need its
// verdict could time out and pass unchanged, as the hook lets them.
bool WaitForIdleUiThread(pid_t pid, int64_t quietMs, int64_t limitMs) {
    long ticks = MainThreadTicks(pid);
    int64_t since = NowUs();
    return WaitFor(
        [&] {
            const long now = MainThreadTicks(pid);
            if (now != ticks) {
                ticks = now;
                since = NowUs();
            }
            return now >= 0 && NowUs() - since >= quietMs * 1000;
        },
        limitMs);
}

// The emulated VM's timers wake a sleeping thread late now and then, by up to
// about a hundred milliseconds, whatever the program does: KEYLUME_SCENARIO_SLACK_MS
// widens every upper bound by that much. The largest overrun of the stated
// bounds is printed either way.
double SlackMs() {
    static const double slack = [] {
        const char* text = std::getenv("KEYLUME_SCENARIO_SLACK_MS");
        return text ? std::atof(text) : 0.0;
    }();
    return slack;
}
double largestOverrunMs = 0;

class Run {
  public:
    Run(const KeyScenario& s, std::string program, std::string configTemplate)
        : s_(s), program_(std::move(program)), configTemplate_(std::move(configTemplate)) {}
    ~Run() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // Empty when the scenario passed, else what went wrong.
    std::string Execute() {
        if (std::string e = Prepare(); !e.empty()) return e;
        if (!s_.StartsUnplugged())
            if (std::string e = Plug(); !e.empty()) return e;
        if (std::string e = Launch(); !e.empty()) return e;
        if (std::string e = Type(); !e.empty()) return e;
        Collect();
        std::string failure = Compare();
        if (std::string e = Finish(); failure.empty()) failure = e;
        return failure.empty() ? failure : failure + Log();
    }

  private:
    std::string Prepare() {
        char folder[] = "/tmp/keylume-scenario-XXXXXX";
        if (!mkdtemp(folder)) return "cannot make a data folder";
        dir_ = folder;
        fs::create_directories(dir_ / "runtime");
        chmod((dir_ / "runtime").c_str(), 0700);
        fs::create_directories(dir_ / "bin");
        std::string config = configTemplate_;
        if (!s_.config.empty()) {
            // The shipped file's identity lines, the scenario's own entries.
            std::string head;
            std::istringstream in(configTemplate_);
            for (std::string line; std::getline(in, line);)
                if (line.rfind("<local", 0) == 0 || line.rfind("<usb", 0) == 0) head += line + "\n";
            config = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + head + s_.config;
        }
        std::ofstream(dir_ / "config.xml") << Substitute(config, dir_);
        std::ofstream(dir_ / "record.xml") << "<?xml version=\"1.0\"?>\n"
                                           << Substitute(s_.records, dir_) << kProbeRecord;
        // The session lock asks logind, which the VM does not have: a stand-in
        // counts the requests.
        const fs::path loginctl = dir_ / "bin" / "loginctl";
        std::ofstream(loginctl) << "#!/bin/sh\necho \"$*\" >> \"" << (dir_ / "locks").string()
                                << "\"\n";
        chmod(loginctl.c_str(), 0755);
        return {};
    }

    std::string Plug() {
        keyboard_ = std::make_unique<testing::UinputTestKeyboard>("Keylume scenario keyboard");
        if (!keyboard_->ok()) return "cannot create the test keyboard";
        if (!WaitFor([&] { return fs::exists(keyboard_->DevNode()); }, 5000))
            return "the test keyboard's node did not appear";
        if (pid_ <= 0) return {};
        // The program opens an arriving keyboard and grabs it at once.
        if (!WaitFor([&] { return HasOpen(pid_, keyboard_->DevNode()); }, 10000))
            return "the keyboard plugged in was not opened";
        std::this_thread::sleep_for(200ms);
        if (!IsGrabbedByAnother(keyboard_->DevNode()))
            return "the keyboard plugged in was not grabbed";
        return Probe();
    }

    std::string Launch() {
        const std::string data = dir_.string();
        const std::string path = (dir_ / "bin").string() + ":" +
                                 (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
        pid_ = fork();
        if (pid_ == 0) {
            const int log =
                open((dir_ / "keylume.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(log, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
            setenv("XDG_RUNTIME_DIR", (dir_ / "runtime").c_str(), 1);
            setenv("PATH", path.c_str(), 1);
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
            const std::string simLog = (dir_ / "reports.log").string();
            execl(program_.c_str(), program_.c_str(), "--simulate", "--data-dir", data.c_str(),
                  "--sim-log", simLog.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        if (pid_ < 0) return "cannot start keylume";
        // Ready when the window has sent its lighting: its hook listener is
        // registered by then, and the hook, installed before the window, has
        // made the virtual keyboard and grabbed the keyboards there were.
        std::string node;
        bool ended = false;
        const bool ready = WaitFor(
            [&] {
                if (waitpid(pid_, nullptr, WNOHANG) == pid_) return ended = true;
                if (ReadFile(dir_ / "reports.log").find(" set ") == std::string::npos) return false;
                return !(node = EventNodeNamed(kVirtualKeyboardName)).empty();
            },
            kStartLimitMs);
        if (ended) pid_ = -1;
        if (!ready || ended) return "keylume did not get ready\n" + Log();
        if (!WaitForIdleUiThread(pid_, 500, kStartLimitMs))
            return "keylume's window did not settle\n" + Log();
        if (keyboard_ && !IsGrabbedByAnother(keyboard_->DevNode()))
            return "the test keyboard was not grabbed at start-up\n" + Log();
        out_ = open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (out_ < 0) return "cannot read the virtual keyboard " + node;
        int clock = CLOCK_MONOTONIC;
        ioctl(out_, EVIOCSCLOCKID, &clock);
        return keyboard_ ? Probe() : std::string();
    }

    // Taps the probe key until its substitute comes out: the UI thread gives
    // its verdicts in time from then on. Until then (a slow start in the
    // emulated VM, a sanitizer build) the hook would let the scenario's keys
    // pass unchanged once their verdict is 300 ms late, as it is meant to.
    std::string Probe() {
        const int64_t end = NowUs() + kStartLimitMs * 1000;
        while (NowUs() < end) {
            const int answered = probeAnswers_;
            keyboard_->Key(KEY_F24, 1);
            keyboard_->Key(KEY_F24, 0);
            for (const int64_t until = NowUs() + 1000 * 1000; NowUs() < until;) {
                pollfd p{out_, POLLIN, 0};
                poll(&p, 1, 20);
                if (!Drain()) return "the virtual keyboard went away during the probe\n" + Log();
                if (probeAnswers_ > answered) return {};
            }
        }
        return "keylume's UI thread never answered the probe key\n" + Log();
    }

    std::string Type() {
        for (const TypedStep& step : s_.typed) {
            switch (step.kind) {
                case TypedStep::Kind::Key:
                    typedUs_.push_back(NowUs());  // before: the program may answer at once
                    keyboard_->Key(step.code, step.value);
                    break;
                case TypedStep::Kind::Wait:
                    Drain();
                    std::this_thread::sleep_for(std::chrono::milliseconds(step.ms));
                    break;
                case TypedStep::Kind::Plug:
                    if (std::string e = Plug(); !e.empty()) return e;
                    break;
                case TypedStep::Kind::Term:
                case TypedStep::Kind::Kill:
                    Drain();
                    stopUs_ = NowUs();
                    kill(pid_, step.kind == TypedStep::Kind::Term ? SIGTERM : SIGKILL);
                    break;
            }
        }
        return {};
    }

    // Reads what is there now; false when the virtual keyboard is gone. The
    // probe keys (F24 passed on late, its substitute F23) are kept apart from
    // the scenario's events: answers are counted, whenever they come.
    bool Drain() {
        input_event ev;
        for (;;) {
            const ssize_t n = read(out_, &ev, sizeof ev);
            if (n < 0) return errno != ENODEV;
            if (n != sizeof ev) return true;
            if (ev.type != EV_KEY) continue;
            if (ev.code == KEY_F23 || ev.code == KEY_F24) {
                probeAnswers_ += ev.code == KEY_F23 && ev.value == 0;
                continue;
            }
            OutEvent e{ev.code, ev.value,
                       int64_t(ev.input_event_sec) * 1000000 + ev.input_event_usec};
            (stopUs_ && e.timeUs >= stopUs_ ? afterStop_ : events_).push_back(e);
        }
    }

    // Reads until the expected events came and then nothing for a while, or
    // the virtual keyboard went away (after a stop), or the time limit.
    void Collect() {
        const int64_t end = NowUs() + kEventLimitMs * 1000;
        int64_t lastUs = NowUs();
        size_t seen = events_.size() + afterStop_.size();
        for (;;) {
            if (!Drain()) return;  // the virtual keyboard is gone
            const size_t now = events_.size() + afterStop_.size();
            if (now != seen) lastUs = NowUs();
            seen = now;
            const bool enough = events_.size() >= s_.expected.size();
            if (!s_.Stops() && enough && NowUs() - lastUs > kQuietMs * 1000) return;
            if (NowUs() > end) return;
            pollfd p{out_, POLLIN, 0};
            poll(&p, 1, 20);
        }
    }

    std::string Compare() {
        std::ostringstream why;
        const int64_t origin = typedUs_.empty() ? 0 : typedUs_.front();
        bool same = events_.size() == s_.expected.size();
        for (size_t i = 0; same && i < events_.size(); ++i) {
            const ExpectedEvent& x = s_.expected[i];
            const OutEvent& e = events_[i];
            if (e.code != x.code || e.value != x.value) {
                same = false;
                break;
            }
            const auto check = [&](const std::optional<MsRange>& r, int64_t sinceUs,
                                   const char* what) {
                if (!r) return;
                const double ms = (e.timeUs - sinceUs) / 1000.0;
                if (kUpperBounds && ms > double(r->max))
                    largestOverrunMs = std::max(largestOverrunMs, ms - double(r->max));
                if (ms < double(r->min) || (kUpperBounds && ms > double(r->max) + SlackMs()))
                    why << "line " << x.line << ": " << KeyName(e.code) << " came " << ms
                        << " ms after " << what << ", not within " << r->min << ".." << r->max
                        << "\n";
            };
            if (i > 0) check(x.sincePrevious, events_[i - 1].timeUs, "the previous event");
            check(x.sinceTyped, TypedBefore(e.timeUs), "the last typed event");
        }
        if (!same) {
            why << "events out differ; read:\n" << Describe(events_, origin) << "  expected:\n";
            for (const ExpectedEvent& x : s_.expected)
                why << "    " << KeyName(x.code) << ' '
                    << (x.value == 0   ? "up"
                        : x.value == 1 ? "down"
                                       : "repeat")
                    << "\n";
        }
        // After a stop only releases of held keys may come.
        for (const OutEvent& e : afterStop_)
            if (e.value != 0) why << "after the stop: " << KeyName(e.code) << " pressed\n";
        for (const auto& [what, count] : s_.counts) {
            const int got = CountLines(dir_ / what);
            if (got != count) why << what << ": " << got << ", expected " << count << "\n";
        }
        return why.str();
    }

    // When the last key event typed before `us` was written.
    int64_t TypedBefore(int64_t us) const {
        int64_t last = 0;
        for (int64_t t : typedUs_)
            if (t <= us) last = t;
        return last;
    }

    // Ends the program (unless the scenario did) and checks that it ended in
    // time, cleanly, and left no keyboard grabbed and no key held.
    std::string Finish() {
        std::ostringstream why;
        if (!s_.Stops()) {
            stopUs_ = NowUs();
            kill(pid_, SIGTERM);
        }
        int status = 0;
        const bool ended = WaitFor([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, 20000);
        const int64_t tookMs = (NowUs() - stopUs_) / 1000;
        if (!ended) return "keylume did not end after the stop\n";
        pid_ = -1;
        const bool killed = std::any_of(s_.typed.begin(), s_.typed.end(), [](const TypedStep& t) {
            return t.kind == TypedStep::Kind::Kill;
        });
        if (!killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            why << "keylume ended with status " << status << "\n";
        if (kUpperBounds && s_.exitWithinMs && tookMs > *s_.exitWithinMs)
            why << "keylume took " << tookMs << " ms to end, more than " << *s_.exitWithinMs
                << "\n";
        while (Drain()) {
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, 200) <= 0) break;
        }
        // Keys the desktop saw pressed are released, or the device is gone
        // (which releases them for every reader).
        std::set<uint16_t> held;
        for (const auto* list : {&events_, &afterStop_})
            for (const OutEvent& e : *list) {
                if (e.value == 0)
                    held.erase(e.code);
                else
                    held.insert(e.code);
            }
        const bool deviceGone = EventNodeNamed(kVirtualKeyboardName).empty();
        if (!held.empty() && !deviceGone)
            why << "keys left held on the virtual keyboard: " << KeyName(*held.begin()) << "\n";
        if (keyboard_ && IsGrabbedByAnother(keyboard_->DevNode()))
            why << "the test keyboard is still grabbed\n";
        return why.str();
    }

    std::string Log() const { return "  keylume's output:\n" + ReadFile(dir_ / "keylume.log"); }

    const KeyScenario& s_;
    const std::string program_;
    const std::string configTemplate_;
    fs::path dir_;
    std::unique_ptr<testing::UinputTestKeyboard> keyboard_;
    pid_t pid_ = -1;
    int out_ = -1;
    std::vector<int64_t> typedUs_;
    int64_t stopUs_ = 0;
    std::vector<OutEvent> events_, afterStop_;
    int probeAnswers_ = 0;  // releases of F23, the probe key's substitute
};

}  // namespace
}  // namespace keylume::scenario

int main(int argc, char** argv) {
    using namespace keylume::scenario;
    int repeat = 1;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--repeat") == 0) {
        repeat = std::atoi(argv[2]);
        first = 3;
    }
    if (argc - first < 2) {
        std::fprintf(stderr, "usage: %s [--repeat N] KEYLUME SCENARIO.t...\n", argv[0]);
        return 2;
    }
    if (access("/dev/uinput", R_OK | W_OK) != 0) {
        std::printf("skipped: /dev/uinput is not available here; run in the VM\n");
        return 0;
    }
    const std::string program = argv[first];
    const std::string configTemplate = ReadFile(KEYLUME_SOURCE_DIR "/packaging/config.xml");
    const bool udev = fs::exists("/run/udev/control");
    int failed = 0, passed = 0;
    for (int round = 0; round < repeat; ++round)
        for (int i = first + 1; i < argc; ++i) {
            const std::string name = fs::path(argv[i]).stem().string();
            std::string error;
            const auto scenario = ParseKeyScenario(name, ReadFile(argv[i]), error);
            if (!scenario) {
                std::printf("FAIL %s\n  %s\n", name.c_str(), error.c_str());
                ++failed;
                continue;
            }
            const bool plugsLater =
                std::any_of(scenario->typed.begin(), scenario->typed.end(),
                            [](const TypedStep& t) { return t.kind == TypedStep::Kind::Plug; });
            if (plugsLater && !udev) {
                std::printf("skipped %s: no udev daemon, keyboards cannot be seen arriving\n",
                            name.c_str());
                continue;
            }
            const int64_t start = NowUs();
            const std::string failure = Run(*scenario, program, configTemplate).Execute();
            const double seconds = (NowUs() - start) / 1e6;
            if (failure.empty()) {
                std::printf("ok %s (%.1f s)\n", name.c_str(), seconds);
                ++passed;
            } else {
                std::printf("FAIL %s (%.1f s)\n%s\n", name.c_str(), seconds, failure.c_str());
                ++failed;
            }
            std::fflush(stdout);
        }
    if (kUpperBounds)
        std::printf("largest gap beyond a stated upper bound: %.1f ms (slack allowed: %.0f ms)\n",
                    largestOverrunMs, SlackMs());
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed ? 1 : 0;
}
