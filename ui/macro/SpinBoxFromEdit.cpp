#include "ui/macro/SpinBoxFromEdit.h"

#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <memory>

namespace keylume {

namespace {

// setLineEdit is protected: this makes it reachable. Draws its own arrows,
// which the dark style sheet would otherwise leave invisible.
class AdoptingSpinBox : public QSpinBox {
  public:
    using QSpinBox::QSpinBox;
    void Adopt(QLineEdit* edit) { setLineEdit(edit); }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QSpinBox::paintEvent(event);
        QStyleOptionSpinBox option;
        initStyleOption(&option);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QColor color = isEnabled() ? QColor(0xae, 0xb5, 0xc4) : QColor(0x4a, 0x51, 0x63);
        painter.setBrush(color);
        for (const bool up : {true, false}) {
            const QRect r =
                style()->subControlRect(QStyle::CC_SpinBox, &option,
                                        up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, this);
            if (r.isEmpty()) continue;
            const QPointF c = QRectF(r).center();
            const qreal w = 4, h = 2.5;
            const QPointF points[3] = {{c.x() - w, up ? c.y() + h : c.y() - h},
                                       {c.x() + w, up ? c.y() + h : c.y() - h},
                                       {c.x(), up ? c.y() - h : c.y() + h}};
            painter.drawPolygon(points, 3);
        }
    }
};

}  // namespace

QSpinBox* SpinBoxFromEdit(QLineEdit* edit, int min, int max) {
    if (!edit) return nullptr;
    QWidget* parent = edit->parentWidget();
    auto* spin = new AdoptingSpinBox(parent);
    spin->setObjectName(edit->objectName() + QStringLiteral("_spin"));
    spin->setRange(min, max);
    spin->setToolTip(edit->toolTip());
    spin->setAccessibleName(edit->accessibleName());
    spin->setMinimumWidth(90);
    spin->setMaximumWidth(110);
    // The spin box draws the frame; its editor inside draws none.
    spin->setStyleSheet(QStringLiteral(
        "QSpinBox { background-color: #222631; border: 1px solid #2d3240; border-radius: 6px; "
        "padding: 2px 4px; color: #eef0f5; } QSpinBox:disabled { background-color: #1a1d24; } "
        "QSpinBox QLineEdit { border: none; background: transparent; padding: 0px; }"
        "QSpinBox::up-button, QSpinBox::down-button { width: 16px; border: none; "
        "border-left: 1px solid #2d3240; background-color: #2a2f3b; }"
        "QSpinBox::up-button { subcontrol-position: top right; border-top-right-radius: 6px; }"
        "QSpinBox::down-button { subcontrol-position: bottom right; "
        "border-bottom-right-radius: 6px; }"
        "QSpinBox::up-button:hover, QSpinBox::down-button:hover { background-color: #3a4150; }"
        "QSpinBox::up-arrow, QSpinBox::down-arrow { image: none; width: 0px; height: 0px; }"));
    if (parent && parent->layout()) {
        if (QLayoutItem* old = parent->layout()->replaceWidget(edit, spin)) delete old;
    }
    const bool enabled = edit->isEnabled();
    edit->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    edit->setMinimumSize(0, 0);
    // The spin box sets its editor's text with the editor's signals blocked
    // (arrows, wheel, setValue); the box's readers listen to the text, so a
    // value changed that way is announced as a text change. Typed text is
    // announced by the editor itself, once: this follower runs first.
    auto announced = std::make_shared<QString>(edit->text());
    QObject::connect(edit, &QLineEdit::textChanged, spin,
                     [announced](const QString& text) { *announced = text; });
    spin->Adopt(edit);
    QObject::connect(spin, &QSpinBox::valueChanged, edit, [edit, announced] {
        if (edit->text() == *announced) return;
        *announced = edit->text();
        emit edit->textChanged(*announced);
    });
    spin->setEnabled(enabled);
    spin->show();
    return spin;
}

void ShowSpinValue(QSpinBox* spin, int value) {
    if (!spin) return;
    const QSignalBlocker blockEdit(spin->findChild<QLineEdit*>());
    const QSignalBlocker blockSpin(spin);
    spin->setValue(value);
}

}  // namespace keylume
