/*
 * Tests RunStartup with FakeSteps, which records the name of each IStartupSteps call in order and
 * returns the configured answers. The tests fix the step order for a first instance and the hidden
 * start when the argument string is exactly -hid. They also cover the early stop after a
 * hand-over, running on when the lock fails, and the exit codes when resources or the keyboard are
 * missing.
 */
#include "app/StartupSequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace keylume {
namespace {

// Records the steps taken; answers as configured.
class FakeSteps : public IStartupSteps {
  public:
    bool resources = true;
    SingleInstance::Result instance = SingleInstance::Result::First;
    bool keyboardFound = true;
    int loopResult = 0;
    std::vector<std::string> taken;

    // The comma operator records the step first and then yields the configured answer.
    bool LoadResources() override { return Take("resources"), resources; }
    void LoadConfigAndTranslator() override { Take("config+translator"); }
    void RegisterWidgetClasses() override { Take("widget classes"); }
    void InstallKeyboardHook() override { Take("hook"); }
    void LoadSettingsFiles() override { Take("settings"); }
    SingleInstance::Result AcquireSingleInstance() override { return Take("instance"), instance; }
    void CreateMainWindow() override { Take("create window"); }
    bool InitMainWindow() override { return Take("init window"), keyboardFound; }
    void ShowMainWindow(bool hidden) override { Take(hidden ? "keep hidden" : "show"); }
    int RunEventLoop() override { return Take("loop"), loopResult; }
    void Shutdown() override { Take("shutdown"); }

  private:
    void Take(const char* step) { taken.emplace_back(step); }
};

using Steps = std::vector<std::string>;

// Builds a command line with only its argument string set; the other fields keep their defaults.
CommandLine WithArguments(const char* argumentString) {
    CommandLine line;
    line.argumentString = QString::fromLatin1(argumentString);
    return line;
}

TEST(StartupSequenceTest, FirstInstanceRunsEveryStepInOrder) {
    FakeSteps steps;
    steps.loopResult = 3;
    // The event loop's result of 3 becomes RunStartup's return value.
    EXPECT_EQ(RunStartup(steps, WithArguments("")), 3);
    EXPECT_EQ(steps.taken,
              (Steps{"resources", "config+translator", "widget classes", "hook", "settings",
                     "instance", "create window", "init window", "show", "loop", "shutdown"}));
}

TEST(StartupSequenceTest, HidStartsInitialisedButHidden) {
    FakeSteps steps;
    EXPECT_EQ(RunStartup(steps, WithArguments("-hid")), 0);
    // Index 8 is the show step: resources, config, widget classes, hook, settings, instance,
    // create window and init window come before it.
    EXPECT_EQ(steps.taken.at(8), "keep hidden");
    FakeSteps other;
    RunStartup(other, WithArguments("-hid x"));
    // With -hid followed by another word, the window is shown normally.
    EXPECT_EQ(other.taken.at(8), "show");
}

TEST(StartupSequenceTest, SecondInstanceLoadsTheSettingsThenHandsOver) {
    FakeSteps steps;
    steps.instance = SingleInstance::Result::HandedOver;
    // After a hand-over, RunStartup returns kExitHandedOver right after the instance step,
    // creating no window, running no loop and skipping Shutdown.
    EXPECT_EQ(RunStartup(steps, WithArguments("")), kExitHandedOver);
    // The settings loads (which repair missing lighting files) come first.
    EXPECT_EQ(steps.taken, (Steps{"resources", "config+translator", "widget classes", "hook",
                                  "settings", "instance"}));
}

TEST(StartupSequenceTest, WithoutTheLockFolderTheProgramStillRuns) {
    FakeSteps steps;
    steps.instance = SingleInstance::Result::Failed;
    // A failed lock is treated like a first instance: the loop still runs at index 9, and shutdown
    // ends the sequence.
    RunStartup(steps, WithArguments(""));
    EXPECT_EQ(steps.taken.back(), "shutdown");
    EXPECT_EQ(steps.taken.at(9), "loop");
}

TEST(StartupSequenceTest, MissingResourcesEndAtOnce) {
    FakeSteps steps;
    steps.resources = false;
    EXPECT_EQ(RunStartup(steps, WithArguments("")), kExitNoResources);
    // Failing resources stop everything else, configuration included.
    EXPECT_EQ(steps.taken, (Steps{"resources"}));
}

TEST(StartupSequenceTest, NoKeyboardSkipsTheLoopAndFails) {
    FakeSteps steps;
    steps.keyboardFound = false;
    EXPECT_EQ(RunStartup(steps, WithArguments("")), kExitNoKeyboard);
    // A false InitMainWindow skips both showing and the loop, yet Shutdown still runs right after
    // it.
    EXPECT_EQ(steps.taken.at(7), "init window");
    EXPECT_EQ(steps.taken.at(8), "shutdown");
}

}  // namespace
}  // namespace keylume
