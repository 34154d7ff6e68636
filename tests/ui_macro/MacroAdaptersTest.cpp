/*
 * Tests the two Qt models over a MacroLibrary. KeyAndDelayAdapter shows one group's actions in
 * four columns and edits them. MacroGroupAdapter lists the groups, renames, adds and deletes them,
 * and passes clicks to a listener. The fixture gives group "a" three actions, leaves group "b"
 * empty, and points the library at a file in a scratch folder; whether that file exists shows
 * which edits save.
 */
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTreeView>

#include "tests/ui_macro/MacroTestSupport.h"
#include "ui/macro/KeyAndDelayAdapter.h"
#include "ui/macro/MacroGroupAdapter.h"

namespace keylume::testing {
namespace {

class Adapters : public ::testing::Test {
  protected:
    Adapters() {
        App();
        library.filePath = folder.File("macro.xml");
        library.groups = {Group("a", {{0x41, 0, 10, "A"}, {0x41, 1, 20, "A"}, {0x42, 2, 0, "B"}}),
                          Group("b")};
    }
    ScratchFolder folder;
    MacroLibrary library;
};

TEST_F(Adapters, ActionListWithoutAGroupChangesNothing) {
    // Until ShowGroup names a real group, there are no rows and every edit does nothing.
    KeyAndDelayAdapter adapter(library);
    EXPECT_EQ(adapter.rowCount(), 0);
    EXPECT_FALSE(adapter.MoveUp(1));
    EXPECT_FALSE(adapter.MoveDown(0));
    adapter.Delete(0);
    adapter.Clear();
    adapter.Append(0x41, "A", 0, 0);
    EXPECT_EQ(adapter.ActionAt(0), nullptr);
    EXPECT_EQ(library.groups[0].actions.size(), 3u);
    EXPECT_TRUE(library.groups[1].actions.empty());
    // A group index that names no group leaves no group shown.
    adapter.ShowGroup(7);  // names no group
    EXPECT_EQ(adapter.CurrentGroup(), nullptr);
}

TEST_F(Adapters, ActionRowsShowCodeNameStateDelay) {
    // An extra action with a negative code and state -1 shows how odd values are displayed.
    library.groups[0].actions.push_back({-5, -1, 30, "odd"});
    KeyAndDelayAdapter adapter(library);
    adapter.ShowGroup(0);
    ASSERT_EQ(adapter.rowCount(), 4);
    ASSERT_EQ(adapter.columnCount(), 4);
    auto cell = [&](int row, int column) {
        return adapter.data(adapter.index(row, column), Qt::DisplayRole).toString();
    };
    EXPECT_EQ(cell(0, 0), "65");
    EXPECT_EQ(cell(0, 1), "A");
    // State 0 shows as "key down" and 1 as "key up"; any other value, such as 2 or -1, shows as
    // "replace".
    EXPECT_EQ(cell(0, 2), "key down");
    EXPECT_EQ(cell(1, 2), "key up");
    EXPECT_EQ(cell(2, 2), "replace");
    EXPECT_EQ(cell(3, 0), "-5");
    EXPECT_EQ(cell(3, 2), "replace");
    EXPECT_EQ(cell(3, 3), "30");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(KeyAndDelayAdapter::ColumnName(i), QString("col%1").arg(i + 1));
    // Only the delay column can be edited.
    EXPECT_TRUE(adapter.flags(adapter.index(0, 3)) & Qt::ItemIsEditable);
    EXPECT_FALSE(adapter.flags(adapter.index(0, 1)) & Qt::ItemIsEditable);
}

TEST_F(Adapters, DelayTextRule) {
    KeyAndDelayAdapter adapter(library);
    adapter.ShowGroup(0);
    struct Case {
        const char* text;
        int32_t delay;                 // the action's delay afterwards
        std::optional<QString> reset;  // the text the box is reset to
    };
    // Cases run in order on action 0, so each starts from the delay the last one left. Text with
    // leading digits sets the delay, for example " 12ms" gives 12. Text with no digits keeps the
    // delay and returns it as the text to reset the box to. Overflow clamps to INT32_MAX.
    const Case cases[] = {
        {"250", 250, std::nullopt},
        {"x", 250, "250"},
        {"-3", -3, std::nullopt},
        {" 12ms", 12, std::nullopt},
        {"", 12, "12"},
        {"+", 12, "12"},
        {"99999999999", 2147483647, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(adapter.OnDelayTextChanged(0, c.text), c.reset) << c.text;
        EXPECT_EQ(library.groups[0].actions[0].delay, c.delay) << c.text;
    }
    // A row that names no action is ignored.
    EXPECT_EQ(adapter.OnDelayTextChanged(9, "5"), std::nullopt);
    EXPECT_FALSE(FileExists(library.filePath));  // delay edits are not saved
}

TEST_F(Adapters, DelayEditorInTheList) {
    KeyAndDelayAdapter adapter(library);
    QTreeView view;
    adapter.AttachTo(&view);
    adapter.ShowGroup(0);
    view.show();
    // Row 1's delay starts at 20 in the fixture.
    const QModelIndex cell = adapter.index(1, KeyAndDelayAdapter::DelayColumn);
    view.edit(cell);
    auto* editor = view.findChild<QLineEdit*>("key_delay");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "20");
    // The editor writes each change through at once; the invalid "abc" is turned back to the last
    // good text, "45".
    editor->setText("45");
    EXPECT_EQ(library.groups[0].actions[1].delay, 45);
    editor->setText("abc");
    EXPECT_EQ(editor->text(), "45");
    EXPECT_EQ(library.groups[0].actions[1].delay, 45);
}

TEST_F(Adapters, HeaderSortMarksDoNotMoveRows) {
    KeyAndDelayAdapter adapter(library);
    adapter.ShowGroup(0);
    const auto before = library.groups[0].actions;
    using M = KeyAndDelayAdapter;
    // Clicking column 1 marks it up, a second click flips it to down, and clicking another column
    // moves the single mark there, starting up; the rows themselves never move.
    EXPECT_TRUE(adapter.SortRequest(1));
    EXPECT_EQ(adapter.SortMarks(),
              (std::array<M::SortMark, 4>{M::NoMark, M::MarkUp, M::NoMark, M::NoMark}));
    adapter.SortRequest(1);
    EXPECT_EQ(adapter.SortMarks(),
              (std::array<M::SortMark, 4>{M::NoMark, M::MarkDown, M::NoMark, M::NoMark}));
    adapter.SortRequest(3);
    EXPECT_EQ(adapter.SortMarks(),
              (std::array<M::SortMark, 4>{M::NoMark, M::NoMark, M::NoMark, M::MarkUp}));
    EXPECT_EQ(library.groups[0].actions, before);
}

TEST_F(Adapters, ActionEditsWorkOnTheShownGroup) {
    KeyAndDelayAdapter adapter(library);
    adapter.ShowGroup(0);
    // Moves past either end are refused. MoveDown(0) swaps the first two actions, so row 1 now
    // holds the former row 0 with state 0.
    EXPECT_FALSE(adapter.MoveUp(0));
    EXPECT_FALSE(adapter.MoveDown(2));
    EXPECT_TRUE(adapter.MoveDown(0));
    EXPECT_EQ(library.groups[0].actions[1].state, 0);
    // An action with code 0 is dropped, so the row count stays at 3.
    adapter.Append(0, "none", 0, 0);  // code 0 is no key
    EXPECT_EQ(adapter.rowCount(), 3);
    adapter.Append(0x43, "C", 1, 4);
    ASSERT_EQ(adapter.rowCount(), 4);
    EXPECT_EQ(*adapter.ActionAt(3), (KeyAction{0x43, 1, 4, "C"}));
    adapter.Delete(0);
    EXPECT_EQ(adapter.rowCount(), 3);
    adapter.Clear();
    EXPECT_EQ(adapter.rowCount(), 0);
    // None of these action edits write the library file.
    EXPECT_FALSE(FileExists(library.filePath));
}

struct ClickRecorder : IOnMacroGroupClickedListener {
    void OnMacroGroupClicked(int32_t index, const QString& name) override {
        calls.push_back({index, name});
    }
    std::vector<std::pair<int32_t, QString>> calls;
};

TEST_F(Adapters, GroupRenameSavesOnlyARealChange) {
    MacroGroupAdapter adapter(library);
    EXPECT_EQ(adapter.rowCount(), 2);
    // Renaming to the same name or with an out-of-range row returns false and writes nothing; only
    // the real change saves the file.
    EXPECT_FALSE(adapter.Rename(0, "a"));
    EXPECT_FALSE(FileExists(library.filePath));
    EXPECT_FALSE(adapter.Rename(5, "x"));
    EXPECT_TRUE(adapter.Rename(0, "Copy"));
    EXPECT_NE(ReadText(library.filePath).find("name=\"Copy\""), std::string::npos);

    // Typing in the row's name box renames at each change.
    QListView view;
    adapter.AttachTo(&view);
    view.show();
    view.edit(adapter.index(1));
    auto* editor = view.findChild<QLineEdit*>("group_name");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "b");
    // Each change in the editor renames the group and saves the file.
    editor->setText("Paste");
    EXPECT_EQ(library.groups[1].name, "Paste");
    EXPECT_NE(ReadText(library.filePath).find("name=\"Paste\""), std::string::npos);
}

TEST_F(Adapters, GroupClicksReachTheListener) {
    MacroGroupAdapter adapter(library);
    ClickRecorder listener;
    // The clicked index is kept even when there is no listener to tell.
    adapter.OnRowClicked(1);  // no listener yet
    EXPECT_EQ(adapter.ClickedIndex(), 1);
    adapter.SetGroupListener(&listener);
    adapter.OnRowClicked(1);
    library.group = 0;
    // -1 is passed on as the index, with the name of library.group, here "a".
    adapter.OnRowClicked(-1);  // the stored group stands in
    // An index that names no group is not passed on, but it is still kept as the clicked index.
    adapter.OnRowClicked(4);   // names nothing
    ASSERT_EQ(listener.calls.size(), 2u);
    EXPECT_EQ(listener.calls[0], std::make_pair(1, QString("b")));
    EXPECT_EQ(listener.calls[1], std::make_pair(-1, QString("a")));
    EXPECT_EQ(adapter.ClickedIndex(), 4);

    // A click in an attached list arrives once, also after attaching again.
    QListView view;
    adapter.AttachTo(&view);
    // Attaching the same view twice must not connect it twice, so the click reaches the listener
    // once.
    adapter.AttachTo(&view);
    emit view.clicked(adapter.index(0));
    EXPECT_EQ(listener.calls.size(), 3u);
}

TEST_F(Adapters, AddAndDeleteGroupsSave) {
    MacroGroupAdapter adapter(library);
    QSignalSpy resets(&adapter, &QAbstractItemModel::modelReset);
    adapter.AddGroup();
    // With two groups present, the new group is named "Group 2".
    EXPECT_EQ(library.groups.back().name, "Group 2");
    adapter.DeleteGroup(9);  // names nothing: refreshed all the same
    EXPECT_EQ(library.groups.size(), 3u);
    adapter.DeleteGroup(0);
    EXPECT_EQ(library.groups.size(), 2u);
    // Each of the three calls resets the model, including the delete that names nothing; the saved
    // file reloads with two groups.
    EXPECT_EQ(resets.count(), 3);
    MacroLibrary reloaded;
    ASSERT_TRUE(LoadMacroLibrary(reloaded, library.filePath));
    EXPECT_EQ(reloaded.groups.size(), 2u);
}

}  // namespace
}  // namespace keylume::testing
