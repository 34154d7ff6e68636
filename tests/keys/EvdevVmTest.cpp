// The real evdev and uinput path: a uinput test keyboard is grabbed by the
// hook, and what it types comes out of the utility's virtual keyboard. Needs
// /dev/uinput (run in the VM); skips itself elsewhere.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/ioctl.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <thread>

#include "keys/EvdevKeyEventSource.h"
#include "keys/FunctionKeyExecutor.h"
#include "keys/KeyboardHook.h"
#include "keys/LinuxKeyboardHook.h"
#include "keys/LinuxVirtualKeyboard.h"
#include "tests/support/InputDeviceNodes.h"
#include "tests/support/UinputTestKeyboard.h"

namespace keylume {
namespace {

using namespace std::chrono_literals;

// Plays the UI thread: runs posted jobs on a thread of its own.
class ThreadDispatcher : public IHookDispatcher {
  public:
    ThreadDispatcher() : thread_([this] { Run(); }) {}
    ~ThreadDispatcher() override {
        {
            std::lock_guard guard(lock_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void Post(std::function<void()> job) override {
        {
            std::lock_guard guard(lock_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_all();
    }
    // Runs `job` on the UI thread and waits for it: the hook is installed,
    // uninstalled and its listeners changed there only.
    template <class Job>
    auto Run(Job job) {
        std::packaged_task<decltype(job())()> task(std::move(job));
        auto result = task.get_future();
        Post([&task] { task(); });
        return result.get();
    }

  private:
    void Run() {
        std::unique_lock guard(lock_);
        for (;;) {
            wake_.wait(guard, [&] { return stop_ || !jobs_.empty(); });
            if (stop_) return;
            auto job = std::move(jobs_.front());
            jobs_.pop_front();
            guard.unlock();
            job();
            guard.lock();
        }
    }
    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stop_ = false;
    std::thread thread_;
};

using TestKeyboard = testing::UinputTestKeyboard;

using KeyEvents = std::vector<std::pair<uint16_t, int>>;

// The key events readable on `fd` within `wait` after the last one.
KeyEvents ReadKeys(int fd, std::chrono::milliseconds wait = 300ms) {
    KeyEvents keys;
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, int(wait.count())) > 0) {
        input_event ev;
        if (read(fd, &ev, sizeof ev) != sizeof ev) break;
        if (ev.type == EV_KEY) keys.emplace_back(ev.code, ev.value);
    }
    return keys;
}

bool Contains(const std::vector<std::string>& nodes, const std::string& node) {
    return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
}

template <class Predicate>
bool WaitFor(Predicate p, std::chrono::milliseconds limit = 5000ms) {
    for (auto end = std::chrono::steady_clock::now() + limit;
         std::chrono::steady_clock::now() < end;) {
        if (p()) return true;
        std::this_thread::sleep_for(5ms);
    }
    return p();
}

// Each test grabs every keyboard of the machine, the other tests' test
// keyboards too: they take turns, also when ctest runs them in parallel.
class EvdevVmTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (access("/dev/uinput", R_OK | W_OK) != 0)
            GTEST_SKIP() << "/dev/uinput is not available here; run with shared/vm/run-in-vm";
        turn_ = open("/tmp/keylume-evdev-tests.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (turn_ >= 0) flock(turn_, LOCK_EX);
    }
    void TearDown() override {
        if (desktop_ >= 0) close(desktop_);
        if (turn_ >= 0) close(turn_);
    }

    // A test keyboard, the utility's virtual keyboard and the desktop's view of
    // the latter, open for reading.
    void MakeKeyboards() {
        keyboard_ = std::make_unique<TestKeyboard>("Keylume test keyboard");
        ASSERT_TRUE(keyboard_->ok());
        ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(keyboard_->DevNode()); }));
        std::string error;
        output_ = LinuxVirtualKeyboard::Create(error);
        ASSERT_TRUE(output_) << error;
        ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(output_->DevNode()); }));
        desktop_ = open(output_->DevNode().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(desktop_, 0);
    }

    std::unique_ptr<TestKeyboard> keyboard_;
    std::unique_ptr<LinuxVirtualKeyboard> output_;
    int desktop_ = -1;

  private:
    int turn_ = -1;
};

struct ConsumeB : IKeyboardHookListener {
    bool OnKeyboardHookEvent(int*, WPARAM*, LPARAM* l) override {
        return HookEventRecord(*l)->vkCode == 'B';
    }
};

TEST_F(EvdevVmTest, GrabbedKeyboardTypesThroughTheVirtualKeyboard) {
    ASSERT_NO_FATAL_FAILURE(MakeKeyboards());
    TestKeyboard& keyboard = *keyboard_;
    auto& output = output_;
    const int desktop = desktop_;
    const int bystander = open(keyboard.DevNode().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(bystander, 0);

    // A key held when the hook starts: the keyboard is grabbed only after
    // its release, which the desktop sees directly.
    keyboard.Key(KEY_LEFTSHIFT, 1);
    ThreadDispatcher ui;
    EvdevKeyEventSource source(*output);
    ASSERT_TRUE(ui.Run([&] { return InstallKeyboardHook(source, ui); }));
    ConsumeB listener;
    ui.Run([&] { return AddKeyboardHookListener(&listener); });
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(Contains(source.GrabbedDevNodes(), keyboard.DevNode()));
    keyboard.Key(KEY_LEFTSHIFT, 0);
    ASSERT_TRUE(WaitFor([&] { return Contains(source.GrabbedDevNodes(), keyboard.DevNode()); }));
    EXPECT_FALSE(Contains(source.GrabbedDevNodes(), output->DevNode()));  // never our own
    ReadKeys(bystander, 50ms);

    for (uint16_t code : {KEY_A, KEY_B, KEY_C}) {
        keyboard.Key(code, 1);
        keyboard.Key(code, 0);
    }
    keyboard.Key(KEY_ESC, 1);
    keyboard.Key(KEY_ESC, 2);
    EXPECT_EQ(
        ReadKeys(desktop),
        (KeyEvents{{KEY_A, 1}, {KEY_A, 0}, {KEY_C, 1}, {KEY_C, 0}, {KEY_ESC, 1}, {KEY_ESC, 2}}));
    EXPECT_TRUE(ReadKeys(bystander, 50ms).empty()) << "the grab let events through";

    // Stopping releases the key held on the virtual keyboard and ungrabs.
    ui.Run([&] { return RemoveKeyboardHookListener(&listener); });
    EXPECT_TRUE(ui.Run([] { return UninstallKeyboardHook(); }));
    EXPECT_EQ(ReadKeys(desktop, 100ms), (KeyEvents{{KEY_ESC, 0}}));
    keyboard.Key(KEY_ESC, 0);
    EXPECT_EQ(ReadKeys(bystander, 100ms), (KeyEvents{{KEY_ESC, 0}}));
    close(bystander);
}

TEST_F(EvdevVmTest, KeyboardThatArrivesLaterIsGrabbedAndOneThatLeavesIsForgotten) {
    if (!std::filesystem::exists("/run/udev/control"))
        GTEST_SKIP() << "no udev daemon runs here: keyboards cannot be seen arriving";
    std::string error;
    auto output = LinuxVirtualKeyboard::Create(error);
    ASSERT_TRUE(output) << error;
    ThreadDispatcher ui;
    EvdevKeyEventSource source(*output);
    ASSERT_TRUE(ui.Run([&] { return InstallKeyboardHook(source, ui); }));

    auto late = std::make_unique<TestKeyboard>("Keylume late keyboard");
    ASSERT_TRUE(late->ok());
    const std::string node = late->DevNode();
    ASSERT_TRUE(WaitFor([&] { return Contains(source.GrabbedDevNodes(), node); }));
    const int desktop = open(output->DevNode().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    late->Key(KEY_X, 1);
    EXPECT_EQ(ReadKeys(desktop), (KeyEvents{{KEY_X, 1}}));
    late.reset();  // unplugged with X held: X is released for the desktop
    EXPECT_EQ(ReadKeys(desktop), (KeyEvents{{KEY_X, 0}}));
    EXPECT_TRUE(WaitFor([&] { return !Contains(source.GrabbedDevNodes(), node); }));
    EXPECT_TRUE(ui.Run([] { return UninstallKeyboardHook(); }));
    close(desktop);
}

// The event node of the device with this name, or empty.
using testing::EventNodeNamed;
using testing::IsGrabbedByAnother;

// Start-up's install with the main window's executor: an assigned key comes
// out as its substitute, and the substitute stroke is not hooked again.
TEST_F(EvdevVmTest, StartUpHookCarriesOutASingleKeyAssignment) {
    TestKeyboard keyboard("Keylume test keyboard");
    ASSERT_TRUE(keyboard.ok());
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(keyboard.DevNode()); }));

    ThreadDispatcher ui;
    ASSERT_TRUE(ui.Run([&] { return InstallLinuxKeyboardHook(ui); }));
    std::string virtualNode;
    ASSERT_TRUE(
        WaitFor([&] { return !(virtualNode = EventNodeNamed(kVirtualKeyboardName)).empty(); }));
    const int desktop = open(virtualNode.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(desktop, 0);
    ASSERT_TRUE(WaitFor([&] { return IsGrabbedByAnother(keyboard.DevNode()); }));

    std::mutex auxLock;
    KeyAssignmentStore store;
    KeyAssignment f;
    f.code = 'F';
    f.type = static_cast<int32_t>(KeyAssignmentType::SingleKey);
    f.actions = {KeyAction{'B', 0, 0, {}}};
    store.records = {f};
    AppConfig config;
    MacroLibrary macros;
    FunctionKeyExecutor executor{
        {auxLock, [] {}, [] { return true; }, GetLinuxHostServices(), store, config, macros}};
    struct Delegate : IKeyboardHookListener {
        FunctionKeyExecutor* executor;
        bool OnKeyboardHookEvent(int* n, WPARAM* w, LPARAM* l) override {
            return executor->OnKeyboardHookEvent(n, w, l);
        }
    } listener;
    listener.executor = &executor;
    ui.Run([&] { return AddKeyboardHookListener(&listener); });

    for (uint16_t code : {KEY_F, KEY_A}) {
        keyboard.Key(code, 1);
        keyboard.Key(code, 0);
    }
    EXPECT_EQ(ReadKeys(desktop), (KeyEvents{{KEY_B, 1}, {KEY_B, 0}, {KEY_A, 1}, {KEY_A, 0}}));

    ui.Run([&] { return RemoveKeyboardHookListener(&listener); });
    EXPECT_TRUE(ui.Run([] { return UninstallKeyboardHook(); }));
    EXPECT_FALSE(IsGrabbedByAnother(keyboard.DevNode()));
    close(desktop);
}

// When waiting for events fails, the input thread ends: it releases the keys
// held on the virtual keyboard and ungrabs, or typing would be dead.
TEST_F(EvdevVmTest, FailedWaitReleasesAndUngrabsEveryKeyboard) {
    ASSERT_NO_FATAL_FAILURE(MakeKeyboards());
    TestKeyboard& keyboard = *keyboard_;
    auto& output = output_;
    const int desktop = desktop_;

    // Once armed, the wait that brings the test keyboard's next event
    // succeeds and the one after it fails. Only that keyboard's descriptor
    // arms it: the udev monitor or the LED channel may be ready at any time.
    const std::string node = keyboard.DevNode();
    const auto isTestKeyboard = [&](int fd) {
        std::error_code ec;
        return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec) == node;
    };
    std::atomic<bool> armed{false}, fail{false};
    ThreadDispatcher ui;
    EvdevKeyEventSource source(*output, [&](pollfd* fds, nfds_t count, int timeout) {
        if (fail) {
            errno = ENOMEM;
            return -1;
        }
        const int ready = poll(fds, count, timeout);
        if (ready > 0 && armed)
            for (nfds_t i = 0; i < count; ++i)
                if ((fds[i].revents & POLLIN) && isTestKeyboard(fds[i].fd)) fail = true;
        return ready;
    });
    ASSERT_TRUE(ui.Run([&] { return InstallKeyboardHook(source, ui); }));
    ASSERT_TRUE(WaitFor([&] { return Contains(source.GrabbedDevNodes(), keyboard.DevNode()); }));

    armed = true;
    keyboard.Key(KEY_X, 1);  // read and passed on; the next wait fails
    EXPECT_EQ(ReadKeys(desktop), (KeyEvents{{KEY_X, 1}, {KEY_X, 0}}));
    EXPECT_TRUE(WaitFor([&] { return !IsGrabbedByAnother(keyboard.DevNode()); }));
    EXPECT_TRUE(source.GrabbedDevNodes().empty());
    EXPECT_TRUE(ui.Run([] { return UninstallKeyboardHook(); }));
}

// The child side of InstallAsNobody, in a fresh process of this program.
TEST(EvdevVmChild, InstallLinuxKeyboardHook) {
    if (!std::getenv("KEYLUME_INSTALL_CHILD"))
        GTEST_SKIP() << "runs only as InstallAsNobody's child";
    struct NoDispatcher : IHookDispatcher {
        void Post(std::function<void()>) override {}
    };
    static NoDispatcher dispatcher;
    const bool installed = InstallLinuxKeyboardHook(dispatcher);
    if (installed) UninstallKeyboardHook();
    _exit(installed ? 0 : 1);
}

// Runs the start-up install as user nobody in a new process (the hook's state
// of this one stays out of it); its result and what it printed on standard
// error.
std::pair<bool, std::string> InstallAsNobody() {
    int out[2];
    if (pipe(out) != 0) return {false, "pipe"};
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDERR_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        setenv("KEYLUME_INSTALL_CHILD", "1", 1);
        char self[] = "/proc/self/exe";
        char filter[] = "--gtest_filter=EvdevVmChild.InstallLinuxKeyboardHook";
        char* argv[] = {self, filter, nullptr};
        execv(self, argv);
        _exit(4);
    }
    close(out[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, text};
}

// Without access the install fails with one line that says how to get it;
// with access to some keyboards only, it works and one line says so.
TEST_F(EvdevVmTest, MissingAccessIsExplainedInOneLine) {
    TestKeyboard keyboard("Keylume test keyboard");  // a keyboard nobody may read
    TestKeyboard other("Keylume other test keyboard");
    ASSERT_TRUE(keyboard.ok() && other.ok());
    ASSERT_TRUE(WaitFor([&] {
        return std::filesystem::exists(keyboard.DevNode()) &&
               std::filesystem::exists(other.DevNode());
    }));
    chmod(keyboard.DevNode().c_str(), 0600);
    chmod(other.DevNode().c_str(), 0600);

    auto [installed, text] = InstallAsNobody();
    EXPECT_FALSE(installed);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find("/dev/uinput"), std::string::npos) << text;

    struct stat st;
    ASSERT_EQ(stat("/dev/uinput", &st), 0);
    chmod("/dev/uinput", 0666);
    std::tie(installed, text) = InstallAsNobody();
    EXPECT_FALSE(installed);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find("\"input\" group"), std::string::npos) << text;

    chmod(other.DevNode().c_str(), 0666);
    std::tie(installed, text) = InstallAsNobody();
    chmod("/dev/uinput", st.st_mode & 07777);
    EXPECT_TRUE(installed);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find("off for"), std::string::npos) << text;
    EXPECT_NE(text.find("\"input\" group"), std::string::npos) << text;
}

}  // namespace
}  // namespace keylume
