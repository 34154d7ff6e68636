/*
 * Tests the Linux side of the host services: splitting argument text into words as a shell would
 * but without any expansion, launching detached programs, reporting start failures, locking the
 * session with a fallback, and turning virtual-key strokes into evdev writes. The launch tests
 * work in a folder of their own under KEYLUME_TEST_TMP, created fresh in SetUp and removed in
 * TearDown.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "keys/KeyboardHookTypes.h"
#include "keys/LinuxHostServices.h"
#include "keys/ProcessLauncher.h"
#include "keys/SessionLock.h"
#include "keys/ShellWords.h"
#include "tests/keys/KeysTestDoubles.h"

namespace keylume {
namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

TEST(ShellWordsTest, SplitsAsAShellWithoutExpanding) {
    struct Case {
        std::string text;
        std::optional<Words> words;
    };
    // Quotes join adjacent text into one word and backslashes escape outside quotes; inside double
    // quotes \" becomes a quote while \n and $HOME stay as typed; substitutions and shell
    // operators come back as plain words; '' gives one empty word; an unclosed quote gives no
    // result.
    const Case cases[] = {
        {"", Words{}},
        {"  \t ", Words{}},
        {"-a  --b=1\tc", Words{"-a", "--b=1", "c"}},
        {"'one two' \"three  four\"", Words{"one two", "three  four"}},
        {"a'b c'd", Words{"ab cd"}},
        {R"(x\ y \'z\')", Words{"x y", "'z'"}},
        {R"("say \"hi\" \n $HOME")", Words{R"(say "hi" \n $HOME)"}},
        {"'$(rm -rf ~)' `id` ;&|", Words{"$(rm -rf ~)", "`id`", ";&|"}},
        {"''", Words{""}},
        {"'open", std::nullopt},
        {"\"open", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SplitShellWords(c.text), c.words);
    }
}

class LaunchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep parallel runs and separate tests apart; remove_all
        // first clears anything left from an earlier run.
        dir = fs::path(KEYLUME_TEST_TMP) /
              ("keys-launch-" + std::to_string(getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string ReadFile(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir;
};

TEST_F(LaunchTest, LaunchedProgramGetsItsWordsAndNoDescriptorBeyondTheStandardThree) {
    // Descriptors without close-on-exec, as a careless library might leave them.
    const int leakedFile = open("/dev/null", O_RDONLY);
    int leakedPipe[2];
    ASSERT_EQ(pipe(leakedPipe), 0);

    // The script writes its arguments, then becomes `sleep`, whose open
    // descriptors are what the launch let it inherit.
    const fs::path script = dir / "script.sh";
    // The pid is written to a temporary file and moved into place so the reader never sees a
    // partial number; exec keeps that same pid for sleep.
    std::ofstream(script) << "cd '" << dir.string() << "'\n"
                          << "printf '%s\\n' \"$@\" > args\n"
                          << "echo $$ > pid.tmp && mv pid.tmp pid\n"
                          << "exec sleep 10\n";
    LinuxHostServices services;
    // The argument text is split into words: the quoted script path, 'two words' as a single
    // argument, and plain.
    services.OpenPath("/bin/sh", ("'" + script.string() + "' 'two words' plain").c_str());

    pid_t pid = 0;
    // Polls up to 500 times at 10 ms, about five seconds, until the pid file exists and /proc
    // shows the process already running sleep.
    for (int i = 0; i < 500; ++i) {
        if (fs::exists(dir / "pid")) {
            pid = std::stoi(ReadFile(dir / "pid"));
            if (ReadFile("/proc/" + std::to_string(pid) + "/comm") == "sleep\n") break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The pid is still 0 if the file never appeared in time.
    ASSERT_GT(pid, 0);
    // The dynamic loader opens libraries for a moment while `sleep` starts:
    // look until only lasting descriptors are left.
    const std::set<std::string> standard{"0", "1", "2"};
    std::set<std::string> fds;
    // Up to 200 looks at 10 ms apart, taking the last set seen if it never settles.
    for (int i = 0; i < 200; ++i) {
        fds.clear();
        for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd"))
            fds.insert(entry.path().filename().string());
        if (fds == standard) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The program is killed before the checks so it never outlives the test.
    kill(pid, SIGKILL);
    EXPECT_EQ(fds, standard);
    EXPECT_EQ(ReadFile(dir / "args"), "two words\nplain\n");

    // Detached: no child of ours is left to reap.
    int status;
    // waitpid on any child failing with ECHILD shows that the test process has no child at all for
    // the launch to have left behind.
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    close(leakedFile);
    close(leakedPipe[0]);
    close(leakedPipe[1]);
}

// LaunchDetached returns false with an error text for a missing program and for an empty word
// list; RunAndWait gives the exit status, or -1 when the program cannot start; ResolveExecutable
// gives an empty path for a file that is not executable and for a folder.
TEST_F(LaunchTest, StartFailuresAreReportedToTheCaller) {
    std::string error;
    EXPECT_FALSE(LaunchDetached({"/nonexistent/program"}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(LaunchDetached({}, error));
    EXPECT_EQ(RunAndWait({"sh", "-c", "exit 3"}, error), 3);
    EXPECT_EQ(RunAndWait({"no-such-program-here"}, error), -1);
    EXPECT_EQ(ResolveExecutable("sh").empty(), false);
    EXPECT_EQ(ResolveExecutable("/etc/passwd"), "");  // not executable
    EXPECT_EQ(ResolveExecutable(dir.string()), "");   // a folder
}

// The session is locked through logind; the screen saver is asked only when
// that failed, and when both failed one line says why.
TEST(LinuxHostServicesTest, LockFallsBackFromLogindToTheScreenSaver) {
    struct FakeLockMethods : ISessionLockMethods {
        bool logindLocks = false, screenSaverLocks = false;
        std::vector<std::string> tried;
        // Each fake method records its name and sets an error text on failure, so the test sees
        // the order of tries and what gets reported.
        bool LockThroughLogind(std::string& error) override {
            tried.push_back("logind");
            if (!logindLocks) error = "no session";
            return logindLocks;
        }
        bool LockThroughScreenSaver(std::string& error) override {
            tried.push_back("screen saver");
            if (!screenSaverLocks) error = "ServiceUnknown";
            return screenSaverLocks;
        }
    };
    struct Case {
        bool logind, screenSaver;
        Words tried;
        bool reported;
    };
    // A logind success ends the attempts, otherwise the screen saver is tried; only when both fail
    // is something printed.
    const Case cases[] = {
        {true, false, {"logind"}, false},
        {false, true, {"logind", "screen saver"}, false},
        {false, false, {"logind", "screen saver"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.logind << c.screenSaver);
        FakeLockMethods methods;
        methods.logindLocks = c.logind;
        methods.screenSaverLocks = c.screenSaver;
        LinuxHostServices services(&methods);
        // gtest's capture collects whatever LockWorkStation writes to stderr.
        testing::internal::CaptureStderr();
        services.LockWorkStation();
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(methods.tried, c.tried);
        if (c.reported) {
            // Exactly one line, naming both error texts.
            EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
            EXPECT_NE(printed.find("no session"), std::string::npos) << printed;
            EXPECT_NE(printed.find("ServiceUnknown"), std::string::npos) << printed;
        } else {
            EXPECT_EQ(printed, "");
        }
    }
}

TEST(LinuxHostServicesTest, StrokesGoToTheVirtualKeyboardByVirtualKey) {
    test::FakeVirtualKeyboard keyboard;
    LinuxHostServices services;
    // Before a virtual keyboard is set, strokes are dropped.
    services.SendKeyStroke('A', 0, 0, kSynthesisedStrokeMarker);  // no keyboard yet: dropped
    services.SetVirtualKeyboard(&keyboard);
    services.SendKeyStroke('A', 0x1E, 0, kSynthesisedStrokeMarker);
    // 0x0D with KEYEVENTF_EXTENDEDKEY maps to KEY_KPENTER and without it to KEY_ENTER;
    // KEYEVENTF_KEYUP writes value 0; extended 0x5B maps to KEY_LEFTMETA.
    services.SendKeyStroke(0x0D, 0x1C, KEYEVENTF_EXTENDEDKEY, kSynthesisedStrokeMarker);
    services.SendKeyStroke(0x0D, 0x1C, KEYEVENTF_KEYUP, kSynthesisedStrokeMarker);
    services.SendKeyStroke(0x5B, 0x5B, KEYEVENTF_KEYUP | KEYEVENTF_EXTENDEDKEY,
                           kSynthesisedStrokeMarker);
    services.SendKeyStroke(0x07, 0, 0, kSynthesisedStrokeMarker);  // unknown: dropped
    using W = test::FakeVirtualKeyboard::Written;
    EXPECT_EQ(keyboard.written, (std::vector<W>{{EV_KEY, KEY_A, 1},
                                                {EV_KEY, KEY_KPENTER, 1},
                                                {EV_KEY, KEY_ENTER, 0},
                                                {EV_KEY, KEY_LEFTMETA, 0}}));
}

}  // namespace
}  // namespace keylume
