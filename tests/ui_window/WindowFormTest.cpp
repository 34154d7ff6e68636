// The windows on small and large screens at this run's device pixel ratio:
// every control inside the screen above a desktop panel, the keyboard
// picture's keys keeping their hit areas at every size, Tab reaching every
// control with an accessible name in both languages, and the dialog's close
// button, Esc and the shortcuts.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "app/LayoutLoader.h"
#include "app/MessageBox.h"
#include "app/ResourceIndex.h"
#include "app/TranslatorManager.h"
#include "device/SimulatedKeyboard.h"
#include "settings/AppConfig.h"
#include "settings/KeyAssignmentStore.h"
#include "settings/LightingSettings.h"
#include "settings/MacroLibrary.h"
#include "settings/SideLightSettings.h"
#include "tests/support/TempFolder.h"
#include "tests/ui_window/VirtualScreens.h"
#include "ui/form/QtDialogTexts.h"
#include "ui/form/WindowAccess.h"
#include "ui/form/WindowGeometry.h"
#include "ui/macro/MacroRecordDlg.h"
#include "ui/macro/SelectedKeyMap.h"
#include "ui/main/MainDlg.h"
#include "ui/widgets/CoordButtonImage.h"
#include "ui/widgets/ICoordButtonClickListener.h"

namespace keylume {
namespace {

using testing::g_devicePixelRatio;
using testing::kPanelHeight;

// Records the keys the picture reports and tells it the press was handled,
// so no dialog opens.
struct KeyRecorder : ICoordButtonClickListener {
    // Only the release phase is recorded, so one click adds exactly one id;
    // ExpectKeysHitWhereDrawn and the keyboard test rely on that when they check for a size of 1.
    int OnCoordButtonClick(int32_t id, QString, int phase, uint32_t, int, int) override {
        if (phase == kCoordButtonRelease) released.push_back(id);
        return 1;
    }
    // Ids in the order their releases arrive; each test clears this before the click it checks.
    std::vector<int32_t> released;
};

// Matches the names written into the offscreen platform's screen list. Returns nullptr if the
// platform made no such screen, so every caller asserts on the result.
QScreen* ScreenNamed(const char* name) {
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == QLatin1String(name)) return s;
    return nullptr;
}

// The part of a screen above the panel.
QRect WorkArea(QScreen* screen) {
    // Cuts the panel off the bottom edge only. For example, a 1280x720 screen at the origin gives
    // 0,0 1280x672.
    return screen->geometry().adjusted(0, 0, 0, -kPanelHeight);
}

// Gives an empty object name as just the class in brackets, so unnamed controls can still be told
// apart in failure messages.
std::string Describe(const QWidget* w) {
    return w->objectName().toStdString() + " (" + w->metaObject()->className() + ")";
}

// A control is shown whole: inside the screen's work area, and not cut by
// any widget it lies in.
void ExpectShownWhole(QWidget* window, const QRect& area, const std::string& where) {
    // findChildren searches recursively, so controls nested in cards, scroll areas and tabs are
    // checked too. isVisibleTo skips controls hidden inside the window, even if the window itself
    // is not shown.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!IsInteractiveControl(w) || !w->isVisibleTo(window)) continue;
        // The control's rectangle in screen coordinates: its mapped top-left corner plus its own
        // size.
        const QRect global(w->mapToGlobal(QPoint(0, 0)), w->size());
        EXPECT_TRUE(area.contains(global))
            << where << ": " << Describe(w) << " at " << global.x() << "," << global.y() << " "
            << global.width() << "x" << global.height();
        // A control squeezed to a few pixels could still lie inside the area, so each side must
        // also be at least 8 px.
        EXPECT_GE(w->width(), 8) << where << ": " << Describe(w);
        EXPECT_GE(w->height(), 8) << where << ": " << Describe(w);
        // Walks every ancestor up to the window, but not including it. The break reports only the
        // first ancestor that cuts the control, so one control yields at most one such failure.
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
            const QRect inParent(w->mapTo(p, QPoint(0, 0)), w->size());
            if (!p->rect().contains(inParent)) {
                ADD_FAILURE() << where << ": " << Describe(w) << " cut by " << Describe(p);
                break;
            }
        }
    }
}

// A widget with no accessible interface gets an empty name, which the naming check then counts as
// a failure.
QString AccessibleName(QWidget* w) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// Each test rebuilds the application's global state in a fresh temporary folder, so no test sees
// another's files, records or window places.
class WindowFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterProgramWidgetClasses();
        // A fatal failure here stops SetUp, and gtest then skips the test body.
        ASSERT_TRUE(GetResourceIndex().Load(QStringLiteral(KEYLUME_SOURCE_DIR "/uires")));
        // The key picture finds its images through the resource index. TearDown clears the
        // resolver so its lambda is not left behind.
        CoordButtonImage::SetResourceResolver(
            [](const QString& n) { return GetResourceIndex().FilePath(n); });
        translators_ = std::make_unique<TranslatorManager>(GetResourceIndex());
        SetTranslatorManager(translators_.get());
        // Starts every test in English. The naming test treats false as English when it compares
        // names.
        translators_->InstallLanguage(false);

        // The settings files are read from the temporary folder, so every run starts from the same
        // state and writes nothing outside it.
        LoadLightingSettings(GetLightingSettings(), folder_.File("ledeffect.xml"));
        LoadSideLightSettings(GetSideLightSettings(), folder_.File("sidemodel.xml"));
        // These stores are global. They are emptied and pointed at files in the temporary folder
        // before the window reads them.
        GetKeyAssignmentStore().records.clear();
        GetKeyAssignmentStore().filePath = folder_.File("record.xml");
        GetMacroLibrary() = MacroLibrary{};
        GetMacroLibrary().filePath = folder_.File("macro.xml");
        SetWindowStatePath(folder_.File("window.xml"));
        // Clears stored window places so DefaultPlace, not a place left by an earlier test,
        // decides where the window opens.
        GetWindowState() = WindowStateFile{};

        // The config is reset to its defaults, then given the values the simulated keyboard's
        // options are built from.
        AppConfig& config = GetAppConfig();
        config = AppConfig{};
        config.vid = 0x4B4C;
        config.pid = 0x0001;
        config.usbInterface = 1;
        config.subdevice = 2;
        sim_ = std::make_unique<SimulatedKeyboard>(SimulatedKeyboardOptionsFor(config));
        // Every message box the program asks for returns Ok at once, so no modal box can block a
        // test.
        SetMessageBoxHook([](const MessageBoxRequest&) { return QMessageBox::Ok; });

        window_ =
            std::make_unique<CMainDlg>(MainDlgSetup{sim_.get(), nullptr, [] { return true; }});
        // The window must have loaded its layout and must not have been destroyed by OnInitDialog
        // before the tests use it.
        ASSERT_TRUE(window_->IsLayoutLoaded());
        window_->OnInitDialog();
        ASSERT_FALSE(window_->IsWindowDestroyed());
        // Key clicks go to keys_, which reports them as handled.
        window_->SetKeyClickListener(&keys_);
    }

    void TearDown() override {
        // The window is destroyed first, while the translator, hook and resolver it may use are
        // still set. After that the globals are reset.
        window_.reset();
        SetMessageBoxHook({});
        SetTranslatorManager(nullptr);
        translators_.reset();
        CoordButtonImage::SetResourceResolver({});
        SetWindowStatePath({});
    }

    // Shows the main window at `place` and lets the layout settle.
    void ShowAt(QWidget& window, const QRect& place) {
        // The geometry is set before show, so the first layout runs at the wanted size.
        // processEvents plus a short wait lets deferred layout and resize events finish.
        window.setGeometry(place);
        window.show();
        QApplication::processEvents();
        QTest::qWait(20);
    }

    void SelectEffect(int effect) {
        auto* effects = qobject_cast<QComboBox*>(window_->FindChildWidget("cbx_color_effect"));
        ASSERT_TRUE(effects);
        // Effects are chosen by combo index. processEvents lets the window react to the change by
        // showing or hiding controls before they are checked.
        effects->setCurrentIndex(effect);
        QApplication::processEvents();
    }

    // Every key of the picture: drawn with the design's proportions, large
    // enough to hit, inside the picture, and a click on its centre reports it.
    void ExpectKeysHitWhereDrawn(const std::string& where) {
        CoordButtonImage* picture = window_->KeyboardPicture();
        ASSERT_TRUE(picture);
        ASSERT_FALSE(picture->Buttons().empty());
        for (const CoordButton& key : picture->Buttons()) {
            const QRectF drawn = picture->KeyRectInWidget(key);
            // The key's own width-to-height ratio from its design coordinates; max guards against
            // a zero height. For example, a key 60 wide and 40 high gives 1.5, and the drawn rect
            // must match within 1e-6, so the scaling is uniform.
            const double designRatio =
                double(key.right - key.left) / std::max(1, key.bottom - key.top);
            EXPECT_NEAR(drawn.width() / drawn.height(), designRatio, 1e-6) << where;
            // The shorter drawn side must be at least 12 px at every window size.
            EXPECT_GE(std::min(drawn.width(), drawn.height()), 12.0)
                << where << ": key " << key.name.toStdString() << " too small to hit";
            EXPECT_TRUE(QRectF(picture->rect()).contains(drawn)) << where;
            keys_.released.clear();
            // The click lands on the drawn centre, so a hit area shifted from the drawing reports
            // another key or none.
            QTest::mouseClick(picture, Qt::LeftButton, {}, drawn.center().toPoint());
            // ASSERT ends the loop at the first key that reports no click or more than one, before
            // the id is read.
            ASSERT_EQ(keys_.released.size(), 1u) << where << ": key " << key.name.toStdString();
            EXPECT_EQ(keys_.released[0], key.id) << where << ": key " << key.name.toStdString();
        }
    }

    // Holds every file the test writes. It is declared first, so it is destroyed last.
    testing::TempFolder folder_;
    std::unique_ptr<TranslatorManager> translators_;
    std::unique_ptr<SimulatedKeyboard> sim_;
    std::unique_ptr<CMainDlg> window_;
    // Its address is given to the window in SetUp, so it lives as long as the fixture.
    KeyRecorder keys_;
};

// Checks that the screen list and scale factor took effect. Each screen has the run's ratio and
// keeps its logical size whatever the ratio; for example, 1280x720 stays 1280x720 at 1.5 although
// it is 1920x1080 device pixels.
TEST_F(WindowFormTest, TheScreensHaveThisRunsRatio) {
    for (const auto& s : testing::VirtualScreens()) {
        QScreen* screen = ScreenNamed(s.name);
        ASSERT_TRUE(screen) << s.name;
        EXPECT_DOUBLE_EQ(screen->devicePixelRatio(), g_devicePixelRatio);
        EXPECT_EQ(screen->geometry().size(), s.logical);
    }
}

// For each screen, the window is tried at its first place, at its minimum size and over the whole
// work area. Under each listed effect every control must be whole, and the keys must stay
// hittable.
TEST_F(WindowFormTest, MainWindowFitsAndItsPictureScalesOnEveryScreen) {
    for (const auto& s : testing::VirtualScreens()) {
        QScreen* screen = ScreenNamed(s.name);
        ASSERT_TRUE(screen);
        const QRect area = WorkArea(screen);
        const QSize least = window_->minimumSize();
        EXPECT_LE(least.width(), area.width()) << s.name;
        EXPECT_LE(least.height(), area.height()) << s.name;

        // The first place, the smallest size and the whole work area.
        const QRect first = DefaultPlace(window_->sizeHint(), least, area);
        const QRect smallest(area.topLeft(), least);
        // Set in the smallest pass, which comes before the whole pass in the list, so the
        // comparison below sees it.
        double smallestScale = 0;
        for (const auto& [label, place] :
             {std::pair{"first", first}, std::pair{"smallest", smallest},
              std::pair{"whole", area}}) {
            const std::string where = std::string(s.name) + "/" + label;
            ShowAt(*window_, place);
            // frameGeometry includes any window frame, so the frame must not hang past the work
            // area either.
            EXPECT_TRUE(area.contains(window_->frameGeometry())) << where;
            for (int effect : {0, 5, 9, 21}) {
                SelectEffect(effect);
                ExpectShownWhole(window_.get(), area, where + "/effect " + std::to_string(effect));
            }
            ExpectKeysHitWhereDrawn(where);
            const double scale = window_->KeyboardPicture()->Scale();
            if (std::string(label) == "smallest") smallestScale = scale;
            if (std::string(label) == "whole") {
                // Over the whole work area, the picture must be drawn strictly larger than at the
                // minimum size.
                EXPECT_GT(scale, smallestScale) << where;
            }
        }
    }
}

TEST_F(WindowFormTest, LightingControlsGoBesideThePictureInAWideLowWindow) {
    QScreen* screen = ScreenNamed("large");
    ASSERT_TRUE(screen);
    const QRect area = WorkArea(screen);
    QWidget* keyboardCard = window_->FindChildWidget("card_keyboard");
    QWidget* effectCard = window_->FindChildWidget("card_effect");
    QWidget* sideCard = window_->FindChildWidget("card_side");
    ASSERT_TRUE(keyboardCard && effectCard && sideCard);
    // Maps into window coordinates, so cards with different parents can be compared.
    auto at = [&](QWidget* w) { return w->mapTo(window_.get(), QPoint(0, 0)); };

    // Wide and low: a column right of the picture, which is drawn larger than
    // it could be above a row of controls.
    ShowAt(*window_, QRect(area.topLeft(), QSize(area.width(), window_->minimumSize().height())));
    // The column and row arrangements swap at a width threshold; the extra wait lets that relayout
    // settle.
    QTest::qWait(50);
    // x + width - 1 is the keyboard card's last column, so the effect card starts right of it. The
    // side card lies below the effect card, forming a column.
    EXPECT_GT(at(effectCard).x(), at(keyboardCard).x() + keyboardCard->width() - 1);
    EXPECT_GT(at(sideCard).y(), at(effectCard).y());
    ExpectShownWhole(window_.get(), area, "wide and low");
    ExpectKeysHitWhereDrawn("wide and low");
    const double besideScale = window_->KeyboardPicture()->Scale();

    // Narrower: back below the picture, side by side.
    ShowAt(*window_, QRect(area.topLeft(), QSize(1000, window_->minimumSize().height())));
    QTest::qWait(50);
    EXPECT_GT(at(effectCard).y(), at(keyboardCard).y() + keyboardCard->height() - 1);
    EXPECT_EQ(at(sideCard).y(), at(effectCard).y());
    ExpectShownWhole(window_.get(), area, "narrow");
    EXPECT_LT(window_->KeyboardPicture()->Scale(), besideScale);
}

TEST_F(WindowFormTest, FramelessWindowHasResizeEdgesUntilMaximized) {
    const QRect area = WorkArea(QGuiApplication::primaryScreen());
    ShowAt(*window_, DefaultPlace(window_->sizeHint(), window_->minimumSize(), area));
    // Window coordinates; right() and bottom() are the last pixel, so the points sit on the
    // outermost edge.
    const QRect inside = window_->rect();
    struct Edge {
        const char* name;
        QPoint point;  // a point of the window the strip must cover
        Qt::CursorShape cursor;
    } edges[] = {
        {"resize_left", {0, inside.center().y()}, Qt::SizeHorCursor},
        {"resize_right", {inside.right(), inside.center().y()}, Qt::SizeHorCursor},
        {"resize_top", {inside.center().x(), 0}, Qt::SizeVerCursor},
        {"resize_bottom", {inside.center().x(), inside.bottom()}, Qt::SizeVerCursor},
        {"resize_top_left", {0, 0}, Qt::SizeFDiagCursor},
        {"resize_bottom_right", inside.bottomRight(), Qt::SizeFDiagCursor},
        {"resize_top_right", inside.topRight(), Qt::SizeBDiagCursor},
        {"resize_bottom_left", inside.bottomLeft(), Qt::SizeBDiagCursor},
    };
    for (const Edge& e : edges) {
        auto* strip = window_->findChild<QWidget*>(QLatin1String(e.name));
        ASSERT_TRUE(strip) << e.name;
        EXPECT_TRUE(strip->isVisible()) << e.name;
        // childAt returns the topmost child at that point, so another widget over the strip there
        // fails this check.
        EXPECT_EQ(window_->childAt(e.point), strip) << e.name << " is not on top there";
        EXPECT_EQ(strip->cursor().shape(), e.cursor) << e.name;
    }
    // After maximizing, no strip may stay visible; after showNormal the strips come back, checked
    // here on the left one.
    window_->showMaximized();
    QApplication::processEvents();
    for (const Edge& e : edges)
        EXPECT_FALSE(window_->findChild<QWidget*>(QLatin1String(e.name))->isVisible());
    window_->showNormal();
    QApplication::processEvents();
    EXPECT_TRUE(window_->findChild<QWidget*>(QStringLiteral("resize_left"))->isVisible());
}

TEST_F(WindowFormTest, OnATinyScreenTheContentScrollsToEveryControl) {
    QScreen* screen = ScreenNamed(testing::kTinyScreen.name);
    ASSERT_TRUE(screen);
    // The platform knows no panel here: its work area is the whole screen.
    const QRect area = screen->availableGeometry();
    ShowAt(*window_, DefaultPlace(window_->sizeHint(), window_->minimumSize(), area));
    QTest::qWait(50);
    EXPECT_TRUE(area.contains(window_->frameGeometry()))
        << window_->height() << " high on a work area of " << area.height();
    auto* scroll = window_->findChild<QScrollArea*>(QStringLiteral("scroll_content"));
    ASSERT_TRUE(scroll);
    // The content is taller than the tiny screen allows, so the visible scroll bar shows the
    // window scrolls rather than overflowing.
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    for (QWidget* w : window_->findChildren<QWidget*>()) {
        if (!IsInteractiveControl(w) || !w->isVisibleTo(window_.get())) continue;
        // Zero margins scroll just far enough to show the control. Each control must then lie in
        // both the viewport and the screen.
        scroll->ensureWidgetVisible(w, 0, 0);
        QApplication::processEvents();
        const QRect global(w->mapToGlobal(QPoint(0, 0)), w->size());
        const QRect shown(scroll->viewport()->mapToGlobal(QPoint(0, 0)),
                          scroll->viewport()->size());
        EXPECT_TRUE(shown.contains(global) && area.contains(global)) << Describe(w);
    }
    ExpectKeysHitWhereDrawn("tiny");
}

TEST_F(WindowFormTest, DialogFitsOnEveryScreen) {
    SelectedKeyMap keys;
    for (const auto& s : testing::VirtualScreens()) {
        QScreen* screen = ScreenNamed(s.name);
        ASSERT_TRUE(screen);
        const QRect area = WorkArea(screen);
        ShowAt(*window_, DefaultPlace(window_->sizeHint(), window_->minimumSize(), area));
        // The dialog is a child of the main window and lives on the stack, so it is destroyed at
        // the end of each screen's pass.
        MacroRecordDlg dialog(GetMacroLibrary(), window_->KeyboardPicture(), keys, window_.get());
        ASSERT_TRUE(dialog.IsLayoutLoaded());
        // Its minimum must fit before it is shown; each tab is then checked, and the dialog again
        // at its minimum size.
        EXPECT_LE(dialog.minimumSizeHint().width(), area.width());
        EXPECT_LE(dialog.minimumSizeHint().height(), area.height());
        dialog.show();
        QApplication::processEvents();
        const auto tabs = dialog.findChild<QTabWidget*>(QStringLiteral("tab_macro_mode_selection"));
        ASSERT_TRUE(tabs);
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            QApplication::processEvents();
            ExpectShownWhole(&dialog, area,
                             std::string(s.name) + "/dialog tab " + std::to_string(tab));
        }
        // Smallest, then it grows with the window.
        dialog.resize(dialog.minimumSizeHint());
        QApplication::processEvents();
        ExpectShownWhole(&dialog, area, std::string(s.name) + "/dialog smallest");
        dialog.close();
    }
}

// Tab from the first control around the window, collecting what gets focus.
std::set<QWidget*> WalkTabOrder(QWidget* window) {
    // Starts from a Tab press on the activated window. The loop stops when focus comes back to the
    // first control after it was recorded, when nothing has focus, or after 200 presses. The cap
    // ends a cycle that never returns to the start.
    std::set<QWidget*> reached;
    window->activateWindow();
    QApplication::setActiveWindow(window);
    window->setFocus();
    QTest::keyClick(window, Qt::Key_Tab);
    QWidget* start = QApplication::focusWidget();
    for (int i = 0; i < 200 && QApplication::focusWidget(); ++i) {
        QWidget* now = QApplication::focusWidget();
        // insert fails only for a control already reached. Trace: the first pass records the start
        // control, and the next time focus lands on it the walk ends.
        if (!reached.insert(now).second && now == start) break;
        QTest::keyClick(now, Qt::Key_Tab);
    }
    return reached;
}

void ExpectEveryControlReachedAndNamed(QWidget* window, const std::string& where) {
    const std::set<QWidget*> reached = WalkTabOrder(window);
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Disabled controls are skipped because Tab passes them by.
        if (!IsInteractiveControl(w) || !w->isVisibleTo(window) || !w->isEnabled()) continue;
        // A radio button of a group is reached with the arrow keys once Tab is in the group.
        auto* radio = qobject_cast<QAbstractButton*>(w);
        bool inReachedGroup = false;
        // For an auto-exclusive radio button, a reached sibling radio in the same parent counts as
        // reaching it.
        if (radio && radio->autoExclusive() && w->inherits("QRadioButton")) {
            for (QWidget* sibling :
                 w->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                inReachedGroup |= sibling->inherits("QRadioButton") && reached.count(sibling);
        }
        // A spin box's editor is reached with its spin box.
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
            inReachedGroup |= reached.count(spin) > 0;
        EXPECT_TRUE(reached.count(w) || inReachedGroup)
            << where << ": Tab never reaches " << Describe(w);
        // trimmed makes a name of only spaces count as missing.
        EXPECT_FALSE(AccessibleName(w).trimmed().isEmpty())
            << where << ": no name for " << Describe(w);
    }
}

TEST_F(WindowFormTest, TabReachesEveryNamedControlInBothLanguages) {
    ShowAt(*window_, DefaultPlace(window_->sizeHint(), window_->minimumSize(),
                                  WorkArea(QGuiApplication::primaryScreen())));
    SelectedKeyMap keys;
    for (bool chinese : {false, true}) {
        // processEvents lets widgets retranslate before the walk. The language is left as Chinese
        // after the loop, and the next test's SetUp installs English again.
        translators_->InstallLanguage(chinese);
        QApplication::processEvents();
        const std::string language = chinese ? "Chinese" : "English";
        for (int effect : {0, 5, 9, 21}) {
            SelectEffect(effect);
            ExpectEveryControlReachedAndNamed(window_.get(),
                                              language + "/main/effect " + std::to_string(effect));
        }
        MacroRecordDlg dialog(GetMacroLibrary(), window_->KeyboardPicture(), keys, window_.get());
        dialog.show();
        QApplication::processEvents();
        auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("tab_macro_mode_selection"));
        ASSERT_TRUE(tabs);
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            QApplication::processEvents();
            ExpectEveryControlReachedAndNamed(&dialog,
                                              language + "/dialog/tab " + std::to_string(tab));
        }
        // Names set in code follow the language.
        QWidget* close = dialog.FindChildWidget(QStringLiteral("btnClose"));
        ASSERT_TRUE(close);
        // These names are set in code, not in the layout, so the check shows they are reapplied on
        // a language switch.
        EXPECT_EQ(AccessibleName(close),
                  chinese ? QStringLiteral("关闭") : QStringLiteral("Close"));
        EXPECT_EQ(AccessibleName(window_->FindChildWidget("btn_close")),
                  chinese ? QStringLiteral("退出") : QStringLiteral("Quit"));
        dialog.close();
    }
}

TEST_F(WindowFormTest, RhythmEffectShowsNoSpeedSlider) {
    ShowAt(*window_, DefaultPlace(window_->sizeHint(), window_->minimumSize(),
                                  WorkArea(QGuiApplication::primaryScreen())));
    SelectEffect(21);
    // With effect 21 the speed slider must be hidden, while the brightness slider stays shown.
    EXPECT_FALSE(window_->FindChildWidget("bar_general_speed_3")->isVisibleTo(window_.get()));
    EXPECT_TRUE(window_->FindChildWidget("bar_const_brightness_3")->isVisibleTo(window_.get()));
}

TEST_F(WindowFormTest, KeyboardPictureIsUsedWithTheKeyboard) {
    ShowAt(*window_, DefaultPlace(window_->sizeHint(), window_->minimumSize(),
                                  WorkArea(QGuiApplication::primaryScreen())));
    CoordButtonImage* picture = window_->KeyboardPicture();
    ASSERT_TRUE(picture);
    window_->activateWindow();
    QApplication::setActiveWindow(window_.get());
    // Tab focus must put the focus on the first key, and the picture's accessible description must
    // name it.
    picture->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(picture->FocusedKey(), 0);
    const CoordButton& first = picture->Buttons()[0];
    EXPECT_TRUE(picture->accessibleDescription().contains(first.name));

    // Right moves to a key right of the first one, in its row; Left comes back.
    QTest::keyClick(picture, Qt::Key_Right);
    const CoordButton& right = picture->Buttons()[picture->FocusedKey()];
    EXPECT_GT(right.left, first.left);
    // Doubled centres are compared against one key height, so the centres differ by less than half
    // a key. For example, rows 0..40 and 10..50 give sums 40 and 60; 20 < 40.
    EXPECT_LT(std::abs((right.top + right.bottom) - (first.top + first.bottom)),
              first.bottom - first.top);
    QTest::keyClick(picture, Qt::Key_Left);
    EXPECT_EQ(picture->FocusedKey(), 0);
    // Down goes to a key below.
    QTest::keyClick(picture, Qt::Key_Down);
    EXPECT_GT(picture->Buttons()[picture->FocusedKey()].top, first.top);

    // Enter and Space click the focused key.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        keys_.released.clear();
        QTest::keyClick(picture, key);
        ASSERT_EQ(keys_.released.size(), 1u);
        EXPECT_EQ(keys_.released[0], picture->Buttons()[picture->FocusedKey()].id);
    }
}

TEST_F(WindowFormTest, DialogCloseButtonAndEscCancel) {
    SelectedKeyMap keys;
    for (const char* how : {"close button", "Esc"}) {
        // A fresh dialog for each way of closing, so the result of one does not carry into the
        // next.
        MacroRecordDlg dialog(GetMacroLibrary(), window_->KeyboardPicture(), keys, window_.get());
        dialog.show();
        QApplication::processEvents();
        if (std::string(how) == "Esc") {
            QTest::keyClick(&dialog, Qt::Key_Escape);
        } else {
            auto* close =
                qobject_cast<QAbstractButton*>(dialog.FindChildWidget(QStringLiteral("btnClose")));
            ASSERT_TRUE(close);
            close->click();
        }
        // Both the close button and Esc must end with the cancel result and hide the dialog.
        EXPECT_EQ(dialog.result(), MacroRecordDlg::kResultCancel) << how;
        EXPECT_FALSE(dialog.isVisible()) << how;
    }
}

TEST_F(WindowFormTest, QtsOwnDialogTextsFollowTheLanguage) {
    QtDialogTexts texts(*translators_);
    if (!texts.IsAvailable())
        GTEST_SKIP() << "Qt's Chinese translation is not installed (qt6-translations-l10n)";
    // Builds a new box on each call, so its button text is taken in the current language. The &
    // mnemonic marker is removed before comparing.
    auto okText = [] {
        QMessageBox box(QMessageBox::Warning, QString(), QString(), QMessageBox::Ok);
        return box.button(QMessageBox::Ok)->text().remove(QLatin1Char('&'));
    };
    EXPECT_EQ(okText(), QStringLiteral("OK"));
    translators_->InstallLanguage(true);
    QApplication::processEvents();
    EXPECT_EQ(okText(), QStringLiteral("确定"));
    // The texts the window sets in code stay: the firmware label keeps its version.
    auto* version = qobject_cast<QLabel*>(window_->FindChildWidget("version"));
    ASSERT_TRUE(version);
    // The version label must keep its text through a switch to Chinese and back to English.
    EXPECT_TRUE(version->text().contains(QStringLiteral("1.0"))) << version->text().toStdString();
    translators_->InstallLanguage(false);
    QApplication::processEvents();
    EXPECT_EQ(okText(), QStringLiteral("OK"));
    EXPECT_TRUE(version->text().contains(QStringLiteral("1.0"))) << version->text().toStdString();
}

TEST_F(WindowFormTest, F1ListsTheShortcutsAndCtrlQQuits) {
    ShowAt(*window_, DefaultPlace(window_->sizeHint(), window_->minimumSize(),
                                  WorkArea(QGuiApplication::primaryScreen())));
    window_->activateWindow();
    QApplication::setActiveWindow(window_.get());
    // Waits until the window is really active, so F1 and Ctrl+Q reach its shortcuts.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    QTest::keyClick(window_.get(), Qt::Key_F1);
    // findChild only finds the help box if it is a child of the window.
    auto* help = window_->findChild<QMessageBox*>(QStringLiteral("shortcut_help"));
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->text().contains(QStringLiteral("Ctrl+Q")));
    help->close();
    QApplication::processEvents();
    // The window is activated again after the help box closes, so Ctrl+Q is delivered to it.
    window_->activateWindow();
    QApplication::setActiveWindow(window_.get());
    QTest::keyClick(window_.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(window_->IsWindowDestroyed());
}

}  // namespace
}  // namespace keylume
