/*
 * Tests the firmware commands against the simulated keyboard. The version query exchanges one 0x07
 * 0xF1 feature report and stores the reply in the context. The version text turns that number into
 * major.minor, with only the words passed through a translator. The factory reset goes out as a
 * plain output write. The fixture records every sleep, so the tests can also show that none of
 * these commands is paced.
 */
#include "protocol/FirmwareCommands.h"

#include <gtest/gtest.h>

#include "ProtocolFixture.h"

namespace keylume {
namespace {

using FirmwareCommandsTest = testing::ProtocolFixture;

// Each reply is the raw 16-bit answer of the simulated keyboard. The text puts the high byte as
// the major number and the low byte in decimal as the minor, so 0x0185 gives 1 and 0x85 = 133,
// that is "v1.133". A zero reply reads as the early-version text.
TEST_F(FirmwareCommandsTest, VersionRepliesAndTheirText) {
    struct Case {
        uint16_t reply;
        int32_t version;
        const char* text;
    };
    const Case cases[] = {
        {0x0100, 0x100, "Firmware: v1.0"},
        {0x0185, 0x185, "Firmware: v1.133"},
        {0x020A, 0x20A, "Firmware: v2.10"},
        {0x0000, 0, "Firmware: Early version"},
    };
    OpenKeyboard();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        keyboard.SetFirmwareVersion(c.reply);
        // Clearing the reports before each query leaves only this query's exchange in the list, so
        // the size check of two holds for every case.
        keyboard.ClearReports();
        ASSERT_TRUE(QueryFirmwareVersion(context));
        EXPECT_EQ(context.firmwareVersion, c.version);
        EXPECT_EQ(FirmwareVersionText(context.firmwareVersion, {}), c.text);
        const auto reports = keyboard.Reports();
        // The query is a set feature report followed by a get feature report with the same eight
        // bytes.
        ASSERT_EQ(reports.size(), 2u);
        const Report query{0x07, 0xF1, 0, 0, 0, 0, 0, 0};
        EXPECT_EQ(reports[0], (SimReport{SimReportKind::Set, query}));
        EXPECT_EQ(reports[1], (SimReport{SimReportKind::Get, query}));
    }
    EXPECT_TRUE(sleeps.empty()) << "the query is not paced";
}

// The stored 0x105 must survive each kind of failed query: the device not opened, feature reports
// failing, and a null device pointer.
TEST_F(FirmwareCommandsTest, FailedOrImpossibleQueriesKeepTheVersion) {
    context.firmwareVersion = 0x105;
    EXPECT_FALSE(QueryFirmwareVersion(context));  // not open
    EXPECT_TRUE(keyboard.Reports().empty());
    OpenKeyboard();
    keyboard.SetFeatureReportsFail(true);
    EXPECT_FALSE(QueryFirmwareVersion(context));
    EXPECT_EQ(context.firmwareVersion, 0x105);
    context.device = nullptr;
    EXPECT_FALSE(QueryFirmwareVersion(context));
}

// The translator is asked once for each word piece, with an empty context. A real version only
// asks for "Firmware", since its numbers are never translated, while version 0 also asks for ": "
// and "Early version". A negative version yields no text at all.
TEST(FirmwareVersionText, TranslatesTheWordsButNotTheNumbers) {
    std::vector<std::string> asked;
    const TranslateFunction german = [&](std::string_view context, std::string_view source) {
        EXPECT_EQ(context, "");
        asked.emplace_back(source);
        if (source == "Firmware") return std::string("Firmware-Version");
        if (source == "Early version") return std::string("Frühe Version");
        return std::string(source);
    };
    EXPECT_EQ(FirmwareVersionText(0, german), "Firmware-Version: Frühe Version");
    EXPECT_EQ(asked, (std::vector<std::string>{"Firmware", ": ", "Early version"}));
    asked.clear();
    EXPECT_EQ(FirmwareVersionText(0x10A, german), "Firmware-Version: v1.10");
    EXPECT_EQ(asked, std::vector<std::string>{"Firmware"});
    EXPECT_EQ(FirmwareVersionText(-1, german), std::nullopt);
}

// The reset is a fixed 0x07 0xF0 0xAA report. SendFactoryReset returns the number of bytes
// written: 0 while the device is not open, and 8 once it is.
TEST_F(FirmwareCommandsTest, FactoryResetIsAnOutputReport) {
    EXPECT_EQ(BuildFactoryResetReport(), (Report{0x07, 0xF0, 0xAA, 0, 0, 0, 0, 0}));
    EXPECT_EQ(SendFactoryReset(context), 0);  // not open
    OpenKeyboard();
    EXPECT_EQ(SendFactoryReset(context), 8);
    EXPECT_EQ(keyboard.Reports().at(0),
              (SimReport{SimReportKind::Write, {0x07, 0xF0, 0xAA, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(keyboard.FactoryResetCount(), 1);
}

}  // namespace
}  // namespace keylume
