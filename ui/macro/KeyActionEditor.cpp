/*
 * Edits one hand-written key action in a small modal dialog: a key list, a state list and a delay
 * box. An optional clickable copy of the keyboard picture chooses keys by virtual-key code.
 * ChoosableKeys builds the key list from the name table and the picture's extra buttons. The
 * constructor preselects the draft's values, adding any key or state the lists lack. Draft reads
 * the widgets back, and Run wraps the dialog in exec().
 */
#include "ui/macro/KeyActionEditor.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <set>

#include "settings/KeyAction.h"
#include "ui/macro/KeyAssignmentTexts.h"
#include "ui/macro/KeyNameTable.h"
#include "ui/widgets/CoordButtonImage.h"

namespace keylume {

namespace {

using namespace assignment_text;

// The state list's entry for the press-and-release pair.
constexpr int kPairEntry = -1000;

// Only the low byte of a picture button's id is taken as its virtual-key code; id 0x1AD gives
// 0xAD.
int32_t VirtualKeyOfPictureId(int32_t id) {
    return id & 0xFF;
}

}  // namespace

// Every table entry is listed, even when two share a code. A picture button is added only when its
// code is nonzero and not yet in the set, so of two buttons with one code only the first appears.
std::vector<ChoosableKey> ChoosableKeys(const CoordButtonImage* picture) {
    std::vector<ChoosableKey> keys;
    std::set<int32_t> codes;
    for (const KeyNameEntry& entry : KeyNameTable()) {
        // Keypad Enter is held as 0x10D; its actions carry the plain code, as recorded ones do.
        const int32_t code = entry.code & 0xFF;
        keys.push_back({code, QString::fromUtf8(entry.name.data(), entry.name.size())});
        codes.insert(code);
    }
    if (picture) {
        for (const CoordButton& button : picture->Buttons()) {
            const int32_t code = VirtualKeyOfPictureId(button.id);
            if (code == 0 || !codes.insert(code).second) continue;
            keys.push_back({code, button.name});
        }
    }
    return keys;
}

KeyActionEditor::KeyActionEditor(const KeyActionDraft& start, bool adding,
                                 const CoordButtonImage* picture, QWidget* parent)
    : QDialog(parent), choosable_(ChoosableKeys(picture)) {
    setObjectName(QStringLiteral("key_action_editor"));
    setWindowTitle(AssignmentText(adding ? kAddAction : kEditAction));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    layout->addLayout(form);

    keys_ = new QComboBox(this);
    keys_->setObjectName(QStringLiteral("action_key"));
    keys_->setMaxVisibleItems(20);
    // Each item's data is its code, and item i matches choosable_[i]; SelectKey and Draft depend
    // on that order.
    for (const ChoosableKey& key : choosable_) keys_->addItem(key.name, key.code);
    form->addRow(AssignmentText(kActionKey), keys_);

    states_ = new QComboBox(this);
    states_->setObjectName(QStringLiteral("action_state"));
    states_->addItem(AssignmentText(kPress), kKeyStatePressed);
    states_->addItem(AssignmentText(kRelease), kKeyStateReleased);
    // The pair entry is offered only when adding, so an edited action can only be a single press
    // or release.
    if (adding) states_->addItem(AssignmentText(kPressAndRelease), kPairEntry);
    // A state read from a file that is neither stays choosable as it is.
    if (start.state != kKeyStatePressed && start.state != kKeyStateReleased)
        states_->addItem(QString::number(start.state), start.state);
    form->addRow(AssignmentText(kActionState), states_);

    delay_ = new QSpinBox(this);
    delay_->setObjectName(QStringLiteral("action_delay"));
    delay_->setRange(0, kMaxActionDelay);
    delay_->setSuffix(AssignmentText(kMilliseconds));
    form->addRow(AssignmentText(kActionDelay), delay_);

    if (picture && !picture->Buttons().empty()) {
        layout->addWidget(new QLabel(AssignmentText(kPickOnPicture), this));
        picture_ = new CoordButtonImage(this);
        picture_->setObjectName(QStringLiteral("action_picture"));
        picture_->SetBackground(picture->Background());
        picture_->SetHoverPicture(picture->HoverPicture());
        picture_->SetCheckedPicture(picture->CheckedPicture());
        picture_->SetPositionsFile(picture->PositionsFile());
        // The key areas are in the picture's own coordinates: the copy keeps its size.
        picture_->setFixedSize(picture_->sizeHint());
        picture_->SetClickListener(this);
        layout->addWidget(picture_);
    }

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(AssignmentText(kOk), QDialogButtonBox::AcceptRole)
        ->setObjectName(QStringLiteral("action_ok"));
    buttons->addButton(AssignmentText(kCancel), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("action_cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // With code 0 nothing is preselected here, and the list stays on its first key. Otherwise an
    // entry found by code or name is selected, or the key is appended to both choosable_ and the
    // list so the indexes still match.
    if (start.code != 0 && !SelectKey(start.code, start.name)) {
        // A key the lists lack (a code read from a file) stays as it is.
        choosable_.push_back({start.code, start.name});
        keys_->addItem(start.name.isEmpty() ? QString::number(start.code) : start.name, start.code);
        keys_->setCurrentIndex(keys_->count() - 1);
    }
    // A pair draft in a non-adding editor falls back to its own state. A state found in no entry
    // selects the first entry, press.
    const int state = states_->findData(start.pressAndRelease && adding ? kPairEntry : start.state);
    states_->setCurrentIndex(state < 0 ? 0 : state);
    delay_->setValue(start.delay);
}

// An entry whose name matches, or any entry with the code when the name is empty, is chosen at
// once. Otherwise the first entry with the code is chosen. With entries 0xAD "A" at 3 and 0xAD "B"
// at 9, name "B" selects 9 and name "C" selects 3.
bool KeyActionEditor::SelectKey(int32_t code, const QString& name) {
    int byCode = -1;
    for (int i = 0; i < static_cast<int>(choosable_.size()); ++i) {
        if (choosable_[i].code != code) continue;
        if (choosable_[i].name == name || name.isEmpty()) {
            keys_->setCurrentIndex(i);
            return true;
        }
        if (byCode < 0) byCode = i;
    }
    if (byCode < 0) return false;
    keys_->setCurrentIndex(byCode);
    return true;
}

int KeyActionEditor::OnCoordButtonClick(int32_t id, QString name, int phase, uint32_t, int, int) {
    // Only the release phase chooses a key, so one click selects once; the button's name separates
    // keys that share a code.
    if (phase == kCoordButtonRelease) SelectKey(VirtualKeyOfPictureId(id), name);
    return 1;  // the copy shows no selection marks
}

KeyActionDraft KeyActionEditor::Draft() const {
    KeyActionDraft draft;
    const int key = keys_->currentIndex();
    // An index outside choosable_ (no current item) leaves the draft's code 0 and its name empty.
    if (key >= 0 && key < static_cast<int>(choosable_.size())) {
        draft.code = choosable_[key].code;
        draft.name = choosable_[key].name;
    }
    const int state = states_->currentData().toInt();
    draft.pressAndRelease = state == kPairEntry;
    // A pair is returned as a press with pressAndRelease set.
    draft.state = draft.pressAndRelease ? kKeyStatePressed : state;
    draft.delay = delay_->value();
    return draft;
}

std::optional<KeyActionDraft> KeyActionEditor::Run(QWidget* parent, const KeyActionDraft& start,
                                                   bool adding, const CoordButtonImage* picture) {
    // The editor lives on the stack; exec() blocks until it is closed, and the widgets are read
    // before it is destroyed.
    KeyActionEditor editor(start, adding, picture, parent);
    if (editor.exec() != QDialog::Accepted) return std::nullopt;
    return editor.Draft();
}

}  // namespace keylume
