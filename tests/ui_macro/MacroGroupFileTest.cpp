/*
 * Tests the macro group file reader and writer. An exported group has an exact text layout and
 * reads back equal. A whole library file imports all its groups. A missing, broken or groupless
 * file is refused with an error and no groups. Imported names that clash with the library's get a
 * numbered suffix, and the result is saved.
 */
#include "tests/ui_macro/MacroTestSupport.h"
#include "ui/macro/MacroGroupFile.h"

namespace keylume::testing {
namespace {

TEST(MacroGroupFile, ExportThenImportKeepsTheActions) {
    ScratchFolder folder;
    const MacroGroup copy =
        Group("Copy", {{17, 0, 5, "CtrlLeft"}, {67, 0, -5, "C"}, {67, 1, 0, "C"}});
    const std::string file = folder.File("copy.xml");
    ASSERT_TRUE(WriteMacroGroupFile(copy, file));
    EXPECT_EQ(ReadText(file),
              "<?xml version=\"1.0\"?>\n<group name=\"Copy\">\n"
              "\t<item code=\"17\" state=\"0\" delay=\"5\" name=\"CtrlLeft\" />\n"
              "\t<item code=\"67\" state=\"0\" delay=\"4294967291\" name=\"C\" />\n"
              "\t<item code=\"67\" state=\"1\" delay=\"0\" name=\"C\" />\n</group>\n");
    const MacroGroupFileContents read = ReadMacroGroupFile(file);
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(read.groups.size(), 1u);
    EXPECT_EQ(read.groups[0], copy);
}

TEST(MacroGroupFile, ImportsEveryGroupOfAWholeLibrary) {
    ScratchFolder folder;
    MacroLibrary source;
    source.filePath = folder.File("macro.xml");
    source.groups = {Group("a", {{0x41, 0, 1, "A"}}), Group("b")};
    ASSERT_TRUE(SaveMacroLibrary(source));
    const MacroGroupFileContents read = ReadMacroGroupFile(source.filePath);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.groups, source.groups);
}

TEST(MacroGroupFile, FilesWithoutGroupsAreRefused) {
    ScratchFolder folder;
    struct Case {
        const char* name;
        const char* text;  // null: no file
    };
    // The cases are a missing file, XML cut off mid-tag, plain text, XML with no group element,
    // and a library whose macro element holds no groups.
    const Case cases[] = {
        {"missing.xml", nullptr},
        {"cut.xml", "<group name=\"a\"><item code=\"1\""},
        {"text.xml", "hello"},
        {"other.xml", "<positions><k id=\"1\"/></positions>"},
        {"empty-library.xml", "<config type=\"0\"/><macro/>"},
    };
    for (const Case& c : cases) {
        const std::string path = c.text ? folder.Write(c.name, c.text) : folder.File(c.name);
        const MacroGroupFileContents read = ReadMacroGroupFile(path);
        EXPECT_FALSE(read.ok) << c.name;
        EXPECT_FALSE(read.error.empty()) << c.name;
        EXPECT_TRUE(read.groups.empty()) << c.name;
    }
}

TEST(MacroGroupFile, ImportedNamesStayUnique) {
    ScratchFolder folder;
    MacroLibrary library;
    library.filePath = folder.File("macro.xml");
    library.groups = {Group("Copy"), Group("Copy (2)"), Group("Paste")};
    // "Copy" already exists along with "Copy (2)", so the two imports take "Copy (3)" and "Copy
    // (4)". "New" is unused and is kept as it is, and the empty name is also kept. The library is
    // saved with all seven groups.
    ImportMacroGroups(library, {Group("Copy"), Group("Copy"), Group("New"), Group("")});
    std::vector<std::string> names;
    for (const MacroGroup& g : library.groups) names.push_back(g.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Copy", "Copy (2)", "Paste", "Copy (3)", "Copy (4)",
                                               "New", ""}));
    MacroLibrary reloaded;
    ASSERT_TRUE(LoadMacroLibrary(reloaded, library.filePath));
    EXPECT_EQ(reloaded.groups.size(), 7u);

    // An empty list saves nothing.
    std::filesystem::remove(library.filePath);
    ImportMacroGroups(library, {});
    EXPECT_FALSE(FileExists(library.filePath));
}

}  // namespace
}  // namespace keylume::testing
