/*
 * Gives the program its one dark look. `ApplyProgramLook` is called once on the application to set
 * the Fusion style, a dark palette for every colour group and a sheet for menus, tooltips,
 * message-box labels and scroll bars. `AddFocusMarks` is called per window and appends the focus
 * rules to that window's own sheet. The palette colours and the sheet colours repeat the same hex
 * values, so a change to one should be mirrored in the other.
 */
#include "ui/form/ProgramLook.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace keylume {

namespace {

// `setColor` without a group sets the Active, Inactive and Disabled groups at once. The Disabled
// overrides at the end must therefore come after the plain roles, or the plain roles would
// overwrite them.
QPalette DarkPalette() {
    const QColor window(0x10, 0x12, 0x17);
    const QColor base(0x14, 0x17, 0x1d);
    const QColor alternate(0x17, 0x1a, 0x21);
    const QColor button(0x22, 0x26, 0x31);
    const QColor text(0xe4, 0xe7, 0xee);
    const QColor bright(0xff, 0xff, 0xff);
    const QColor disabled(0x6c, 0x74, 0x87);
    const QColor highlight(0x2f, 0x5f, 0xd0);
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, alternate);
    // Tooltip background equals the button colour 0x222631, the same value the QToolTip rule in
    // the sheet uses.
    p.setColor(QPalette::ToolTipBase, button);
    p.setColor(QPalette::ToolTipText, QColor(0xee, 0xf0, 0xf5));
    p.setColor(QPalette::PlaceholderText, disabled);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, bright);
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, bright);
    p.setColor(QPalette::Link, QColor(0x4f, 0x8c, 0xff));
    p.setColor(QPalette::LinkVisited, QColor(0x8b, 0x5c, 0xf6));
    p.setColor(QPalette::Light, QColor(0x3a, 0x40, 0x50));
    p.setColor(QPalette::Midlight, QColor(0x2d, 0x32, 0x40));
    p.setColor(QPalette::Mid, QColor(0x24, 0x28, 0x33));
    p.setColor(QPalette::Dark, QColor(0x0b, 0x0d, 0x11));
    p.setColor(QPalette::Shadow, QColor(0x00, 0x00, 0x00));
    // Disabled text of all three text roles turns to the grey also used for placeholders,
    // 0x6c7487.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    // Disabled fields and buttons take the window colour, so they sink into the background rather
    // than standing out as surfaces.
    p.setColor(QPalette::Disabled, QPalette::Base, window);
    p.setColor(QPalette::Disabled, QPalette::Button, window);
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x2a, 0x2f, 0x3b));
    return p;
}

// Surfaces outside the layouts. Menus and tooltips appear as windows of
// their own and take only the application's sheet.
constexpr char kProgramSheet[] = R"(
QMenu { background-color: #1d2029; color: #eef0f5; border: 1px solid #2d3240; padding: 4px; }
QMenu::item { padding: 6px 28px 6px 24px; border-radius: 4px; background: transparent; }
QMenu::item:selected { background-color: #2f5fd0; color: #ffffff; }
QMenu::item:disabled { color: #6c7487; }
QMenu::separator { height: 1px; background: #2d3240; margin: 4px 8px; }
QToolTip { background-color: #222631; color: #eef0f5; border: 1px solid #3a4050; padding: 4px; }
QMessageBox QLabel, QFileDialog QLabel { color: #e4e7ee; background: transparent; }
QScrollBar:vertical { background: #14171d; width: 12px; margin: 0; border: none; }
QScrollBar:horizontal { background: #14171d; height: 12px; margin: 0; border: none; }
QScrollBar::handle { background: #3a4050; border-radius: 4px; margin: 2px; }
QScrollBar::handle:hover { background: #4f8cff; }
QScrollBar::handle:vertical { min-height: 32px; }
QScrollBar::handle:horizontal { min-width: 32px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; background: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
)";

// Appended to each window's sheet: a focus mark on every kind of control.
constexpr char kFocusSheet[] = R"(
QToolButton:focus, QPushButton:focus { border: 2px solid #f5c451; }
QComboBox:focus, QLineEdit:focus { border: 2px solid #f5c451; }
QSlider:focus { border: 1px solid #f5c451; border-radius: 6px; }
QRadioButton:focus, QCheckBox:focus { color: #f5c451; }
QRadioButton::indicator:focus { border-color: #f5c451; }
QListView:focus, QTreeView:focus { border: 2px solid #f5c451; }
QTabBar::tab:focus { color: #f5c451; }
)";

}  // namespace

// If the Fusion style cannot be created, the current style stays and the palette and sheet still
// apply. The palette is set before the sheet, so the sheet's rules are drawn on top of the palette
// colours.
void ApplyProgramLook(QApplication& app) {
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(fusion);
    app.setPalette(DarkPalette());
    // Replaces any application sheet set earlier rather than adding to it.
    app.setStyleSheet(QString::fromLatin1(kProgramSheet));
}

// A null window is ignored, and calling this again on the same window does nothing.
void AddFocusMarks(QWidget* window) {
    if (!window) return;
    const QString marks = QString::fromLatin1(kFocusSheet);
    const QString sheet = window->styleSheet();
    // The check matches the exact focus text. A sheet that already holds the marks, for example
    // from an earlier call, is left as it is.
    if (sheet.contains(marks)) return;
    // Appended last, so the marks follow the window's own rules and win over its earlier rules of
    // equal specificity.
    window->setStyleSheet(sheet + marks);
}

}  // namespace keylume
