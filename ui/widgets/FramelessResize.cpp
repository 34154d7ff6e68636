/*
 * Gives a frameless window eight transparent child grips: four edge strips and four corner
 * squares. Each grip shows a resize cursor and starts a system resize on a left-button press. The
 * constructor creates the grips in kGrips order, which must match the order of rectangles in
 * Place, and installs itself as the window's event filter. Place sizes the grips, raises them and
 * hides them while the window is maximised or full screen; it runs again on resize, show, state
 * change and added children.
 */
#include "ui/widgets/FramelessResize.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace keylume {

namespace {

// One grip's edges for startSystemResize, its cursor and its object name.
struct GripKind {
    Qt::Edges edges;
    Qt::CursorShape cursor;
    const char* name;
};

constexpr GripKind kGrips[] = {
    {Qt::LeftEdge, Qt::SizeHorCursor, "resize_left"},
    {Qt::TopEdge, Qt::SizeVerCursor, "resize_top"},
    {Qt::RightEdge, Qt::SizeHorCursor, "resize_right"},
    {Qt::BottomEdge, Qt::SizeVerCursor, "resize_bottom"},
    {Qt::TopEdge | Qt::LeftEdge, Qt::SizeFDiagCursor, "resize_top_left"},
    {Qt::TopEdge | Qt::RightEdge, Qt::SizeBDiagCursor, "resize_top_right"},
    {Qt::BottomEdge | Qt::LeftEdge, Qt::SizeBDiagCursor, "resize_bottom_left"},
    {Qt::BottomEdge | Qt::RightEdge, Qt::SizeFDiagCursor, "resize_bottom_right"},
};

// One strip: transparent, takes the left button and starts the system resize.
class ResizeGrip : public QWidget {
  public:
    ResizeGrip(QWidget* window, Qt::Edges edges, Qt::CursorShape cursor)
        : QWidget(window), edges_(edges) {
        setCursor(cursor);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TranslucentBackground);
        setFocusPolicy(Qt::NoFocus);
    }

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        QWindow* handle = window()->windowHandle();
        // Until the window has a native handle, the press goes to default handling.
        if (event->button() == Qt::LeftButton && handle) {
            handle->startSystemResize(edges_);
            event->accept();
            return;
        }
        QWidget::mousePressEvent(event);
    }
    // Painting nothing keeps the grip invisible while it still receives mouse events.
    void paintEvent(QPaintEvent*) override {}

  private:
    Qt::Edges edges_;
};

}  // namespace

// The window is the QObject parent, so this object is deleted with it. The grips are held as
// QPointer so that Place skips any grip already deleted.
FramelessResize::FramelessResize(QWidget* window) : QObject(window), window_(window) {
    for (size_t i = 0; i < grips_.size(); ++i) {
        auto* grip = new ResizeGrip(window, kGrips[i].edges, kGrips[i].cursor);
        grip->setObjectName(QLatin1String(kGrips[i].name));
        grips_[i] = grip;
    }
    window->installEventFilter(this);
    Place();
}

bool FramelessResize::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        switch (event->type()) {
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::WindowStateChange:
            case QEvent::ChildAdded:  // content added later must stay below the strips
                Place();
                break;
            default:
                break;
        }
    }
    // The filter never consumes an event; every event still reaches the window.
    return QObject::eventFilter(watched, event);
}

void FramelessResize::Place() {
    const bool fixed = window_->isMaximized() || window_->isFullScreen();
    const int w = window_->width();
    const int h = window_->height();
    const int b = kBorder;
    // The edge strips leave the b-by-b corners to the corner squares; for example, with w=900 and
    // h=300 the left strip is (0,6,6,288) and the bottom-right square is (894,294,6,6).
    const QRect areas[] = {
        {0, b, b, h - 2 * b},     {b, 0, w - 2 * b, b}, {w - b, b, b, h - 2 * b},
        {b, h - b, w - 2 * b, b}, {0, 0, b, b},         {w - b, 0, b, b},
        {0, h - b, b, b},         {w - b, h - b, b, b},
    };
    for (size_t i = 0; i < grips_.size(); ++i) {
        QWidget* grip = grips_[i];
        if (!grip) continue;
        grip->setGeometry(areas[i]);
        grip->setVisible(!fixed);
        // Raising puts the grip above siblings created earlier, which is why ChildAdded reruns
        // Place.
        grip->raise();
    }
}

}  // namespace keylume
