#include "ui/main/KeyPictureBar.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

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
    pictureWidth_ = std::max(picture->minimumWidth(), picture->sizeHint().width());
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

    banner_ = new QLabel(holder);
    banner_->setObjectName(QStringLiteral("text_key_functions_off"));
    banner_->setWordWrap(true);
    banner_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    banner_->setStyleSheet(QStringLiteral(
        "QLabel { color: #ffd27a; background-color: #2a2416; border: 1px solid #5a4a20; "
        "border-radius: 8px; padding: 8px 12px; }"));
    banner_->hide();
    column->insertWidget(std::max(0, rowIndex), banner_);

    overview_ = new QPushButton(holder);
    overview_->setObjectName(QStringLiteral("btn_assigned_keys"));
    overview_->setAutoDefault(false);
    overview_->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: #222631; border: 1px solid #2d3240; border-radius: 7px; "
        "padding: 4px 12px; color: #d9dde6; } QPushButton:hover { border-color: #4f8cff; "
        "color: #ffffff; }"));
    connect(overview_, &QPushButton::clicked, this, [openOverview] {
        if (openOverview) openOverview();
    });
    // In the row above the picture (the section title) when there is one.
    int titleIndex = column->indexOf(banner_) - 1;
    QBoxLayout* title =
        titleIndex >= 0 ? qobject_cast<QBoxLayout*>(column->itemAt(titleIndex)->layout()) : nullptr;
    if (title)
        title->addWidget(overview_);
    else
        column->insertWidget(column->indexOf(banner_), overview_, 0, Qt::AlignRight);
    Retranslate();
}

QString KeyPictureBar::KeyFunctionsOffText() {
    QString cause;
    switch (KeyFunctionsOffCause()) {
        case KeyFunctionsOffReason::VirtualKeyboard:
            cause = AssignmentText(kOffVirtualKeyboard)
                        .arg(QString::fromStdString(KeyFunctionsOffDetail()));
            break;
        case KeyFunctionsOffReason::KeyboardNodes:
            cause = AssignmentText(kOffKeyboardNodes);
            break;
        case KeyFunctionsOffReason::Unknown:
            cause = AssignmentText(kOffUnknown);
            break;
    }
    return AssignmentText(kKeyFunctionsOff) + QLatin1Char(' ') + cause + QLatin1Char('\n') +
           AssignmentText(kOffFix);
}

void KeyPictureBar::Update(bool keyFunctionsOn) {
    keyFunctionsOn_ = keyFunctionsOn;
    if (veil_) veil_->setVisible(!keyFunctionsOn);
    if (!banner_) return;
    banner_->setText(keyFunctionsOn ? QString() : KeyFunctionsOffText());
    // A wrapped text's height depends on its width, which layouts do not
    // count in a minimum size: the banner asks for its height at the
    // picture's width, so the picture under it is never squeezed.
    banner_->setMinimumHeight(keyFunctionsOn ? 0 : banner_->heightForWidth(pictureWidth_));
    banner_->setVisible(!keyFunctionsOn);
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
