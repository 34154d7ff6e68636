// Every key scenario file parses, and the format's forms mean what they say.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/scenarios/KeyScenario.h"

namespace keylume::scenario {
namespace {

// Reads each ".t" file in the keys folder, named by its stem. Each must parse and check something,
// and at least one file must exist, so an empty folder does not pass.
TEST(KeyScenarioFiles, EveryFileParses) {
    int files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(KEYLUME_SOURCE_DIR "/tests/scenarios/keys")) {
        if (entry.path().extension() != ".t") continue;
        ++files;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        const auto s = ParseKeyScenario(entry.path().stem().string(), text.str(), error);
        ASSERT_TRUE(s) << error;
        // A scenario with neither expected events nor counts would pass whatever the program does.
        EXPECT_FALSE(s->expected.empty() && s->counts.empty()) << s->name << " checks nothing";
    }
    EXPECT_GT(files, 0);
}

TEST(KeyScenarioFiles, FormsAndErrors) {
    std::string error;
    const auto s = ParseKeyScenario("t",
                                    "record:\n  <record code=\"70\"/>\n"
                                    "type:\n  tap f\n  repeat leftshift 2 30\n  wait 5\n  term\n"
                                    "expect:\n  b down\n  +20..35 @0..9 b up\n  launches 2\n"
                                    "  exit within 1500\n",
                                    error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->records, "<record code=\"70\"/>\n");
    // Eight steps: tap f gives down and up, each of the two repeats is preceded by its 30 ms wait,
    // then the wait of 5 and the term.
    ASSERT_EQ(s->typed.size(), 8u);
    EXPECT_EQ(s->typed[1].value, 0);
    EXPECT_EQ(s->typed[3].code, KEY_LEFTSHIFT);
    EXPECT_EQ(s->typed[3].value, 2);
    EXPECT_EQ(s->typed[2].ms, 30);
    EXPECT_TRUE(s->Stops());
    // "launches 2" and "exit within 1500" go to counts and exitWithinMs, not the event list, which
    // leaves two events.
    ASSERT_EQ(s->expected.size(), 2u);
    EXPECT_EQ(s->expected[1].sincePrevious->max, 35);
    // One line may carry both timings: "+" fills sincePrevious and "@" fills sinceTyped.
    EXPECT_EQ(s->expected[1].sinceTyped->max, 9);
    EXPECT_EQ(s->counts.at("launches"), 2);
    EXPECT_EQ(s->exitWithinMs, 1500);

    // Rejected in turn: an unknown key, an unknown action, expected events with nothing typed, a
    // range whose minimum exceeds its maximum, and an unknown section.
    for (const char* bad : {"type:\n  nokey down\n", "type:\n  a sideways\n", "expect:\n  a up\n",
                            "type:\n  a up\nexpect:\n  +9..1 a up\n", "other:\n  x\n"})
        EXPECT_FALSE(ParseKeyScenario("bad", bad, error)) << bad;
}

}  // namespace
}  // namespace keylume::scenario
