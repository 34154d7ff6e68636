/*
 * Checks the key assignment store. SaveKeyAssignments writes a byte-exact golden text from the
 * records, and LoadKeyAssignments reads such files back, as well as hand-written ones, by element
 * position. A failed load leaves the records and the file as they were. Upsert, Remove and Find
 * edit and search the records by code. A load stores the path even when it fails, so a later save
 * goes to that path.
 */
#include "settings/KeyAssignmentStore.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/settings/TempFolder.h"

namespace keylume {
namespace {

using testing::Golden;
using testing::ReadText;
using testing::TempFolder;
using testing::WriteText;

// The records of golden/record.xml.
std::vector<KeyAssignment> SampleRecords() {
    // The third record puts XML special characters in the name, with an empty fifth field and no
    // actions, so saving must escape them and loading must restore them.
    return {
        {112, 0, 3, "F1", "Greeting", {{72, 0, 25, "H"}, {72, 1, -5, "H"}}},
        {301, 2, 0, "Right Ctrl", "Calculator", {{10001, 0, 0, ""}}},
        {-1, 7, -2, "<odd & \"quoted\">", "", {}},
    };
}

TEST(KeyAssignmentStoreTest, SavesTheExactTextAndReadsItBack) {
    TempFolder folder;
    KeyAssignmentStore store;
    store.filePath = folder.File("record.xml");
    store.records = SampleRecords();
    EXPECT_TRUE(SaveKeyAssignments(store));
    EXPECT_EQ(ReadText(store.filePath), Golden("record.xml"));

    KeyAssignmentStore loaded;
    EXPECT_TRUE(LoadKeyAssignments(loaded, store.filePath));
    EXPECT_EQ(loaded.filePath, store.filePath);
    EXPECT_EQ(loaded.records, SampleRecords());
}

// Clearing and saving gives the declaration-only golden file. Loading that file into a store that
// holds records leaves none, so a load replaces the records rather than adding to them.
TEST(KeyAssignmentStoreTest, EmptyStoreIsTheDeclarationAlone) {
    TempFolder folder;
    KeyAssignmentStore store;
    store.filePath = folder.File("record.xml");
    store.records = SampleRecords();
    EXPECT_TRUE(SaveKeyAssignments(store));

    ClearKeyAssignments(store);
    EXPECT_TRUE(SaveKeyAssignments(store));
    EXPECT_EQ(ReadText(store.filePath), Golden("record-empty.xml"));

    KeyAssignmentStore loaded;
    loaded.records = SampleRecords();
    EXPECT_TRUE(LoadKeyAssignments(loaded, store.filePath));
    EXPECT_TRUE(loaded.records.empty());
}

// Element names are not checked: key, action and item are read as a record and its actions.
// Missing attributes read 0 and an extra attribute is ignored. " 66abc" reads 66, a delay of
// 4294967295 reads -1, and a repeat beyond the 32-bit range reads -1.
TEST(KeyAssignmentStoreTest, ReadsHandWrittenFilesByPosition) {
    TempFolder folder;
    const std::string path = folder.File("record.xml");
    WriteText(path,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!-- a comment is no record -->\n"
              "<key code=\"65\" type=\"1\" name=\"A\" extra=\"x\">\n"
              "  <action code=\"66\"/>\n"
              "  <item state=\"1\" delay=\"4294967295\" name=\"n\"/>\n"
              "</key>\n"
              "<record code=\" 66abc\" type=\"-1\" repeat=\"99999999999\"/>\n"
              "<record code=\"65\" type=\"0\"/>\n");
    KeyAssignmentStore store;
    EXPECT_TRUE(LoadKeyAssignments(store, path));
    const std::vector<KeyAssignment> expected = {
        {65, 1, 0, "A", "", {{66, 0, 0, ""}, {0, 1, -1, "n"}}},
        {66, -1, -1, "", "", {}},
        // A later duplicate stays, and has no effect on lookups.
        {65, 0, 0, "", "", {}},
    };
    EXPECT_EQ(store.records, expected);
    // FindKeyAssignment returns the first record with the code, so the type is 1 from the first
    // code-65 record and not 0 from the later one.
    ASSERT_NE(FindKeyAssignment(store, 65), nullptr);
    EXPECT_EQ(FindKeyAssignment(store, 65)->type, 1);
}

TEST(KeyAssignmentStoreTest, UnreadableFileKeepsTheRecordsAndWritesNothing) {
    // A null text means no file at all; the other text is an element that is never closed.
    for (const char* text : {static_cast<const char*>(nullptr), "<record code=\"1\">"}) {
        SCOPED_TRACE(text ? text : "no file");
        TempFolder folder;
        const std::string path = folder.File("record.xml");
        if (text) WriteText(path, text);
        KeyAssignmentStore store;
        store.records = SampleRecords();
        // The failed load still stores the path but keeps the records, and the file on disk is not
        // rewritten.
        EXPECT_FALSE(LoadKeyAssignments(store, path));
        EXPECT_EQ(store.filePath, path);
        EXPECT_EQ(store.records, SampleRecords());
        EXPECT_EQ(ReadText(path), text ? text : "");
    }
}

// Upsert overwrites the record with the same code in place (index 1 for code 301) and appends an
// unknown code at the end. Remove takes the first match and returns false when no match is left.
TEST(KeyAssignmentStoreTest, UpsertReplacesInPlaceAndRemoveTakesTheFirst) {
    KeyAssignmentStore store;
    store.records = SampleRecords();
    const KeyAssignment replacement{301, 1, 0, "Right Ctrl", "B", {{66, 0, 0, ""}}};
    UpsertKeyAssignment(store, replacement);
    ASSERT_EQ(store.records.size(), 3u);
    EXPECT_EQ(store.records[1], replacement);

    const KeyAssignment added{20, 3, 0, "Caps", "Copy", {}};
    UpsertKeyAssignment(store, added);
    ASSERT_EQ(store.records.size(), 4u);
    EXPECT_EQ(store.records[3], added);

    EXPECT_TRUE(RemoveKeyAssignment(store, 112));
    EXPECT_FALSE(RemoveKeyAssignment(store, 112));
    EXPECT_EQ(FindKeyAssignment(store, 112), nullptr);
    EXPECT_EQ(store.records.front().code, 301);

    // The const overload returns a pointer into the same vector, here to the record appended last.
    const KeyAssignmentStore& constStore = store;
    EXPECT_EQ(FindKeyAssignment(constStore, 20), &store.records.back());
}

TEST(KeyAssignmentStoreTest, FirstSaveCreatesTheFileAndFailedSaveKeepsTheOld) {
    TempFolder folder;
    KeyAssignmentStore store;
    // The load fails on the missing file but keeps its path, so the first save creates record.xml
    // there.
    EXPECT_FALSE(LoadKeyAssignments(store, folder.File("record.xml")));
    UpsertKeyAssignment(store, SampleRecords()[0]);
    EXPECT_TRUE(SaveKeyAssignments(store));
    const std::string first = ReadText(store.filePath);
    EXPECT_NE(first.find("<record code=\"112\""), std::string::npos);

    const std::string good = store.filePath;
    store.filePath = folder.path();  // a folder: cannot be replaced
    EXPECT_FALSE(SaveKeyAssignments(store));
    EXPECT_EQ(ReadText(good), first);
}

// With an empty fifth field the label is the name alone; otherwise it is the name, " : " and the
// translated fifth field.
TEST(KeyAssignmentStoreTest, LabelAddsTheTranslatedGroup) {
    const auto translate = [](const std::string& text) { return "[" + text + "]"; };
    EXPECT_EQ(KeyAssignmentLabel(KeyAssignment{1, 0, 0, "F1", "Group 0", {}}, translate),
              "F1 : [Group 0]");
    EXPECT_EQ(KeyAssignmentLabel(KeyAssignment{1, 0, 0, "F1", "", {}}, translate), "F1");
}

}  // namespace
}  // namespace keylume
