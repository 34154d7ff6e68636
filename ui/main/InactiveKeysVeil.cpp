#include "ui/main/InactiveKeysVeil.h"

#include <QEvent>
#include <QPainter>

#include "ui/widgets/CoordButtonImage.h"

namespace keylume {

InactiveKeysVeil::InactiveKeysVeil(CoordButtonImage* picture)
    : QWidget(picture), picture_(picture) {
    setObjectName(QStringLiteral("inactive_keys_veil"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(picture->rect());
    picture->installEventFilter(this);
}

bool InactiveKeysVeil::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picture_ && event->type() == QEvent::Resize) setGeometry(picture_->rect());
    return QWidget::eventFilter(watched, event);
}

void InactiveKeysVeil::paintEvent(QPaintEvent*) {
    // The picture repaints when its marks change, and this child with it.
    QPainter painter(this);
    QPen dashed(QColor(0xff, 0xd2, 0x7a), 1.5, Qt::DashLine);
    painter.setPen(dashed);
    painter.setBrush(QColor(0x10, 0x12, 0x17, 150));
    for (const CoordButton& key : picture_->Buttons()) {
        if (!key.checked) continue;
        // Where the picture draws the key: it scales and centres its drawing.
        painter.drawRect(picture_->KeyRectInWidget(key).adjusted(1, 1, -1, -1));
    }
}

}  // namespace keylume
