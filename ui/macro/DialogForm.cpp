/*
 * Gives the key assignment dialog its window behaviour once its layout has been loaded. A close
 * button is inserted into the header layout beside the restore (or minimise) button, and both that
 * button and a bare Esc go through the dialog's OnCommand as "btnCancel". F1 opens the shortcut
 * help. A size grip, focus marks and accessible names are added. The dialog's size and place are
 * kept under the name "macro" in the window state file.
 */
#include "ui/macro/DialogForm.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QShortcut>
#include <QToolButton>

#include "app/WidgetLookup.h"
#include "ui/form/AccessTexts.h"
#include "ui/form/ProgramLook.h"
#include "ui/form/WindowAccess.h"
#include "ui/form/WindowGeometry.h"
#include "ui/macro/MacroRecordDlg.h"

namespace keylume {

namespace {

// Esc ends the dialog as its Cancel button does (QDialog's own Esc handling
// would end it with a result of its own).
class EscapeAsCancel : public QObject {
  public:
    // Parented to the dialog so the filter is deleted with it; it watches only that one object.
    explicit EscapeAsCancel(MacroRecordDlg& dialog) : QObject(&dialog), dialog_(dialog) {
        dialog.installEventFilter(this);
    }

  protected:
    // Only Esc without modifiers is taken; Shift+Esc and other keys go on to the dialog's normal
    // handling.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &dialog_ && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
            static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
            // Returning true consumes the event, so QDialog never sees the Esc and cannot reject
            // on its own.
            dialog_.OnCommand(QStringLiteral("btnCancel"), 0);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    MacroRecordDlg& dialog_;
};

// The close button goes right of the restore button, in the header's layout.
void AddCloseButton(MacroRecordDlg& dialog, QWidget* content) {
    // A layout that already has a close button, or a second call, adds no duplicate.
    if (FindWidgetByName(content, QStringLiteral("btnClose"))) return;
    QWidget* restore = FindWidgetByName(content, QStringLiteral("btnRestore"));
    QWidget* beside = restore ? restore : FindWidgetByName(content, QStringLiteral("btnMin"));
    // Without a restore or minimise button sitting in a layout, no close button is added.
    if (!beside || !beside->parentWidget()) return;
    QBoxLayout* header = nullptr;
    int at = -1;
    // The layout holding the neighbour is searched among the neighbour's parent's layouts; the
    // first that contains it is used.
    for (QBoxLayout* layout : beside->parentWidget()->findChildren<QBoxLayout*>()) {
        if (const int index = layout->indexOf(beside); index >= 0) {
            header = layout;
            at = index;
            break;
        }
    }
    if (!header) return;
    auto* close = new QToolButton(beside->parentWidget());
    close->setObjectName(QStringLiteral("btnClose"));
    close->setText(QStringLiteral("✕"));
    close->setToolTip(AccessText(access_text::kCloseTip));
    // Inserted just after the neighbour, so it sits to its right.
    header->insertWidget(at + 1, close);
    QObject::connect(close, &QToolButton::clicked, &dialog,
                     [&dialog] { dialog.OnCommand(QStringLiteral("btnCancel"), 0); });
    // Tab moves from the neighbour to the close button, following the visual order.
    QWidget::setTabOrder(beside, close);
}

}  // namespace

void SetUpDialogForm(MacroRecordDlg& dialog, QWidget* content) {
    if (!content) return;
    AddCloseButton(dialog, content);
    // The filter takes the dialog as its parent, so it needs no owner here.
    new EscapeAsCancel(dialog);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), &dialog);
    QObject::connect(help, &QShortcut::activated, &dialog,
                     [&dialog] { ShowShortcutHelp(&dialog); });
    dialog.setSizeGripEnabled(true);
    AddFocusMarks(&dialog);
    new WindowAccess(&dialog, content, access_text::kDialog);
    // The placement is owned by the dialog through its parent pointer; Restore must run before the
    // dialog is first shown.
    auto* placement = new WindowPlacement(&dialog, QStringLiteral("macro"));
    placement->Restore();
}

}  // namespace keylume
