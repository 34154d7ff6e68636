/*
 * Tests ParseCommandLine and CommandLineHelp. It checks that the program's own options are taken
 * out before the remaining words form the argument string, and that only an argument string of
 * exactly "-hid" starts hidden. It also checks that each option is read with its value, that
 * malformed options set error, and that the help text names every option.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace keylume {
namespace {

// Converts UTF-8 literals into the QStringList that ParseCommandLine takes.
QStringList Args(std::initializer_list<const char*> args) {
    QStringList list;
    for (const char* a : args) list.append(QString::fromUtf8(a));
    return list;
}

struct HiddenCase {
    std::initializer_list<const char*> args;
    const char* argumentString;
    bool hidden;
};

TEST(CommandLineTest, OnlyTheExactArgumentStringHidStartsHidden) {
    const HiddenCase cases[] = {
        {{"-hid"}, "-hid", true},
        {{}, "", false},
        {{"-HID"}, "-HID", false},
        {{"-Hid"}, "-Hid", false},
        {{"", "-hid"}, " -hid", false},  // a blank before it
        {{"-hid", ""}, "-hid ", false},
        {{"-hid", "x"}, "-hid x", false},
        {{"x", "-hid"}, "x -hid", false},
        {{"-hid -hid"}, "-hid -hid", false},
        {{"-hidden"}, "-hidden", false},
        // Our own options go first, wherever they stand.
        {{"--simulate", "-hid"}, "-hid", true},
        {{"-hid", "--data-dir", "/tmp/x"}, "-hid", true},
        {{"--sim-firmware=0x203", "-hid", "--sim-log", "log.txt"}, "-hid", true},
        {{"--keep-running", "-hid"}, "-hid", true},  // the autostart entry's line
        // After "--" everything belongs to the argument string.
        {{"--", "-hid"}, "-hid", true},
        {{"-hid", "--", "--simulate"}, "-hid --simulate", false},
    };
    // The remaining words are joined with single blanks, so an empty word yields the leading or
    // trailing blank seen in two cases; the match is exact and case-sensitive.
    for (const HiddenCase& c : cases) {
        const CommandLine line = ParseCommandLine(Args(c.args));
        EXPECT_EQ(line.argumentString, QString::fromUtf8(c.argumentString));
        EXPECT_EQ(line.StartsHidden(), c.hidden) << c.argumentString;
        EXPECT_TRUE(line.error.isEmpty()) << line.error.toStdString();
    }
}

TEST(CommandLineTest, ReadsTheOptionsOfThisPort) {
    const CommandLine line =
        ParseCommandLine(Args({"--simulate", "--data-dir", "/d", "--sim-log=/l", "--sim-firmware",
                               "0x2A1", "--help", "--version", "--keep-running"}));
    EXPECT_TRUE(line.simulate);
    EXPECT_TRUE(line.keepRunning);
    EXPECT_EQ(line.dataDir, QStringLiteral("/d"));
    EXPECT_EQ(line.simLog, QStringLiteral("/l"));
    EXPECT_EQ(line.simFirmware, 0x2A1);
    EXPECT_TRUE(line.help);
    EXPECT_TRUE(line.version);
    EXPECT_TRUE(line.error.isEmpty());

    EXPECT_EQ(ParseCommandLine(Args({"--sim-firmware=513"})).simFirmware, 513);
    EXPECT_EQ(ParseCommandLine(Args({"--sim-firmware", "0xffff"})).simFirmware, 0xFFFF);
    // Without the option the simulated firmware defaults to 0x100.
    EXPECT_EQ(ParseCommandLine(Args({})).simFirmware, 0x100);
    EXPECT_FALSE(ParseCommandLine(Args({})).keepRunning);
}

TEST(CommandLineTest, BadOptionsAreErrors) {
    // Covers a missing or empty value, a value above 0xFFFF, a negative value or trailing
    // non-digits, and a value given to a flag that takes none.
    const std::initializer_list<const char*> cases[] = {
        {"--frobnicate"},         {"--data-dir"},
        {"--data-dir="},          {"--sim-log"},
        {"--sim-firmware"},       {"--sim-firmware", "0x10000"},
        {"--sim-firmware", "-1"}, {"--sim-firmware", "12ab"},
        {"--simulate=yes"},       {"--help=1"},
        {"--keep-running=0"},
    };
    for (const auto& args : cases) {
        const CommandLine line = ParseCommandLine(Args(args));
        EXPECT_FALSE(line.error.isEmpty()) << *args.begin();
    }
}

TEST(CommandLineTest, HelpNamesEveryOption) {
    // Checks only that each name appears somewhere in the help text, not what it says about it.
    const QString help = CommandLineHelp();
    for (const char* option : {"-hid", "--data-dir", "--simulate", "--sim-log", "--sim-firmware",
                               "--keep-running", "--help", "--version"})
        EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
}

}  // namespace
}  // namespace keylume
