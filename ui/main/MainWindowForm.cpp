#include "ui/main/MainWindowForm.h"

#include <QShortcut>

#include "app/WidgetLookup.h"
#include "ui/form/AccessTexts.h"
#include "ui/form/ProgramLook.h"
#include "ui/form/WindowAccess.h"
#include "ui/main/ControlsReflow.h"
#include "ui/main/MainDlg.h"
#include "ui/widgets/CoordButtonImage.h"
#include "ui/widgets/FramelessResize.h"

namespace keylume {

void SetUpMainWindowForm(CMainDlg& window, QWidget* root) {
    if (!root) return;
    new FramelessResize(&window);
    AddFocusMarks(root);
    new WindowAccess(&window, root, access_text::kMainWindow);
    if (auto* picture = FindWidgetByName<CoordButtonImage>(root, QStringLiteral("img_keyboard")))
        new ControlsReflow(root, picture);

    // Page 3's speed slider and its label: the effect keeps no speed.
    for (const char* name : {"bar_general_speed_3", "label_field_8"})
        if (QWidget* widget = FindWidgetByName(root, QLatin1String(name))) widget->hide();

    auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), &window);
    QObject::connect(quit, &QShortcut::activated, &window, &CMainDlg::DestroyWindow);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), &window);
    QObject::connect(help, &QShortcut::activated, &window,
                     [&window] { ShowShortcutHelp(&window); });
}

}  // namespace keylume
