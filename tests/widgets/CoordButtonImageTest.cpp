/*
 * Tests the CoordButtonImage widget's input, state and configuration: which key a point hits, what
 * reaches the click listener, hover and tooltips, selection types, operations by id, loading
 * positions and pictures, scaling and keyboard focus. The fixture builds the widget on the heap
 * and tracks it with a QPointer. It loads a four-key positions file and attaches a
 * RecordingListener. Helpers then send synthetic Qt events straight to the widget, and each test
 * reads the outcome back through Buttons, GetButton or the recorded listener calls. The resource
 * resolver is static state shared by every widget, so it is reset both before and after each test.
 */
#include "ui/widgets/CoordButtonImage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/widgets/WidgetTestSupport.h"

namespace keylume {
namespace {

// One listener call's arguments. The defaulted equality lets a whole expected call sequence be
// checked with a single EXPECT_EQ, and the stream operator below prints both sides when it fails.
struct ClickCall {
    int32_t id;
    QString name;
    int phase;
    uint32_t keyState;
    int x, y;
    bool operator==(const ClickCall&) const = default;
};

std::ostream& operator<<(std::ostream& os, const ClickCall& c) {
    return os << "{id " << c.id << ", " << c.name.toStdString() << ", phase " << c.phase
              << ", state " << c.keyState << ", " << c.x << "," << c.y << "}";
}

// Records every click and answers with `result`; `onClick` runs inside the
// callback, as a listener's own work (a dialog, a reload, a delete) would.
class RecordingListener : public ICoordButtonClickListener {
  public:
    // Records the call first, then runs onClick, then returns result. The selection cases use the
    // return value: zero lets the widget apply its selection type, and 1 or -1 leaves the checked
    // keys as they were.
    int OnCoordButtonClick(int32_t id, QString name, int phase, uint32_t keyState, int x,
                           int y) override {
        clicks.push_back({id, name, phase, keyState, x, y});
        if (onClick) onClick(phase);
        return result;
    }
    std::vector<ClickCall> clicks;
    int result = 0;
    // Receives the phase so a test can act on the press only or on the release only.
    std::function<void(int phase)> onClick;
};

// Three keys in a row and a fourth that overlaps the third:
//   1 "A" (0,0)-(20,20)   2 "B" (20,0)-(40,20)   3 "C" (40,0)-(60,20)
//   4 "D" (50,0)-(70,20), after C in the file
constexpr char kFixturePositions[] = R"(<positions>
  <key id="1" va="11" name="A" color="#FF0000" rect="0,0,20,20"/>
  <key id="2" va="12" name="B" color="#00FF00" rect="20,0,20,20"/>
  <key id="3" va="13" name="C" color="#0000FF" rect="40,0,20,20"/>
  <key id="4" va="14" name="D" color="#FFFF00" rect="50,0,20,20"/>
</positions>)";

class CoordButtonImageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A QApplication has to exist before any widget is constructed.
        testing::App();
        CoordButtonImage::SetResourceResolver({});
        // Kept on the heap behind a QPointer so a test whose listener deletes the widget can see
        // it as null, instead of being left with a dangling pointer.
        widget_ = new CoordButtonImage;
        widget_->resize(100, 40);
        ASSERT_TRUE(widget_->SetPositionsFile(folder_.Write("positions.xml", kFixturePositions)));
        widget_->SetClickListener(&listener_);
    }
    void TearDown() override {
        // If a listener already deleted the widget, data() is null and deleting a null pointer
        // does nothing.
        delete widget_.data();
        CoordButtonImage::SetResourceResolver({});
    }

    void Mouse(QEvent::Type type, QPoint p, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // A move carries no button. A press has the left button as the cause and also held. A
        // release names the left button but holds none, because the button is already up when Qt
        // reports a release.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        // The local and scene positions are both p, so p is in widget coordinates.
        QMouseEvent event(type, QPointF(p), QPointF(p), button, held, modifiers);
        QApplication::sendEvent(widget_.data(), &event);
    }
    void Press(QPoint p) { Mouse(QEvent::MouseButtonPress, p); }
    void Release(QPoint p) { Mouse(QEvent::MouseButtonRelease, p); }
    void Move(QPoint p) { Mouse(QEvent::MouseMove, p); }
    void Click(QPoint p) {
        Press(p);
        Release(p);
    }

    // Returns a copy. It records a test failure and returns a default CoordButton when no key has
    // this id.
    CoordButton Button(int32_t id) const {
        CoordButton button;
        EXPECT_TRUE(widget_->GetButton(id, &button)) << "no button " << id;
        return button;
    }
    // Takes a pointer to any bool member of CoordButton, such as checked or hovered, and collects
    // the ids of the keys where it is set.
    std::set<int32_t> Flagged(bool CoordButton::*flag) const {
        std::set<int32_t> ids;
        for (const CoordButton& b : widget_->Buttons())
            if (b.*flag) ids.insert(b.id);
        return ids;
    }
    std::set<int32_t> Checked() const { return Flagged(&CoordButton::checked); }

    testing::ScratchFolder folder_;
    RecordingListener listener_;
    QPointer<CoordButtonImage> widget_;
};

// Rectangles include their left and top edges and exclude their right and bottom edges. So (19,19)
// is in A, (20,0) is already in B, and (0,20) is below every key. At (55,10) both C (40..60) and D
// (50..70) contain the point, and the press reports C.
TEST_F(CoordButtonImageTest, PressHitsInsideTheHalfOpenRectangleOnly) {
    struct Case {
        QPoint p;
        int32_t id;  // 0: no key
    };
    const Case cases[] = {
        {{0, 0}, 1},  {{19, 19}, 1}, {{20, 0}, 2},  {{39, 19}, 2}, {{0, 20}, 0}, {{-1, 5}, 0},
        {{70, 5}, 0}, {{69, 19}, 4}, {{45, 10}, 3}, {{55, 10}, 3},  // C and D overlap: the first in
                                                                    // the file wins
    };
    for (const Case& c : cases) {
        listener_.clicks.clear();
        // Every case is followed by a release so that no key stays pressed into the next case.
        Press(c.p);
        if (c.id == 0) {
            EXPECT_TRUE(listener_.clicks.empty()) << c.p.x() << "," << c.p.y();
        } else {
            ASSERT_EQ(listener_.clicks.size(), 1u) << c.p.x() << "," << c.p.y();
            EXPECT_EQ(listener_.clicks[0].id, c.id) << c.p.x() << "," << c.p.y();
        }
        Release(c.p);
    }
}

TEST_F(CoordButtonImageTest, ReportsPressAndReleaseWithNameStateAndPosition) {
    // The press reports the left button plus both modifiers as MouseKeyState bits. The release is
    // sent with no buttons held and no modifiers, so its state is 0. With no picture set, the
    // reported x,y equal the event position.
    Mouse(QEvent::MouseButtonPress, {25, 7}, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_TRUE(Button(2).pressed);
    Mouse(QEvent::MouseButtonRelease, {26, 8});
    EXPECT_FALSE(Button(2).pressed);
    const std::vector<ClickCall> expected = {
        {2, "B", kCoordButtonPress,
         MouseKeyState::kLeftButton | MouseKeyState::kShift | MouseKeyState::kControl, 25, 7},
        {2, "B", kCoordButtonRelease, 0, 26, 8},
    };
    EXPECT_EQ(listener_.clicks, expected);
}

// A release fires only for the key that was pressed, and only when the pointer is over that key. A
// release anywhere else leaves that key's pressed flag set, so A's release can still fire later.
TEST_F(CoordButtonImageTest, ReleaseOnAnotherKeyFiresNothingAndLeavesThePressedKey) {
    Press({5, 5});     // A
    Release({25, 5});  // B: no release for B
    Release({90, 5});  // outside every key
    ASSERT_EQ(listener_.clicks.size(), 1u);
    EXPECT_TRUE(Button(1).pressed);
    EXPECT_FALSE(Button(2).pressed);

    Click({25, 5});   // B on its own fires press and release
    Release({5, 5});  // A is still pressed, so its release fires now
    ASSERT_EQ(listener_.clicks.size(), 4u);
    EXPECT_EQ(listener_.clicks[1].id, 2);
    EXPECT_EQ(listener_.clicks[2].id, 2);
    EXPECT_EQ(listener_.clicks[2].phase, kCoordButtonRelease);
    EXPECT_EQ(listener_.clicks[3].id, 1);
    EXPECT_EQ(listener_.clicks[3].phase, kCoordButtonRelease);
    EXPECT_FALSE(Button(1).pressed);
}

// Only the left button counts: a right press neither calls the listener nor sets pressed.
TEST_F(CoordButtonImageTest, OtherMouseButtonsAreIgnored) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(widget_.data(), &press);
    EXPECT_TRUE(listener_.clicks.empty());
    EXPECT_FALSE(Button(1).pressed);
}

// Every key under the pointer is flagged as hovered. The tooltip comes from the last of those keys
// in file order and is the key's tip if one was set, otherwise its name.
TEST_F(CoordButtonImageTest, HoverHighlightsEveryKeyUnderTheMouseAndTipsTheLast) {
    Move({55, 5});  // C and D
    EXPECT_EQ(Flagged(&CoordButton::hovered), (std::set<int32_t>{3, 4}));
    EXPECT_EQ(widget_->toolTip(), "D");

    widget_->SetButtonTip(4, "D is taken");
    widget_->SetButtonTip(3, "C is taken");
    // The new tips only appear after another move; the earlier move still showed the name.
    Move({56, 5});
    EXPECT_EQ(widget_->toolTip(), "D is taken");

    Move({45, 5});  // C only
    EXPECT_EQ(Flagged(&CoordButton::hovered), (std::set<int32_t>{3}));
    EXPECT_EQ(widget_->toolTip(), "C is taken");

    Move({5, 5});
    EXPECT_EQ(widget_->toolTip(), "A");
    Move({5, 30});  // below the keys
    EXPECT_TRUE(Flagged(&CoordButton::hovered).empty());
    EXPECT_EQ(widget_->toolTip(), "");

    Move({25, 5});
    // Leave clears hover and the tooltip even though the last position was over B.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget_.data(), &leave);
    EXPECT_TRUE(Flagged(&CoordButton::hovered).empty());
    EXPECT_EQ(widget_->toolTip(), "");
}

// type is the raw selection type: 0 none, 1 single, 2 toggle, and 3 is a value the widget does not
// know. before is checked ahead of the click, and after is the expected checked set once the click
// is done.
struct SelectionCase {
    const char* label;
    int type;
    bool withListener;
    int listenerResult;
    std::set<int32_t> before;
    QPoint press;
    std::set<int32_t> after;
};

class SelectionTest : public CoordButtonImageTest,
                      public ::testing::WithParamInterface<SelectionCase> {};

void PrintTo(const SelectionCase& c, std::ostream* os) {
    *os << c.label;
}

TEST_P(SelectionTest, PressAppliesTheSelectionTypeUnlessTheListenerHandledIt) {
    const SelectionCase& c = GetParam();
    widget_->SetSelectionType(c.type);
    // Without a listener no callback happens, but the selection type still applies.
    widget_->SetClickListener(c.withListener ? &listener_ : nullptr);
    listener_.result = c.listenerResult;
    for (int32_t id : c.before) widget_->SetButtonChecked(id, true);
    Click(c.press);
    EXPECT_EQ(Checked(), c.after);
}

const QPoint kOnA{5, 5}, kOnB{25, 5};

// Single clears every other key and checks the pressed one. Toggle flips only the pressed key.
// Types 0 and 3 change nothing. A listener returning 1 or -1 stops the change, while returning 0
// lets it happen.
INSTANTIATE_TEST_SUITE_P(
    Types, SelectionTest,
    ::testing::Values(SelectionCase{"single_moves_the_check", 1, false, 0, {2, 3}, kOnA, {1}},
                      SelectionCase{"single_keeps_a_checked_key", 1, false, 0, {2, 3}, kOnB, {2}},
                      SelectionCase{"toggle_checks", 2, false, 0, {2}, kOnA, {1, 2}},
                      SelectionCase{"toggle_unchecks", 2, false, 0, {2}, kOnB, {}},
                      SelectionCase{"none", 0, false, 0, {2}, kOnA, {2}},
                      SelectionCase{"unknown_type", 3, false, 0, {2}, kOnA, {2}},
                      SelectionCase{"listener_unhandled_single", 1, true, 0, {2}, kOnA, {1}},
                      SelectionCase{"listener_unhandled_toggle", 2, true, 0, {2}, kOnB, {}},
                      SelectionCase{"listener_handled_single", 1, true, 1, {2}, kOnA, {2}},
                      SelectionCase{"listener_handled_toggle", 2, true, -1, {2}, kOnB, {2}}),
    [](const ::testing::TestParamInfo<SelectionCase>& info) { return info.param.label; });

// Starting from all unchecked, SetButtonChecked(2) marks only the second entry, {F,T,F,F}.
// Toggling kAllButtons then inverts every entry, giving {T,F,T,T}.
TEST_F(CoordButtonImageTest, ButtonOperationsTakeTheFirstMatchOrEveryButton) {
    // A second key with id 2 after the others: operations by id reach only the first.
    ASSERT_TRUE(widget_->SetPositionsFile(folder_.Write("dup.xml", R"(<positions>
      <k id="1" rect="0,0,20,20"/><k id="2" name="first" rect="20,0,20,20"/>
      <k id="3" rect="40,0,20,20"/><k id="2" name="second" rect="60,0,20,20"/></positions>)")));
    auto checkedFlags = [&] {
        std::vector<bool> flags;
        for (const CoordButton& b : widget_->Buttons()) flags.push_back(b.checked);
        return flags;
    };

    widget_->SetButtonChecked(2, true);
    EXPECT_EQ(checkedFlags(), (std::vector<bool>{false, true, false, false}));
    widget_->ToggleButtonChecked(CoordButtonImage::kAllButtons);
    EXPECT_EQ(checkedFlags(), (std::vector<bool>{true, false, true, true}));
    widget_->SetButtonChecked(12345, false);  // no such key: nothing changes
    EXPECT_EQ(checkedFlags(), (std::vector<bool>{true, false, true, true}));
    widget_->SetButtonChecked(CoordButtonImage::kAllButtons, false);
    EXPECT_EQ(checkedFlags(), (std::vector<bool>(4, false)));
    widget_->SetButtonChecked(CoordButtonImage::kAllButtons, true);
    EXPECT_EQ(checkedFlags(), (std::vector<bool>(4, true)));
    // From all checked, toggling id 3 clears only the third entry.
    widget_->ToggleButtonChecked(3);
    EXPECT_EQ(checkedFlags(), (std::vector<bool>{true, true, false, true}));

    // A tip set for every key is then replaced for id 2 on its first match only.
    widget_->SetButtonTip(CoordButtonImage::kAllButtons, "all");
    widget_->SetButtonTip(2, "mine");
    std::vector<QString> tips;
    for (const CoordButton& b : widget_->Buttons()) tips.push_back(b.tip);
    EXPECT_EQ(tips, (std::vector<QString>{"all", "mine", "all", "all"}));

    CoordButton out;
    ASSERT_TRUE(widget_->GetButton(2, &out));
    EXPECT_EQ(out.name, "first");
    EXPECT_EQ(out.tip, "mine");
    EXPECT_TRUE(out.checked);
    EXPECT_EQ(out.left, 20);
    EXPECT_EQ(out.right, 40);
    // The out pointer is optional; the return value alone reports whether the id exists.
    EXPECT_TRUE(widget_->GetButton(3));
    // A failed lookup leaves *out as it was, and kAllButtons is not accepted as an id for lookup.
    EXPECT_FALSE(widget_->GetButton(99, &out));
    EXPECT_EQ(out.name, "first");  // untouched on failure
    EXPECT_FALSE(widget_->GetButton(CoordButtonImage::kAllButtons));
}

// right and bottom are left plus width and top plus height: D's rect 50,0,20,20 gives 70 and 20.
// The colour "#FFFF00" is stored as 0xFFFF00.
TEST_F(CoordButtonImageTest, GetButtonCopiesTheFileFields) {
    const CoordButton d = Button(4);
    EXPECT_EQ(d.va, 14);
    EXPECT_EQ(d.name, "D");
    EXPECT_EQ(d.color, 0xFFFF00u);
    EXPECT_EQ(d.left, 50);
    EXPECT_EQ(d.top, 0);
    EXPECT_EQ(d.right, 70);
    EXPECT_EQ(d.bottom, 20);
}

// Each phase gets its own pass. The widget is deleted inside the listener during that phase, and
// the toggle selection type makes the widget run selection work after the callback returns.
TEST_F(CoordButtonImageTest, ListenerMayDeleteTheWidgetDuringAClick) {
    for (int phase : {kCoordButtonPress, kCoordButtonRelease}) {
        SCOPED_TRACE(phase);
        // The press pass leaves widget_ null, so the fixture is rebuilt before the release pass.
        if (!widget_) SetUp();
        widget_->SetSelectionType(CoordButtonImage::kSelectToggle);
        listener_.onClick = [&, phase](int p) {
            if (p == phase) delete widget_.data();
        };
        Press(kOnA);
        // The release is skipped when the press already deleted the widget.
        if (widget_) Release(kOnA);
        EXPECT_TRUE(widget_.isNull());
        listener_.onClick = nullptr;
    }
}

// During the press on key 3, the listener replaces four keys with one. The single-selection work
// after the callback then runs against the new, shorter list.
TEST_F(CoordButtonImageTest, ListenerMayReplaceTheKeysDuringAClick) {
    const QString fewer =
        folder_.Write("one.xml", R"(<positions><k id="9" rect="0,0,5,5"/></positions>)");
    widget_->SetSelectionType(CoordButtonImage::kSelectSingle);
    listener_.onClick = [&](int) { widget_->SetPositionsFile(fewer); };
    Press({45, 5});  // key 3, beyond the one key of the new file
    ASSERT_EQ(widget_->Buttons().size(), 1u);
    EXPECT_FALSE(widget_->Buttons()[0].pressed);
    // (2,2) lies inside key 9, but key 9 was never pressed, so no release is reported.
    Release({2, 2});  // the new key was never pressed: nothing fires
    EXPECT_EQ(listener_.clicks.size(), 1u);
}

// A malformed or missing file returns false and clears the keys. An empty name returns true and
// also clears them. With no keys, a click reaches no listener.
TEST_F(CoordButtonImageTest, PositionsFileProblemsLeaveNoKeys) {
    EXPECT_FALSE(widget_->SetPositionsFile(folder_.Write("bad.xml", "<positions><k>")));
    EXPECT_TRUE(widget_->Buttons().empty());
    ASSERT_TRUE(widget_->SetPositionsFile(folder_.Write("ok.xml", kFixturePositions)));
    EXPECT_FALSE(widget_->SetPositionsFile(QString::fromStdString(folder_.path() + "/missing")));
    EXPECT_TRUE(widget_->Buttons().empty());
    ASSERT_TRUE(widget_->SetPositionsFile(folder_.Write("ok.xml", kFixturePositions)));
    EXPECT_TRUE(widget_->SetPositionsFile(QString()));
    EXPECT_TRUE(widget_->Buttons().empty());
    Click(kOnA);  // no keys, no clicks
    EXPECT_TRUE(listener_.clicks.empty());
}

// Without a resolver, a relative name, or one starting with a backslash, is resolved beside the
// executable, and the backslash becomes a slash. Absolute and empty names come back unchanged.
TEST_F(CoordButtonImageTest, NamesResolveThroughTheResolverOrBesideTheExecutable) {
    const QString appDir = QCoreApplication::applicationDirPath();
    EXPECT_EQ(CoordButtonImage::ResolveResource("uires/positions.xml"),
              appDir + "/uires/positions.xml");
    EXPECT_EQ(CoordButtonImage::ResolveResource("\\positions.xml"), appDir + "/positions.xml");
    EXPECT_EQ(CoordButtonImage::ResolveResource("/abs/positions.xml"), "/abs/positions.xml");
    EXPECT_EQ(CoordButtonImage::ResolveResource(""), "");

    const QString file = folder_.Write("mapped.xml", kFixturePositions);
    // This resolver matches its one name without regard to case. Any other name gets an empty
    // path, so loading fails and the keys are cleared.
    CoordButtonImage::SetResourceResolver([&](const QString& name) {
        return name.compare("xml:keyboard_positions", Qt::CaseInsensitive) == 0 ? file : QString();
    });
    EXPECT_TRUE(widget_->SetPositionsFile("XML:keyboard_positions"));
    EXPECT_EQ(widget_->Buttons().size(), 4u);
    EXPECT_FALSE(widget_->SetPositionsFile("xml:unknown"));
    EXPECT_TRUE(widget_->Buttons().empty());
}

// IsLayoutClass accepts "cbimg" in any case and "window", and rejects "imgbtn". Each property name
// is written in a different case and still reaches its setter: BG sets the background, Chked the
// checked picture and chking the hover picture.
TEST_F(CoordButtonImageTest, LayoutAttributesArriveAsPropertiesInAnyCase) {
    const std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="40"><rect width="100" height="40" fill="#808080"/></svg>)";
    const QString picture = folder_.Write("bg.svg", svg);

    EXPECT_TRUE(CoordButtonImage::IsLayoutClass("cbimg"));
    EXPECT_TRUE(CoordButtonImage::IsLayoutClass("CBImg"));
    EXPECT_TRUE(CoordButtonImage::IsLayoutClass("window"));
    EXPECT_FALSE(CoordButtonImage::IsLayoutClass("imgbtn"));

    widget_->setProperty("BG", picture);
    EXPECT_EQ(widget_->Background(), picture);
    widget_->setProperty("Chked", picture);
    EXPECT_EQ(widget_->CheckedPicture(), picture);
    widget_->setProperty("chking", picture);
    EXPECT_EQ(widget_->HoverPicture(), picture);
    // The size hint is the picture's own 100x40.
    EXPECT_EQ(widget_->sizeHint(), QSize(100, 40));

    // A picture that does not load keeps the old one.
    EXPECT_FALSE(widget_->SetBackground(folder_.Write("broken.svg", "<svg")));
    EXPECT_FALSE(widget_->SetBackground(QString::fromStdString(folder_.path() + "/none.png")));
    EXPECT_EQ(widget_->Background(), picture);

    struct TypeCase {
        QVariant value;
        int type;
    };
    // TYPE accepts an int, a decimal string, and hex with a 0x or 0X prefix and surrounding
    // blanks. An unreadable or empty value gives 0.
    const TypeCase types[] = {{1, 1}, {"2", 2}, {"0x2", 2}, {" 0X1 ", 1}, {"two", 0}, {"", 0}};
    for (const TypeCase& t : types) {
        widget_->setProperty("TYPE", t.value);
        EXPECT_EQ(widget_->GetSelectionType(), t.type) << t.value.toString().toStdString();
    }

    // CrdXml loads a positions file; here the two keys use arbitrary element names.
    widget_->setProperty(
        "CrdXml", folder_.Write("two.xml", R"(<positions><a id="7"/><b id="8"/></positions>)"));
    EXPECT_EQ(widget_->Buttons().size(), 2u);
}

TEST_F(CoordButtonImageTest, ScaledPictureKeepsEveryKeysHitArea) {
    // A 100x40 picture in a 300x80 widget: scale 2, centred at x 50..250.
    ASSERT_TRUE(widget_->SetBackground(folder_.Write(
        "bg.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="40"/>)")));
    widget_->resize(300, 80);
    EXPECT_DOUBLE_EQ(widget_->Scale(), 2.0);
    for (const CoordButton& key : widget_->Buttons()) {
        if (key.id == 4) continue;  // D lies under C's overlap
        const QRectF drawn = widget_->KeyRectInWidget(key);
        listener_.clicks.clear();
        // Key A, at 0..20, is drawn at 50+2*0 to 50+2*20 = 50..90. Clicking its centre, 70,
        // reports x 10 to the listener.
        Click(drawn.center().toPoint());
        ASSERT_EQ(listener_.clicks.size(), 2u) << key.id;
        EXPECT_EQ(listener_.clicks[0].id, key.id);
        // Positions reach the listener in the keys' own coordinates.
        EXPECT_EQ(listener_.clicks[0].x, (key.left + key.right) / 2);
    }
    listener_.clicks.clear();
    // x 40 lies in the blank strip left of 50, outside the drawing.
    Click({40, 10});  // left of the drawing
    EXPECT_TRUE(listener_.clicks.empty());
}

TEST_F(CoordButtonImageTest, ArrowKeysMoveTheFocusAndEnterClicks) {
    auto key = [&](Qt::Key k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(widget_.data(), &press);
    };
    // SetFocusedKey takes an index into Buttons(), not an id. The accessible description is the
    // name, or "name: tip" once a tip is set.
    widget_->SetFocusedKey(0);
    EXPECT_EQ(widget_->accessibleDescription(), QStringLiteral("A"));
    key(Qt::Key_Right);
    EXPECT_EQ(widget_->Buttons()[widget_->FocusedKey()].id, 2);
    key(Qt::Key_Right);
    EXPECT_EQ(widget_->Buttons()[widget_->FocusedKey()].id, 3);
    key(Qt::Key_Left);
    EXPECT_EQ(widget_->Buttons()[widget_->FocusedKey()].id, 2);
    // Right and Left move along the row. Down keeps the focus because no key lies below, and End
    // jumps to the last key.
    key(Qt::Key_Down);  // nothing below: stays
    EXPECT_EQ(widget_->Buttons()[widget_->FocusedKey()].id, 2);
    key(Qt::Key_End);
    EXPECT_EQ(widget_->Buttons()[widget_->FocusedKey()].id, 4);
    widget_->SetButtonTip(4, QStringLiteral("Macro 1"));
    widget_->SetFocusedKey(0);
    // The description is checked after focus lands on D again, once its tip is set.
    widget_->SetFocusedKey(3);
    EXPECT_EQ(widget_->accessibleDescription(), QStringLiteral("D: Macro 1"));

    listener_.clicks.clear();
    // Return fires a press and then a release on the focused key, leaving it not pressed.
    key(Qt::Key_Return);
    ASSERT_EQ(listener_.clicks.size(), 2u);
    EXPECT_EQ(listener_.clicks[0].phase, kCoordButtonPress);
    EXPECT_EQ(listener_.clicks[1].phase, kCoordButtonRelease);
    EXPECT_EQ(listener_.clicks[1].id, 4);
    EXPECT_FALSE(Button(4).pressed);
}

}  // namespace
}  // namespace keylume
