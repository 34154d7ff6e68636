/*
 * Tests the command-line verbs effect, side, status and profile. It covers how a first word after
 * the program's own options is recognized as a verb, and how the verb's options are parsed while
 * program options are set aside. It also covers help and version answers, and how RunVerb drives
 * an ILightingRemote and maps its results to exit statuses and printed text. RecordingRemote
 * stands in for the remote. It keeps every request it receives and answers Sent, Stored or Failed
 * according to its reachable and failure fields.
 */
#include "app/remote/CommandVerb.h"

#include <gtest/gtest.h>

#include <QTextStream>
#include <optional>

#include "app/CommandLine.h"
#include "app/remote/ILightingRemote.h"

namespace keylume {
namespace {

// A list counts as program options when the program's own parser reports no error and leaves no
// argument string over. The verb parser uses this test to decide where the program options end.
bool IsProgramOptions(const QStringList& arguments) {
    const CommandLine line = ParseCommandLine(arguments);
    return line.error.isEmpty() && line.argumentString.isEmpty();
}

// Splits on single spaces and drops empty pieces, so an empty text gives an empty list.
QStringList Words(const char* text) {
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Only a lowercase verb that comes right after complete program options starts a verb. In
// "--data-dir status" the option takes "status" as its folder, so no verb is left.
TEST(CommandVerb, OnlyAFirstWordThatIsAVerbStartsOne) {
    const struct {
        const char* arguments;
        bool verb;
    } cases[] = {
        {"effect 5", true},
        {"status", true},
        {"--simulate side 2", true},
        {"--data-dir /tmp/x status", true},
        {"--data-dir=/tmp/x effect 1", true},
        {"", false},
        {"-hid", false},
        {"-hid status", false},
        {"--data-dir status", false},  // "status" is the folder
        {"hello effect 5", false},
        {"Effect 5", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StartsWithVerb(Words(c.arguments), IsProgramOptions), c.verb) << c.arguments;
    }
}

// "--simulate" and "--sim-log /tmp/log" stay with the program, in their original order, and
// "--direction=right" becomes 1. loader stays false because it is never given.
TEST(CommandVerb, ParsesEffectWithItsOptionsAndKeepsTheProgramsOptions) {
    const auto parsed = ParseVerb(
        Words("--simulate effect 5 --brightness 3 --direction=right --sim-log /tmp/log --speed 0"),
        IsProgramOptions);
    ASSERT_TRUE(std::holds_alternative<VerbInvocation>(parsed))
        << std::get<QString>(parsed).toStdString();
    const VerbInvocation& verb = std::get<VerbInvocation>(parsed);
    EXPECT_EQ(verb.kind, VerbKind::Effect);
    EXPECT_EQ(verb.effect.effect, 5);
    EXPECT_EQ(verb.effect.brightness, 3);
    EXPECT_EQ(verb.effect.direction, 1);
    EXPECT_EQ(verb.effect.speed, 0);
    EXPECT_FALSE(verb.effect.loader);
    EXPECT_EQ(verb.programArguments, Words("--simulate --sim-log /tmp/log"));
}

TEST(CommandVerb, ParsesSideAndStatus) {
    const auto side = ParseVerb(Words("side 11 --level=7"), IsProgramOptions);
    ASSERT_TRUE(std::holds_alternative<VerbInvocation>(side));
    EXPECT_EQ(std::get<VerbInvocation>(side).side.mode, 11);
    EXPECT_EQ(std::get<VerbInvocation>(side).side.level, 7);
    const auto status = ParseVerb(Words("status --data-dir /x"), IsProgramOptions);
    ASSERT_TRUE(std::holds_alternative<VerbInvocation>(status));
    EXPECT_EQ(std::get<VerbInvocation>(status).programArguments, Words("--data-dir /x"));
}

// Only part of each message is checked, so the wording around it may vary.
TEST(CommandVerb, WrongWordsGiveAMessage) {
    const struct {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"effect", "effect needs an effect number"},
        {"effect five", "effect takes an effect number (0 to 21), not \"five\""},
        {"effect 5 6", "unexpected \"6\""},
        {"effect 5 --brightness", "--brightness needs a value"},
        {"effect 5 --brightness high", "--brightness takes a number, not \"high\""},
        {"side", "side needs a side mode number"},
        {"status now", "unexpected \"now\""},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseVerb(Words(c.arguments), IsProgramOptions);
        ASSERT_TRUE(std::holds_alternative<QString>(parsed)) << c.arguments;
        EXPECT_TRUE(std::get<QString>(parsed).contains(QLatin1String(c.message)))
            << c.arguments << ": " << std::get<QString>(parsed).toStdString();
    }
}

// The first of --help and --version wins, even over a verb that is wrong. "--help=yes" is not
// recognized as help, and nothing after "--" counts.
TEST(CommandVerb, HelpOrVersionAnywhereAnswersInsteadOfTheVerb) {
    const struct {
        const char* arguments;
        std::optional<VerbLineAnswer> answer;
    } cases[] = {
        {"effect 4 --direction left --help", VerbLineAnswer::Help},
        {"--version status", VerbLineAnswer::Version},
        {"side 99 --version --help", VerbLineAnswer::Version},  // the first one asked
        {"effect five --help", VerbLineAnswer::Help},           // even when the verb is wrong
        {"effect 4 --help=yes", std::nullopt},                  // an unknown option, refused later
        {"status -- --help", std::nullopt},
        {"status", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnswerInsteadOfVerb(Words(c.arguments)), c.answer) << c.arguments;
}

// Records what a verb asks for.
class RecordingRemote : public ILightingRemote {
  public:
    ApplyResult ApplyEffect(const EffectRequest& request) override {
        effects.push_back(request);
        return Result();
    }
    ApplyResult ApplySide(const SideRequest& request) override {
        sides.push_back(request);
        return Result();
    }
    ApplyResult ApplyProfile(int index) override {
        switches.push_back(index);
        return Result();
    }
    LightingState Lighting() override { return state; }
    ProfileList Profiles() override { return profiles; }
    bool IsKeyboardConnected() override { return reachable; }
    // A fixed 0x103, which the status verb prints as "1.3".
    int32_t FirmwareVersion() override { return 0x103; }
    std::string Failure() const override { return failure; }

    // A set failure string wins over everything else. Otherwise, a reachable keyboard means Sent
    // and an unreachable one means Stored.
    ApplyResult Result() const {
        if (!failure.empty()) return ApplyResult::Failed;
        return reachable ? ApplyResult::Sent : ApplyResult::Stored;
    }

    bool reachable = true;
    std::string failure;  // every call fails with it when set
    LightingState state;
    std::vector<EffectRequest> effects;
    std::vector<SideRequest> sides;
    ProfileList profiles{{"Profile 1"}, 0};
    std::vector<int> switches;
};

struct VerbRun {
    int status;
    QString out;
    QString err;
};

// Parses the line, expects a verb, and runs it with both streams writing into the returned
// strings. The status is RunVerb's return value.
VerbRun RunVerbLine(const char* arguments, RecordingRemote& remote) {
    const auto parsed = ParseVerb(Words(arguments), IsProgramOptions);
    EXPECT_TRUE(std::holds_alternative<VerbInvocation>(parsed)) << arguments;
    VerbRun run{};
    QTextStream out(&run.out), err(&run.err);
    run.status = RunVerb(std::get<VerbInvocation>(parsed), remote, out, err);
    return run;
}

// Each line holds one value outside its verb's range. Every one must end with kVerbUsageError and
// a "keylume: " message before any request reaches the remote.
TEST(CommandVerb, OutOfRangeValuesChangeNothingAndExitWithTwo) {
    RecordingRemote remote;
    for (const char* arguments : {"effect 22", "effect 0 --speed 1", "effect 21 --loader 0",
                                  "side 12", "side 3 --level 8"}) {
        const VerbRun run = RunVerbLine(arguments, remote);
        EXPECT_EQ(run.status, kVerbUsageError) << arguments;
        EXPECT_TRUE(run.err.startsWith(QLatin1String("keylume: "))) << arguments;
    }
    EXPECT_TRUE(remote.effects.empty());
    EXPECT_TRUE(remote.sides.empty());
}

// A Stored answer still passes the request to the remote, but the run exits with
// kVerbKeyboardNotReached and reports "not reached" on standard error.
TEST(CommandVerb, StatusOfTheRunSaysWhetherTheKeyboardWasReached) {
    RecordingRemote remote;
    EXPECT_EQ(RunVerbLine("effect 5 --brightness 2", remote).status, kVerbOk);
    ASSERT_EQ(remote.effects.size(), 1u);
    EXPECT_EQ(remote.effects[0].brightness, 2);

    remote.reachable = false;
    const VerbRun run = RunVerbLine("side 4 --level 1", remote);
    EXPECT_EQ(run.status, kVerbKeyboardNotReached);
    EXPECT_TRUE(run.err.contains(QLatin1String("not reached")));
    EXPECT_EQ(remote.sides.size(), 1u);
}

// On a failure, standard error holds exactly the prefix, the remote's message and a newline.
// Standard output stays empty, including for status.
TEST(CommandVerb, AFailedRequestIsNeitherDoneNorStored) {
    RecordingRemote remote;
    remote.failure = "no proper answer from the running utility (timeout)";
    for (const char* arguments : {"effect 5", "side 2 --level 1", "status"}) {
        const VerbRun run = RunVerbLine(arguments, remote);
        EXPECT_EQ(run.status, kVerbFailed) << arguments;
        EXPECT_EQ(run.err.toStdString(), "keylume: " + remote.failure + "\n") << arguments;
        EXPECT_EQ(run.out, QString()) << arguments;  // no made-up status
    }
}

// Direction 1 prints as "right", selection 1 prints as "loader: 1", and the firmware 0x103 prints
// as 1.3.
TEST(CommandVerb, StatusPrintsTheLightingAndTheKeyboard) {
    RecordingRemote remote;
    remote.state = {.effect = 6,
                    .effectSettings = {.brightness = 4, .speed = 0, .direction = 1, .selection = 1},
                    .sideMode = 3,
                    .sideLevel = 7};
    const VerbRun run = RunVerbLine("status", remote);
    EXPECT_EQ(run.status, kVerbOk);
    EXPECT_EQ(run.out.toStdString(),
              "keyboard: connected\nfirmware: 1.3\neffect: 6\nbrightness: 4\nspeed: 0\n"
              "direction: right\nloader: 1\nside mode: 3\nside level: 7\n");
}

}  // namespace
}  // namespace keylume

namespace keylume {
namespace {

// Profiles are listed with 1-based numbers and a "*" on the active one, so index 1 shows as "2
// Games". A switch takes an exact, case-sensitive name or a number, so "3" selects index 2.
// Out-of-range numbers, unknown names and a second argument are refused. Without the keyboard the
// run reports not reached, and any remote failure gives kVerbFailed.
TEST(CommandVerb, ProfileListsOrSwitchesByNameOrNumber) {
    struct Case {
        const char* line;
        int status;
        std::vector<int> switches;
        const char* out;
    };
    const std::vector<Case> cases = {
        {"profile", kVerbOk, {}, "  1 Work\n* 2 Games\n  3 7 Days\n"},
        {"profile Work", kVerbOk, {0}, ""},
        {"profile 3", kVerbOk, {2}, ""},
        {"profile 4", kVerbUsageError, {}, ""},
        {"profile work", kVerbUsageError, {}, ""},
    };
    for (const Case& c : cases) {
        RecordingRemote remote;
        remote.profiles = ProfileList{{"Work", "Games", "7 Days"}, 1};
        const VerbRun run = RunVerbLine(c.line, remote);
        EXPECT_EQ(run.status, c.status) << c.line;
        EXPECT_EQ(remote.switches, c.switches) << c.line;
        EXPECT_EQ(run.out.toStdString(), c.out) << c.line;
    }

    RecordingRemote away;
    away.reachable = false;
    away.profiles = ProfileList{{"Work", "Games"}, 0};
    EXPECT_EQ(RunVerbLine("profile Games", away).status, kVerbKeyboardNotReached);
    RecordingRemote failing;
    failing.failure = "no proper answer";
    EXPECT_EQ(RunVerbLine("profile", failing).status, kVerbFailed);
    EXPECT_EQ(RunVerbLine("profile Work", failing).status, kVerbFailed);

    EXPECT_TRUE(std::holds_alternative<QString>(ParseVerb(Words("profile a b"), IsProgramOptions)));
}

}  // namespace
}  // namespace keylume
