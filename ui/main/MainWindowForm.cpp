#include "ui/main/MainWindowForm.h"

#include <QBoxLayout>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QWindow>

#include "app/WidgetLookup.h"
#include "ui/form/AccessTexts.h"
#include "ui/form/ProgramLook.h"
#include "ui/form/WindowAccess.h"
#include "ui/form/WindowGeometry.h"
#include "ui/main/ControlsReflow.h"
#include "ui/main/MainDlg.h"
#include "ui/widgets/CoordButtonImage.h"
#include "ui/widgets/FramelessResize.h"

namespace keylume {

namespace {

// Asks for its content's own size: a plain scroll area would offer a small
// window as the first size.
class ContentScrollArea : public QScrollArea {
  public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override {
        return widget() ? widget()->sizeHint().expandedTo(widget()->minimumSizeHint())
                        : QScrollArea::sizeHint();
    }
};

// On a screen too small for the whole window (1920x1080 at 200 % is 960x540
// logical pixels) the content scrolls instead of running off the screen. On
// larger screens the window is never smaller than its content, and no scroll
// bar shows.
void PutIntoScrollArea(CMainDlg& window, QWidget* root) {
    auto* outer = qobject_cast<QBoxLayout*>(window.layout());
    const int index = outer ? outer->indexOf(root) : -1;
    if (index < 0) return;
    auto* scroll = new ContentScrollArea(&window);
    scroll->setObjectName(QStringLiteral("scroll_content"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);  // Tab goes to the controls, which it scrolls into view
    outer->removeWidget(root);
    scroll->setWidget(root);
    outer->insertWidget(index, scroll);
}

// Keeps the window's minimum size at its content's, cut to the work area of
// its screen: on a smaller screen the content scrolls.
class MinimumFollower : public QObject {
  public:
    explicit MinimumFollower(CMainDlg& window)
        : QObject(&window), window_(window), content_(window.minimumSize()) {
        window.installEventFilter(this);
        Apply();
    }
    void SetContentMinimum(QSize minimum) {
        content_ = minimum;
        Apply();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Show && !watching_ &&
            window_.windowHandle()) {
            watching_ = true;
            connect(window_.windowHandle(), &QWindow::screenChanged, this, [this] { Apply(); });
            Apply();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    void Apply() {
        QSize least = content_;
        QScreen* screen = window_.screen();
        const QRect available = screen ? screen->availableGeometry() : QRect();
        if (!available.isEmpty()) least = least.boundedTo(available.size());
        window_.setMinimumSize(least);
        // Come to a smaller screen, a shown window is cut to it.
        if (window_.isVisible() && !window_.isMaximized() && !window_.isFullScreen() &&
            !available.isEmpty() && !available.contains(window_.geometry()))
            window_.setGeometry(FitToScreen(window_.geometry(), least, available));
    }

    CMainDlg& window_;
    QSize content_;
    bool watching_ = false;
};

}  // namespace

void SetUpMainWindowForm(CMainDlg& window, QWidget* root) {
    if (!root) return;
    PutIntoScrollArea(window, root);
    new FramelessResize(&window);
    AddFocusMarks(root);
    new WindowAccess(&window, root, access_text::kMainWindow);
    auto* minimum = new MinimumFollower(window);
    if (auto* picture = FindWidgetByName<CoordButtonImage>(root, QStringLiteral("img_keyboard"))) {
        auto* reflow = new ControlsReflow(root, picture);
        QObject::connect(reflow, &ControlsReflow::belowMinimumChanged, minimum,
                         [minimum](QSize least) { minimum->SetContentMinimum(least); });
    }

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
