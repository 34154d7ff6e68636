#include "ui/form/WindowAccess.h"

#include <QAbstractSpinBox>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include "app/WidgetLookup.h"
#include "ui/widgets/CoordButtonImage.h"

namespace keylume {

bool IsInteractiveControl(const QWidget* widget) {
    if (!widget) return false;
    // The line edit inside an editable combo box and the item lists of combo
    // boxes belong to their combo box.
    if (qobject_cast<const QComboBox*>(widget->parentWidget())) return false;
    // Scroll bars are for the mouse: the keyboard scrolls by moving the focus.
    if (widget->inherits("QScrollBar")) return false;
    // Column headers belong to their view.
    if (widget->inherits("QHeaderView")) return false;
    if (widget->inherits("QComboBoxPrivateContainer") ||
        widget->window()->inherits("QComboBoxPrivateContainer"))
        return false;
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget) || qobject_cast<const QTabBar*>(widget) ||
           qobject_cast<const CoordButtonImage*>(widget);
}

WindowAccess::WindowAccess(QWidget* window, QWidget* root, std::span<const AccessEntry> entries)
    : QObject(window), window_(window), root_(root), entries_(entries) {
    window->installEventFilter(this);
    Apply();
}

void WindowAccess::Apply() {
    if (!root_) return;
    for (QWidget* widget : root_->findChildren<QWidget*>()) {
        if (!IsInteractiveControl(widget)) continue;
        // Tool buttons of the layouts are click-only; the keyboard reaches them too.
        if (widget->focusPolicy() == Qt::NoFocus) widget->setFocusPolicy(Qt::TabFocus);
    }
    for (const AccessEntry& entry : entries_) {
        QWidget* widget = FindWidgetByName(root_, QString::fromLatin1(entry.widget));
        if (!widget) continue;
        // A line edit turned into a spin box's editor: the spin box takes the focus.
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget->parentWidget());
            spin && qobject_cast<QLineEdit*>(widget)) {
            if (*entry.name) spin->setAccessibleName(AccessText(entry.name));
            if (*entry.description) spin->setAccessibleDescription(AccessText(entry.description));
        }
        if (*entry.name) widget->setAccessibleName(AccessText(entry.name));
        // A tab widget is reached through its tab bar, which speaks for it.
        if (auto* tabs = qobject_cast<QTabWidget*>(widget); tabs && *entry.name) {
            tabs->tabBar()->setAccessibleName(AccessText(entry.name));
            if (*entry.description)
                tabs->tabBar()->setAccessibleDescription(AccessText(entry.description));
        }
        // The keyboard picture describes its focused key itself.
        if (*entry.description && !qobject_cast<CoordButtonImage*>(widget))
            widget->setAccessibleDescription(AccessText(entry.description));
        // A tooltip helps the mouse user of a symbol button just as well.
        // (only where the layout gives none; set here, it follows the language).
        const bool ownTip = widget->property("accessTip").toBool();
        if (*entry.name && (widget->toolTip().isEmpty() || ownTip) &&
            qobject_cast<QAbstractButton*>(widget)) {
            widget->setToolTip(AccessText(entry.name));
            widget->setProperty("accessTip", true);
        }
    }
}

bool WindowAccess::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::LanguageChange) {
        // After the layout's own texts, which translate on the same event.
        QMetaObject::invokeMethod(this, &WindowAccess::Apply, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

QWidget* ShowShortcutHelp(QWidget* owner) {
    auto* box = new QMessageBox(QMessageBox::Information, AccessText(access_text::kShortcutsTitle),
                                AccessText(access_text::kShortcutsText), QMessageBox::Ok, owner);
    box->setObjectName(QStringLiteral("shortcut_help"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return box;
}

}  // namespace keylume
