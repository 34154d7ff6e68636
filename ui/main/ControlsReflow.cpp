#include "ui/main/ControlsReflow.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLayout>
#include <QWidget>
#include <algorithm>

#include "ui/widgets/CoordButtonImage.h"

namespace keylume {

namespace {

// The other arrangement must draw the picture this much larger to be taken.
constexpr double kMargin = 1.15;

// The picture's scale in an area of this size.
double ScaleIn(const QSizeF& design, double width, double height) {
    if (design.isEmpty() || width <= 0 || height <= 0) return 0;
    return std::min(width / design.width(), height / design.height());
}

// The size the controls need across (beside) or down (below) the picture.
int ControlsExtent(QBoxLayout* controls, bool across, bool stackedInColumn) {
    int extent = 0;
    int count = 0;
    for (int i = 0; i < controls->count(); ++i) {
        QWidget* card = controls->itemAt(i)->widget();
        if (!card || card->isHidden()) continue;
        const QSize hint = card->sizeHint().expandedTo(card->minimumSizeHint());
        const int size = across ? hint.width() : hint.height();
        extent = stackedInColumn == across ? std::max(extent, size) : extent + size;
        ++count;
    }
    if (stackedInColumn != across && count > 1) extent += (count - 1) * controls->spacing();
    return extent;
}

}  // namespace

ControlsReflow::ControlsReflow(QWidget* root, CoordButtonImage* picture)
    : QObject(root), root_(root), picture_(picture) {
    body_ = root->findChild<QBoxLayout*>(QStringLiteral("layout_body"));
    controls_ = root->findChild<QBoxLayout*>(QStringLiteral("layout_controls"));
    if (!body_ || !controls_ || !picture_) return;
    // The room the content has: the window, or the scroll area's viewport
    // when the content scrolls on a small screen.
    room_ = root->parentWidget() ? root->parentWidget() : root;
    room_->installEventFilter(this);
    root->installEventFilter(this);
}

bool ControlsReflow::eventFilter(QObject* watched, QEvent* event) {
    const bool resized = (watched == root_ || watched == room_) && event->type() == QEvent::Resize;
    const bool relaid = watched == root_ && event->type() == QEvent::LayoutRequest;
    if ((resized || relaid) && !pending_) {
        // Once the layout has given the picture its new size.
        pending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                pending_ = false;
                Update();
            },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void ControlsReflow::Update() {
    if (!body_ || !controls_ || !picture_ || !root_ || !root_->isVisible()) return;
    const QSizeF design = picture_->DesignSize();
    const double width = picture_->width();
    const double height = picture_->height();
    const double now = ScaleIn(design, width, height);
    const int gap = body_->spacing();
    double other = 0;
    if (beside_) {
        // Below: the column's width goes back to the picture, the row of
        // cards takes height from it.
        other = ScaleIn(design, width + ControlsExtent(controls_, true, true) + gap,
                        height - ControlsExtent(controls_, false, false) - gap);
    } else {
        other = ScaleIn(design, width - ControlsExtent(controls_, true, true) - gap,
                        height + ControlsExtent(controls_, false, false) + gap);
    }
    // Content cut in the current arrangement, or the picture larger in the
    // other one: the other one, when everything fits there.
    if (!Fits() || other > now * kMargin) {
        SetBeside(!beside_);
        if (!Fits()) SetBeside(!beside_);
    }
    if (!beside_) {
        const QSize least = root_->layout() ? root_->layout()->minimumSize() : QSize();
        if (least != belowMinimum_) {
            belowMinimum_ = least;
            emit belowMinimumChanged(least);
        }
    }
}

bool ControlsReflow::Fits() const {
    const QLayout* layout = root_ ? root_->layout() : nullptr;
    if (!layout) return true;
    const QSize least = layout->minimumSize();
    const QWidget* room = room_ ? room_.data() : root_.data();
    return least.width() <= room->width() && least.height() <= room->height();
}

void ControlsReflow::SetBeside(bool beside) {
    beside_ = beside;
    body_->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    controls_->setDirection(beside ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // The enclosing layout keeps its sizes until told.
    if (QLayout* layout = root_->layout()) layout->invalidate();
}

}  // namespace keylume
