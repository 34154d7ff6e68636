#include "ui/main/KeyPictureBar.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "app/MessageBox.h"
#include "app/WidgetLookup.h"
#include "keys/KeyFunctionsStatus.h"
#include "ui/macro/KeyAssignmentTexts.h"
#include "ui/main/InactiveKeysVeil.h"
#include "ui/widgets/CoordButtonImage.h"

namespace keylume {

namespace {

using namespace assignment_text;

// The layout that holds `widget` directly, searched from `layout` down.
QBoxLayout* LayoutHolding(QLayout* layout, QWidget* widget, QLayout** holder) {
    if (!layout) return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget) {
            *holder = layout;
            return qobject_cast<QBoxLayout*>(layout);
        }
        if (QLayout* inner = item->layout()) {
            if (QBoxLayout* found = LayoutHolding(inner, widget, holder)) return found;
        }
    }
    return nullptr;
}

// The box layout one level above `inner`, and the position of `inner` in it.
QBoxLayout* ParentBox(QLayout* top, QLayout* inner, int* index) {
    if (!top) return nullptr;
    for (int i = 0; i < top->count(); ++i) {
        QLayout* child = top->itemAt(i)->layout();
        if (!child) continue;
        if (child == inner) {
            *index = i;
            return qobject_cast<QBoxLayout*>(top);
        }
        if (QBoxLayout* found = ParentBox(child, inner, index)) return found;
    }
    return nullptr;
}

}  // namespace

KeyPictureBar::KeyPictureBar(QWidget* root, CoordButtonImage* picture,
                             std::function<void()> openOverview)
    : QObject(root) {
    if (!root || !picture || !picture->parentWidget()) return;
    veil_ = new InactiveKeysVeil(picture);
    veil_->hide();
    QWidget* holder = picture->parentWidget();
    QLayout* pictureRow = nullptr;
    LayoutHolding(holder->layout(), picture, &pictureRow);
    int rowIndex = 0;
    QBoxLayout* column = pictureRow ? ParentBox(holder->layout(), pictureRow, &rowIndex) : nullptr;
    if (!column) {
        // The picture sits directly in its widget's layout.
        column = qobject_cast<QBoxLayout*>(holder->layout());
        rowIndex = column ? column->indexOf(picture) : 0;
    }
    if (!column) return;

    // One line, so that the picture keeps its room on a small screen; the
    // cause and the fix are one click (or a hover) away.
    bannerRow_ = new QWidget(holder);
    bannerRow_->setObjectName(QStringLiteral("row_key_functions_off"));
    // Plain text and link-like buttons: as tall as the row's own text.
    bannerRow_->setStyleSheet(QStringLiteral(
        "QLabel { color: #ffd27a; font-size: 12px; } QPushButton { color: #ffd27a; font-size: "
        "12px; "
        "background: transparent; border: none; padding: 0px 4px; text-decoration: underline; } "
        "QPushButton:hover, QPushButton:focus { color: #ffffff; }"));
    auto* row = new QHBoxLayout(bannerRow_);
    row->setContentsMargins(0, 0, 0, 0);
    banner_ = new QLabel(bannerRow_);
    banner_->setObjectName(QStringLiteral("text_key_functions_off"));
    banner_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(banner_, 1);
    howTo_ = new QPushButton(bannerRow_);
    howTo_->setObjectName(QStringLiteral("btn_key_functions_how_to"));
    howTo_->setAutoDefault(false);
    howTo_->setCursor(Qt::PointingHandCursor);
    row->addWidget(howTo_, 0, Qt::AlignVCenter);
    connect(howTo_, &QPushButton::clicked, this, [this] {
        ShowMessageBox(AssignmentText(kKeyFunctionsOff) + QLatin1Char(' ') + CauseText(),
                       QMessageBox::Ok, bannerRow_->window(), AssignmentText(kOffFix));
    });
    // Never wider than the room the title row has: the picture sets the width.
    bannerRow_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bannerRow_->hide();

    overview_ = new QPushButton(holder);
    overview_->setObjectName(QStringLiteral("btn_assigned_keys"));
    overview_->setAutoDefault(false);
    overview_->setStyleSheet(QStringLiteral(
        "QPushButton { color: #8fb4ff; font-size: 12px; background: transparent; border: none; "
        "padding: 0px 4px; "
        "text-decoration: underline; } QPushButton:hover, QPushButton:focus { color: #ffffff; }"));
    overview_->setCursor(Qt::PointingHandCursor);
    connect(overview_, &QPushButton::clicked, this, [openOverview] {
        if (openOverview) openOverview();
    });
    // In the row above the picture (the section title) when there is one,
    // where the line that the key functions are off stands in for the hint:
    // the picture keeps its room on a small screen.
    const int titleIndex = std::max(0, rowIndex) - 1;
    QBoxLayout* title =
        titleIndex >= 0 ? qobject_cast<QBoxLayout*>(column->itemAt(titleIndex)->layout()) : nullptr;
    if (title) {
        hint_ = FindWidgetByName<QLabel>(root, QStringLiteral("label_keyboard_hint"));
        const int hintIndex = hint_ ? title->indexOf(hint_) : -1;
        title->insertWidget(hintIndex >= 0 ? hintIndex : title->count(), bannerRow_);
        title->addWidget(overview_);
        // No taller than the row's text: the picture below keeps its room.
        if (hint_) {
            const int height = hint_->sizeHint().height();
            for (QWidget* w : {static_cast<QWidget*>(overview_), bannerRow_})
                w->setMaximumHeight(height);
            howTo_->setMaximumHeight(height);
        }
    } else {
        column->insertWidget(std::max(0, rowIndex), bannerRow_);
        column->insertWidget(column->indexOf(bannerRow_), overview_, 0, Qt::AlignRight);
    }
    Retranslate();
}

QString KeyPictureBar::CauseText() {
    switch (KeyFunctionsOffCause()) {
        case KeyFunctionsOffReason::VirtualKeyboard:
            return AssignmentText(kOffVirtualKeyboard)
                .arg(QString::fromStdString(KeyFunctionsOffDetail()));
        case KeyFunctionsOffReason::KeyboardNodes:
            return AssignmentText(kOffKeyboardNodes);
        case KeyFunctionsOffReason::Unknown:
            break;
    }
    return AssignmentText(kOffUnknown);
}

QString KeyPictureBar::KeyFunctionsOffText() {
    return AssignmentText(kKeyFunctionsOff) + QLatin1Char(' ') + CauseText() + QLatin1Char('\n') +
           AssignmentText(kOffFix);
}

void KeyPictureBar::Update(bool keyFunctionsOn) {
    keyFunctionsOn_ = keyFunctionsOn;
    if (veil_) veil_->setVisible(!keyFunctionsOn);
    if (!banner_) return;
    banner_->setText(keyFunctionsOn ? QString() : AssignmentText(kKeyFunctionsOffShort));
    bannerRow_->setToolTip(keyFunctionsOn ? QString() : KeyFunctionsOffText());
    howTo_->setText(AssignmentText(kOffHowTo));
    bannerRow_->setVisible(!keyFunctionsOn);
    if (hint_) hint_->setVisible(keyFunctionsOn);
}

QWidget* KeyPictureBar::Veil() const {
    return veil_;
}

void KeyPictureBar::Retranslate() {
    if (overview_) {
        overview_->setText(AssignmentText(kOverviewButton));
        overview_->setToolTip(AssignmentText(kOverviewTip));
    }
    Update(keyFunctionsOn_);
}

}  // namespace keylume
