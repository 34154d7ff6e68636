/*
 * Tests the reading of positions XML into CoordButton lists. A parametrised test feeds one key
 * element at a time to check how each attribute is parsed, including defaults, number formats,
 * blanks and overflow. Other tests check which child nodes become keys, which documents fail or
 * give no keys, and file loading with encoding detection and missing files. Loading always
 * replaces the output vector's contents.
 */
#include "ui/widgets/CoordButtonPositions.h"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/widgets/WidgetTestSupport.h"

namespace keylume {
namespace {

// Holds the attribute text for one key and the fields expected after parsing. right and bottom are
// expected as left plus width and top plus height.
struct ElementCase {
    const char* label;
    const char* attributes;  // inside <key .../>
    int32_t id, va;
    const char* name;
    uint32_t color;
    int32_t left, top, right, bottom;
};

void PrintTo(const ElementCase& c, std::ostream* os) {
    *os << c.label;
}

class PositionsElementTest : public ::testing::TestWithParam<ElementCase> {};

// A freshly read key has an empty tip and none of the checked, hovered or pressed flags set.
TEST_P(PositionsElementTest, ReadsOneKey) {
    const ElementCase& c = GetParam();
    const std::string xml = std::string("<positions><key ") + c.attributes + "/></positions>";
    std::vector<CoordButton> buttons;
    ASSERT_TRUE(LoadCoordButtonsFromText(xml, buttons));
    ASSERT_EQ(buttons.size(), 1u);
    const CoordButton& b = buttons[0];
    EXPECT_EQ(b.id, c.id);
    EXPECT_EQ(b.va, c.va);
    EXPECT_EQ(b.name, QString::fromUtf8(c.name));
    EXPECT_EQ(b.color, c.color);
    EXPECT_EQ(b.left, c.left);
    EXPECT_EQ(b.top, c.top);
    EXPECT_EQ(b.right, c.right);
    EXPECT_EQ(b.bottom, c.bottom);
    EXPECT_TRUE(b.tip.isEmpty());
    EXPECT_FALSE(b.checked || b.hovered || b.pressed);
}

// The colour a key gets when its colour attribute is absent or cannot be read.
constexpr uint32_t kWhite = kDefaultCoordButtonColor;

// An absent id or va becomes -1, while an unreadable one becomes 0. Colours skip '#' and blanks,
// accept a 0x prefix and stop at the first non-hex digit, so "12zz" gives 0x12. More than 32 bits
// falls back to the default. A missing rect number is 0, so "1,2,3" gives right 1+3=4 and bottom
// 2+0=2. An unreadable first number zeroes all four values. With a wrong separator only the first
// number is read.
INSTANTIATE_TEST_SUITE_P(
    Attributes, PositionsElementTest,
    ::testing::Values(
        ElementCase{"example", R"(id="65" va="7" name="A" color="#FF8000" rect="40, 120, 30, 30")",
                    65, 7, "A", 0xFF8000, 40, 120, 70, 150},
        ElementCase{"blanks", R"(id="1" color="# ff 00 00" rect="10,20 , 30,40")", 1, -1, "",
                    0xFF0000, 10, 20, 40, 60},
        ElementCase{"all_absent", "", -1, -1, "", kWhite, 0, 0, 0, 0},
        ElementCase{"id_not_a_number", R"(id="abc" va="")", 0, 0, "", kWhite, 0, 0, 0, 0},
        ElementCase{"id_hex", R"(id="0x10D" va="-3")", 0x10D, -3, "", kWhite, 0, 0, 0, 0},
        ElementCase{"color_empty", R"(color="")", -1, -1, "", kWhite, 0, 0, 0, 0},
        ElementCase{"color_only_hashes", R"(color=" # # ")", -1, -1, "", kWhite, 0, 0, 0, 0},
        ElementCase{"color_unreadable", R"(color="zz")", -1, -1, "", kWhite, 0, 0, 0, 0},
        ElementCase{"color_hex_prefix", R"(color="0x00ff00")", -1, -1, "", 0x00FF00, 0, 0, 0, 0},
        ElementCase{"color_trailing_junk", R"(color="12zz")", -1, -1, "", 0x12, 0, 0, 0, 0},
        ElementCase{"color_black", R"(color="#000000")", -1, -1, "", 0x000000, 0, 0, 0, 0},
        ElementCase{"color_with_alpha", R"(color="#80FF0000")", -1, -1, "", 0x80FF0000, 0, 0, 0, 0},
        ElementCase{"color_too_long", R"(color="1FFFFFFFF")", -1, -1, "", kWhite, 0, 0, 0, 0},
        ElementCase{"rect_three_numbers", R"(rect="1,2,3")", -1, -1, "", kWhite, 1, 2, 4, 2},
        ElementCase{"rect_first_unreadable", R"(rect="a,2,3,4")", -1, -1, "", kWhite, 0, 0, 0, 0},
        ElementCase{"rect_wrong_separator", R"(rect="5;6;7;8")", -1, -1, "", kWhite, 5, 0, 5, 0},
        ElementCase{"rect_negative", R"(rect="-5,-5,10,+10")", -1, -1, "", kWhite, -5, -5, 5, 5},
        ElementCase{"rect_tabs_newlines", "rect=\"\t1,\n2 ,3 ,4 \"", -1, -1, "", kWhite, 1, 2, 4,
                    6},
        ElementCase{"rect_saturates", R"(rect="2147483000,0,99999999999,1")", -1, -1, "", kWhite,
                    2147483000, 0, 2147483647, 1},
        ElementCase{"name_non_ascii", "name=\"\xE2\x80\x98\"", -1, -1, "\xE2\x80\x98", kWhite, 0, 0,
                    0, 0}),
    [](const ::testing::TestParamInfo<ElementCase>& info) { return info.param.label; });

// Each direct child element of positions becomes a key, in document order and whatever its tag.
// Comments, text and nested elements such as the inner id 99 are skipped.
TEST(PositionsFileTest, EveryChildElementInOrderWhateverItsName) {
    std::vector<CoordButton> buttons;
    ASSERT_TRUE(LoadCoordButtonsFromText(R"(<?xml version="1.0"?>
<positions>
  <key id="1"/>
  <!-- a comment is no key -->
  <button id="2"><inner id="99"/></button>
  text between
  <k id="3"/>
</positions>)",
                                         buttons));
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0].id, 1);
    EXPECT_EQ(buttons[1].id, 2);
    EXPECT_EQ(buttons[2].id, 3);
}

// The vector starts with two entries to show that every outcome leaves it empty. An empty
// positions element loads successfully. A different root, a nested positions element, malformed
// XML and empty text all return false.
TEST(PositionsFileTest, DocumentsThatGiveNoKeys) {
    struct Case {
        const char* label;
        const char* xml;
        bool loaded;
    };
    const Case cases[] = {
        {"empty positions", "<positions/>", true},
        {"other root", R"(<keys><key id="1"/></keys>)", false},
        {"positions not at top level", R"(<root><positions><key id="1"/></positions></root>)",
         false},
        {"malformed", R"(<positions><key id="1"></positions>)", false},
        {"empty text", "", false},
    };
    for (const Case& c : cases) {
        std::vector<CoordButton> buttons(2);  // replaced, not appended to
        EXPECT_EQ(LoadCoordButtonsFromText(c.xml, buttons), c.loaded) << c.label;
        EXPECT_TRUE(buttons.empty()) << c.label;
    }
}

// The byte-order mark lets the loader detect UTF-16, so the non-ASCII name comes back intact. A
// missing file or an empty path returns false, and the vector is left empty.
TEST(PositionsFileTest, ReadsFilesInAnyEncodingAndFailsOnMissingOnes) {
    testing::ScratchFolder folder;
    // UTF-16LE with a byte-order mark: the encoding is detected.
    const std::u16string text = u"\uFEFF<positions><key id=\"222\" name=\"\u2018\"/></positions>";
    const std::string bytes(reinterpret_cast<const char*>(text.data()),
                            text.size() * sizeof(char16_t));
    std::vector<CoordButton> buttons;
    ASSERT_TRUE(LoadCoordButtonsFromFile(folder.Write("utf16.xml", bytes), buttons));
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0].id, 222);
    EXPECT_EQ(buttons[0].name, QString(QChar(0x2018)));

    EXPECT_FALSE(
        LoadCoordButtonsFromFile(QString::fromStdString(folder.path() + "/none.xml"), buttons));
    EXPECT_TRUE(buttons.empty());
    EXPECT_FALSE(LoadCoordButtonsFromFile(QString(), buttons));
}

}  // namespace
}  // namespace keylume
