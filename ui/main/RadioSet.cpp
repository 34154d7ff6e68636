#include "ui/main/RadioSet.h"

#include <QButtonGroup>
#include <QSignalBlocker>

namespace keylume {

namespace {

// Unchecks `button` even when it is the checked one of an exclusive set,
// which Qt otherwise refuses.
void Uncheck(QAbstractButton* button) {
    QButtonGroup* group = button->group();
    const bool groupExclusive = group && group->exclusive();
    const bool autoExclusive = button->autoExclusive();
    if (groupExclusive) group->setExclusive(false);
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(autoExclusive);
    if (groupExclusive) group->setExclusive(true);
}

}  // namespace

RadioSet::RadioSet(std::vector<QAbstractButton*> buttons) {
    for (QAbstractButton* b : buttons) buttons_.emplace_back(b);
}

int RadioSet::CheckedIndex() const {
    for (size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i] && buttons_[i]->isChecked()) return static_cast<int>(i);
    }
    return -1;
}

void RadioSet::SetCheckedIndex(int index) {
    for (size_t i = 0; i < buttons_.size(); ++i) {
        QAbstractButton* b = buttons_[i];
        if (!b) continue;
        const bool checked = static_cast<int>(i) == index;
        if (b->isChecked() == checked) continue;
        const QSignalBlocker block(b);
        // Checking keeps the exclusivity, so a checked sibling outside the
        // set (another radio of the same row) is unchecked as well.
        if (checked)
            b->setChecked(true);
        else
            Uncheck(b);
    }
}

bool RadioSet::Contains(const QObject* button) const {
    for (const auto& b : buttons_) {
        if (b && b.data() == button) return true;
    }
    return false;
}

}  // namespace keylume
