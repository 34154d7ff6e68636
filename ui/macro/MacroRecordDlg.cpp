/*
 * A modal dialog in which the user chooses what the selected keys do, each tab being one kind of
 * assignment whose index is stored as the library's type. It loads its widgets from a layout
 * resource, attaches the group and action adapters to the two lists, and keeps the library's
 * choice fields (type, group, delay mode, delay, repeat, media, function, single key) in step with
 * the widgets, saving the library on most changes. Keyboard hook events reach it through
 * OnKeyboardHookEvent: on the first tab they are appended to the shown group while recording, on
 * the second they set the single key. A key that is already assigned opens on its stored
 * assignment, and when that is confirmed unchanged, done() puts the user's earlier choices back.
 */
#include "ui/macro/MacroRecordDlg.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/LayoutLoader.h"
#include "app/MessageBox.h"
#include "app/NamedIds.h"
#include "app/ResourceIndex.h"
#include "app/TranslatorManager.h"
#include "app/WidgetLookup.h"
#include "keys/KeyboardHookTypes.h"
#include "settings/AppConfig.h"
#include "settings/KeyAssignmentStore.h"
#include "settings/MacroLibrary.h"
#include "settings/XmlNumbers.h"
#include "ui/macro/KeyAssignmentTexts.h"
#include "ui/form/WindowGeometry.h"
#include "ui/macro/DialogForm.h"
#include "ui/macro/KeyNameTable.h"
#include "ui/macro/MacroGroupFile.h"
#include "ui/macro/MacroTexts.h"
#include "ui/macro/SelectedKeyMap.h"
#include "ui/macro/SpinBoxFromEdit.h"
#include "ui/widgets/CoordButtonImage.h"

namespace keylume {

namespace {

// The layout resource loaded in the constructor; without it the dialog stays an empty window.
constexpr char kLayoutName[] = "LAYOUT:macro";

// In DelayMode order: the button at index i shows as checked when library.mode equals i, and
// OnCommand treats any id from the first to the last of these as a delay mode click, so no other
// button id may lie between them.
constexpr std::array<int32_t, 3> kDelayModeIds = {widget_id::chk_macro_realy_delay,
                                                  widget_id::chk_macro_fixed_delay,
                                                  widget_id::chk_macro_no_delay};

// Text typed into the repeat and delay boxes: leading blanks and a sign, then
// the digits up to the first other character; 0 without digits.
int32_t NumberOfText(const QString& text) {
    // "  12ab" gives 12, "-5" gives -5, "abc" gives 0.
    return ReadSigned32(text.toStdString());
}

// The sign is checked before the unsigned compare: (3, -1) and (3, 3) are false, (3, 2) is true.
bool NamesIndex(size_t count, int64_t index) {
    return index >= 0 && static_cast<uint64_t>(index) < count;
}

// The buttons that write macro actions by hand.
struct HandEditButton {
    const char* name;
    const char* text;
    const char* tip;
};
// The names double as command names in OnCommand, and RetranslateOwnTexts finds the buttons by
// these names to set their texts again.
constexpr HandEditButton kHandEditButtons[] = {
    {"item_add", assignment_text::kAddAction, assignment_text::kAddActionTip},
    {"item_edit", assignment_text::kEditAction, assignment_text::kEditActionTip},
    {"item_duplicate", assignment_text::kDuplicateAction, assignment_text::kDuplicateActionTip},
};

// One picker for both directions: save true for export, false for import.
QString DefaultFilePicker(QWidget* parent, bool save) {
    const QString filter = MacroText(macro_text::kFileFilter);
    // In the folder used last, else the home folder, never the program's own.
    const QString folder = MacroFileStartFolder();
    QString path;
    if (!save) {
        path = QFileDialog::getOpenFileName(parent, MacroText(macro_text::kImportTitle), folder,
                                            filter);
    } else {
        path = QFileDialog::getSaveFileName(parent, MacroText(macro_text::kExportTitle), folder,
                                            filter);
        // A save name without suffix gets .xml: "jump" becomes "jump.xml", while "jump.txt" stays
        // as it is.
        if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".xml");
    }
    // Also reached with an empty path when the user cancelled the file dialog.
    RememberMacroFileFolder(path);
    return path;
}

}  // namespace

// A null config or resource index means the global one; the clock, file picker and action editor
// are held as callables, and the dialog calls them only through these members.
MacroRecordDlg::MacroRecordDlg(MacroLibrary& library, CoordButtonImage* picture,
                               SelectedKeyMap& selectedKeys, QWidget* parent,
                               const AppConfig* config, const ResourceIndex* resources)
    : QDialog(parent),
      groupAdapter_(library),
      actionAdapter_(library),
      library_(library),
      picture_(picture),
      selectedKeys_(selectedKeys),
      config_(config ? *config : GetAppConfig()),
      clock_(MillisecondsSinceProgramStart),
      filePicker_(DefaultFilePicker),
      actionEditor_([this](QWidget* parent, const KeyActionDraft& start, bool adding) {
          // The editor gets the keyboard picture, so a key can be picked on it.
          return KeyActionEditor::Run(parent, start, adding, picture_);
      }) {
    setObjectName(QStringLiteral("macro"));
    setModal(true);
    LayoutLoader loader(resources ? *resources : GetResourceIndex());
    content_ = loader.LoadLayout(QString::fromLatin1(kLayoutName), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!content_) {
        // Without its layout the dialog is an empty window that can only be
        // closed; every operation checks for its widgets.
        qWarning("keylume: %s", qPrintable(loader.ErrorString()));
        return;
    }
    layout->addWidget(content_);
    setWindowTitle(content_->windowTitle());
    if (!content_->styleSheet().isEmpty()) setStyleSheet(content_->styleSheet());
    // The layout arrives as a child widget, so its title, style sheet and size are taken over by
    // the dialog itself.
    resize(content_->size());
    AddHandEditButtons();
    AddSingleKeyChooser();
    // The dialog's own sentence (a missing entry, why OK stored nothing),
    // above the tabs, where the user looks before confirming.
    if (auto* root = qobject_cast<QBoxLayout*>(content_->layout())) {
        notice_ = new QLabel(content_);
        notice_->setObjectName(QStringLiteral("text_assignment_notice"));
        notice_->setWordWrap(true);
        notice_->setStyleSheet(QStringLiteral(
            "QLabel { color: #ffd27a; background-color: #2a2416; border: 1px solid #5a4a20; "
            "border-radius: 6px; padding: 6px 10px; }"));
        notice_->hide();
        // At index 2 of the root layout, or at its end when it holds fewer items.
        root->insertWidget(std::min(2, root->count()), notice_);
    }
    // After AddHandEditButtons: ConnectCommands connects only the named buttons that exist at this
    // moment, the three added ones among them.
    ConnectCommands();
    SetUpDialogForm(*this, content_);
}

void MacroRecordDlg::AddHandEditButtons() {
    // Without the layout_item_buttons row the hand-edit buttons are not created at all, and their
    // commands never arrive.
    auto* itemRow = content_->findChild<QBoxLayout*>(QStringLiteral("layout_item_buttons"));
    if (!itemRow) return;
    // A row of their own under the action buttons, so that every button
    // keeps its whole text at the dialog's smallest width.
    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("layout_item_hand_buttons"));
    row->setSpacing(itemRow->spacing());
    for (const HandEditButton& b : kHandEditButtons) {
        auto* button = new QPushButton(AssignmentText(b.text), content_);
        button->setObjectName(QLatin1String(b.name));
        button->setToolTip(AssignmentText(b.tip));
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    row->addStretch(1);

    // Looks for the grid cell that holds itemRow; without one the new row is nested inside itemRow
    // instead.
    auto* grid = content_->findChild<QGridLayout*>(QStringLiteral("layout_macro"));
    int at = -1;
    for (int i = 0; grid && i < grid->count(); ++i)
        if (grid->itemAt(i)->layout() == itemRow) at = i;
    if (at < 0) {
        itemRow->addLayout(row);
        return;
    }
    int itemRowIndex, column, rowSpan, columnSpan;
    grid->getItemPosition(at, &itemRowIndex, &column, &rowSpan, &columnSpan);
    // The rows below move down by one.
    struct Placed {
        QLayoutItem* item;
        int row, column, rowSpan, columnSpan;
    };
    std::vector<Placed> below;
    // Walks backwards because takeAt removes item i and shifts every later index; going down keeps
    // the indexes still to visit valid.
    for (int i = grid->count() - 1; i >= 0; --i) {
        int r, c, rs, cs;
        grid->getItemPosition(i, &r, &c, &rs, &cs);
        if (r > itemRowIndex) below.push_back({grid->takeAt(i), r, c, rs, cs});
    }
    // With itemRow at grid row 3, items at rows 4 and 5 move to 5 and 6 with their spans, and the
    // new row takes row 4 in itemRow's column.
    for (const Placed& p : below)
        grid->addItem(p.item, p.row + 1, p.column, p.rowSpan, p.columnSpan);
    grid->addLayout(row, itemRowIndex + 1, column);
}

void MacroRecordDlg::AddSingleKeyChooser() {
    auto* page = content_->findChild<QBoxLayout*>(QStringLiteral("layout_single"));
    if (!page) return;
    auto* row = new QHBoxLayout();
    auto* label = new QLabel(AssignmentText(assignment_text::kChooseKey), content_);
    label->setObjectName(QStringLiteral("label_single_choose"));
    singleKeyChooser_ = new QComboBox(content_);
    singleKeyChooser_->setObjectName(QStringLiteral("cmb_single_key"));
    singleKeyChooser_->setMaxVisibleItems(20);
    row->addWidget(label);
    row->addWidget(singleKeyChooser_);
    row->addStretch(1);
    // At index 2 of the single-key page, or at its end when it holds fewer items.
    page->insertLayout(std::min(2, page->count()), row);
}

// Copies the assignment, and null clears it; OnInitDialog reads it only on the first show, so it
// must be set before the dialog is shown.
void MacroRecordDlg::SetStoredAssignment(const KeyAssignment* assignment) {
    if (assignment)
        stored_ = *assignment;
    else
        stored_.reset();
}

QString MacroRecordDlg::NoticeText() const {
    // Empty while the notice is hidden or absent, even when the label still holds an older text.
    return notice_ && !notice_->isHidden() ? notice_->text() : QString();
}

void MacroRecordDlg::ShowNotice(const QString& text) {
    if (!notice_) return;
    notice_->setText(text);
    // An empty text hides the notice.
    notice_->setVisible(!text.isEmpty());
}

// After done() the answer is the one fixed while closing, because the library may by then hold the
// restored earlier choices instead of the stored assignment.
bool MacroRecordDlg::StoredAssignmentUnchanged() const {
    if (ended_) return unchangedAtEnd_;
    // Without a stored assignment, or before OnInitDialog recorded the opened choice, nothing
    // counts as unchanged.
    if (!stored_ || !initialised_) return false;
    const AssignmentChoice now = CurrentChoice(library_);
    const AssignmentChoice& then = openedChoice_;
    // A different tab is a different kind, whatever the other fields hold.
    if (now.type != then.type) return false;
    // Each kind compares only the fields it uses: a macro compares group and repeat, a single key
    // only its code, so a changed media index does not count for a macro.
    switch (static_cast<KeyAssignmentType>(stored_->type)) {
        case KeyAssignmentType::Macro:
            if (now.group != then.group || now.repeat != then.repeat) return false;
            // The group's actions or name edited meanwhile make a new assignment.
            return !NamesIndex(library_.groups.size(), now.group) ||
                   (library_.groups[now.group].actions == openedGroupActions_ &&
                    library_.groups[now.group].name == stored_->group);
        case KeyAssignmentType::SingleKey:
            return now.skcode == then.skcode;
        case KeyAssignmentType::Function:
            return now.media == then.media;
        case KeyAssignmentType::Combination:
            return now.function == then.function;
    }
    // A type outside the four kinds compares every field.
    return now.group == then.group && now.media == then.media && now.function == then.function &&
           now.skcode == then.skcode && now.repeat == then.repeat;
}

void MacroRecordDlg::done(int result) {
    // Looking at an assigned key is no choice of the user: the last choices
    // come back for the next unassigned key.
    if (stored_ && StoredAssignmentUnchanged()) {
        // Fixed here, before ApplyChoice rewrites the library: once ended_ is set,
        // StoredAssignmentUnchanged returns this value instead of comparing the restored choices.
        unchangedAtEnd_ = true;
        ApplyChoice(lastChoice_, library_);
    }
    ended_ = true;
    QDialog::done(result);
}

MacroRecordDlg::~MacroRecordDlg() {
    // The lists go before the adapters they show.
    delete content_;
    content_ = nullptr;
}

QWidget* MacroRecordDlg::FindChildWidget(const QString& name) const {
    return FindWidgetByName(content_, name);
}

void MacroRecordDlg::showEvent(QShowEvent* event) {
    // Initialised on the first show only; later shows keep whatever state the dialog has.
    if (!initialised_) OnInitDialog();
    QDialog::showEvent(event);
}

void MacroRecordDlg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Ignored before initialisation, since OnInitDialog sets these texts itself.
    if (event->type() == QEvent::LanguageChange && initialised_) {
        // The layout's texts are retranslated on the same event; texts set
        // here follow once that is done.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (content_) setWindowTitle(content_->windowTitle());
                UpdateRecordCaption();
                FillComboBoxes();
                RetranslateOwnTexts();
            },
            Qt::QueuedConnection);
    }
}

void MacroRecordDlg::ConnectCommands() {
    const auto buttons = content_->findChildren<QAbstractButton*>();
    for (QAbstractButton* button : buttons) {
        const QString name = button->objectName();
        if (name.isEmpty()) continue;
        // The button and its name are captured by value, so the handler sees the name the button
        // had when it was connected.
        connect(button, &QAbstractButton::clicked, this, [this, button, name] {
            // The record switch's own handler runs before the command handling.
            if (name == QLatin1String("chk_macro_record")) OnRecordSwitchClicked();
            // WidgetId gives the button's numeric id, which OnCommand needs for the delay mode
            // range.
            OnCommand(name, WidgetId(button));
        });
    }
}

void MacroRecordDlg::FindWidgets() {
    // Cleared first, so a button the layout lacks stays null and SyncDelayModeChecks skips it.
    delayModeButtons_ = {};
    for (size_t i = 0; i < kDelayModeIds.size(); ++i) {
        delayModeButtons_[i] = FindWidgetById<QAbstractButton>(content_, kDelayModeIds[i]);
    }
    repeatEdit_ = FindWidgetById<QLineEdit>(content_, widget_id::edit_macro_repeat_times, "edit");
    delayEdit_ = FindWidgetById<QLineEdit>(content_, widget_id::edit_macro_delay_time, "edit");
    recordSwitch_ =
        FindWidgetById<QAbstractButton>(content_, widget_id::chk_macro_record, "checkex");
    singleRecord_ =
        FindWidgetById<QAbstractButton>(content_, widget_id::chk_single_record, "checkex");
    singleKeyText_ = FindWidgetById<QLabel>(content_, widget_id::edit_single_key, "text");
    QWidget* tabs = FindWidgetById(content_, widget_id::tab_macro_mode_selection, "tabctrl2");
    // The tabs widget may be a QTabWidget or a QStackedWidget; at most one of these two casts
    // succeeds, and every use checks both.
    tabs_ = qobject_cast<QTabWidget*>(tabs);
    tabStack_ = qobject_cast<QStackedWidget*>(tabs);
    mediaKeys_ = FindWidgetById<QComboBox>(content_, widget_id::cmb_media_keys, "combobox");
    functionKeys_ = FindWidgetById<QComboBox>(content_, widget_id::cmb_function_keys, "combobox");
    // Number boxes with a range: no repeat count of millions, no negative delay.
    if (repeatEdit_ && !repeatSpin_) repeatSpin_ = SpinBoxFromEdit(repeatEdit_, 0, kMaxRepeat);
    if (delayEdit_ && !delaySpin_) delaySpin_ = SpinBoxFromEdit(delayEdit_, 0, kMaxActionDelay);
}

// Enables or disables the spin box when one was built from the edit, otherwise the edit itself.
void MacroRecordDlg::SetDelayBoxEnabled(bool enabled) {
    if (delaySpin_)
        delaySpin_->setEnabled(enabled);
    else if (delayEdit_)
        delayEdit_->setEnabled(enabled);
}

// The spin boxes take the values their boxes show, without a text change.
void MacroRecordDlg::SyncSpinBoxes() {
    // Repeat text "5x" shows 5 in the spin box.
    if (repeatSpin_ && repeatEdit_) ShowSpinValue(repeatSpin_, NumberOfText(repeatEdit_->text()));
    if (delaySpin_ && delayEdit_) ShowSpinValue(delaySpin_, NumberOfText(delayEdit_->text()));
}

void MacroRecordDlg::OnInitDialog() {
    // A second call, as from a later show, returns at once.
    if (initialised_) return;
    initialised_ = true;
    // initialised_ is set even without a layout, so the dialog never tries again.
    if (!content_) return;

    // An assigned key opens on its assignment: the library shows it for as
    // long as the dialog is open.
    if (stored_) {
        // The user's own choices before this key, kept for done() to put back.
        lastChoice_ = CurrentChoice(library_);
        openedChoice_ = ChoiceForAssignment(*stored_, library_, config_);
        // Writes the stored assignment's choices into the library, so every widget set below shows
        // the assignment.
        ApplyChoice(openedChoice_, library_);
        // A copy of the group's actions, compared by StoredAssignmentUnchanged to notice edits
        // made while the dialog is open.
        if (NamesIndex(library_.groups.size(), library_.group))
            openedGroupActions_ = library_.groups[library_.group].actions;
    }
    // A macro whose group is gone opens with no group selected rather than
    // on another group.
    const bool groupMissing = stored_ && stored_->Is(KeyAssignmentType::Macro) &&
                              !NamesIndex(library_.groups.size(), library_.group);

    // 1-2: the two lists and their adapters; the stored group is selected and shown.
    actionList_ =
        FindWidgetByName<QAbstractItemView>(content_, QStringLiteral("key_info"), "mclistview");
    actionAdapter_.AttachTo(actionList_);
    groupList_ =
        FindWidgetByName<QAbstractItemView>(content_, QStringLiteral("macro_group"), "listview");
    groupAdapter_.SetGroupListener(this);
    groupAdapter_.AttachTo(groupList_);
    // Needs the view's selection model, which exists only after AttachTo has set the model.
    FollowGroupSelection();
    // A group index that names no group falls back to the first row, except for a stored macro
    // whose group is gone, which keeps its index and so has no row selected.
    if (!NamesIndex(library_.groups.size(), library_.group) && !groupMissing) library_.group = 0;
    SelectGroupRow(library_.group);
    actionAdapter_.ShowGroup(library_.group);

    // -1 means no key event has been recorded in this dialog yet; in real-delay mode
    // RecordMacroEvent then leaves the previous action's delay as it is.
    lastEventTime_ = -1;

    recordingKeysText_ =
        FindWidgetByName<QLabel>(content_, QStringLiteral("text_recording_keys"), "text");
    if (recordingKeysText_) recordingKeysText_->setText(selectedKeys_.JoinedNames());

    // Modes are 0 to 2; any higher value is reset to real delay and saved before the mode buttons
    // are checked.
    if (library_.mode >= 3) {
        library_.mode = static_cast<int32_t>(DelayMode::RealDelay);
        SaveMacroLibrary(library_);
    }

    // The widgets are looked up now that the mode is valid, so SyncDelayModeChecks checks exactly
    // one button.
    FindWidgets();
    SyncDelayModeChecks();

    if (singleKeyText_) {
        CoordButton button;
        // Code 0 means no key and clears the text; a code the picture lacks leaves the layout's
        // text in place.
        if (library_.skcode == 0) {
            singleKeyText_->clear();
        } else if (FindSingleKey(picture_, library_.skcode, &button)) {
            singleKeyText_->setText(button.name);
        }
    }

    // Connected before the combos and tabs are filled and selected, which is why those steps block
    // their own signals: a setting shown is not stored again.
    Subscribe();
    FillComboBoxes();

    // The library's type selects the tab; with signals blocked, OnTabChanged does not run for it.
    SelectTab(library_.type);
    // Showing the stored values is no edit: nothing is stored or saved for it.
    const QSignalBlocker delayBlocker(delayEdit_);
    const QSignalBlocker repeatBlocker(repeatEdit_);
    if (delayEdit_) delayEdit_->setText(QString::number(library_.delay));
    if (repeatEdit_) repeatEdit_->setText(QString::number(library_.repeat));

    if (delayEdit_) {
        // No delay shows 0 and locks the box, real delay locks it on the stored value, fixed delay
        // leaves it editable.
        if (library_.mode == static_cast<int32_t>(DelayMode::NoDelay)) {
            delayEdit_->setText(QStringLiteral("0"));
            SetDelayBoxEnabled(false);
        } else if (library_.mode == static_cast<int32_t>(DelayMode::RealDelay)) {
            SetDelayBoxEnabled(false);
        } else {
            SetDelayBoxEnabled(true);
        }
    }
    SyncSpinBoxes();

    // The switch starts off; `recording` keeps its value until it is clicked.
    if (recordSwitch_) recordSwitch_->setChecked(false);
    UpdateRecordCaption();
    if (functionKeys_) {
        const QSignalBlocker blocker(functionKeys_);
        // An index the combo lacks selects nothing: function 5 with only three entries shows -1.
        functionKeys_->setCurrentIndex(
            NamesIndex(functionKeys_->count(), library_.function) ? library_.function : -1);
    }
    if (mediaKeys_) {
        const QSignalBlocker blocker(mediaKeys_);
        mediaKeys_->setCurrentIndex(NamesIndex(mediaKeys_->count(), library_.media) ? library_.media
                                                                                    : -1);
    }
    if (singleRecord_) singleRecord_->setChecked(false);

    FillSingleKeyChooser();
    RetranslateOwnTexts();
    // Shows what the stored assignment's entry lacks; an empty text keeps the notice hidden.
    if (stored_) ShowNotice(openedChoice_.missing);
}

// The texts this dialog adds to its layout, in the interface language.
void MacroRecordDlg::RetranslateOwnTexts() {
    for (const HandEditButton& b : kHandEditButtons) {
        if (auto* button = qobject_cast<QAbstractButton*>(FindChildWidget(QLatin1String(b.name)))) {
            button->setText(AssignmentText(b.text));
            button->setToolTip(AssignmentText(b.tip));
        }
    }
    if (auto* label = FindWidgetByName<QLabel>(content_, QStringLiteral("label_single_choose")))
        label->setText(AssignmentText(assignment_text::kChooseKey));
    if (keyFunctionsOff_) {
        // Nothing reaches the dialog from the keyboard: say so where the user
        // would wait for it.
        if (recordSwitch_)
            recordSwitch_->setToolTip(AssignmentText(assignment_text::kRecordNeedsKeyFunctions));
        if (auto* hint = FindWidgetByName<QLabel>(content_, QStringLiteral("label_single_hint")))
            hint->setText(AssignmentText(assignment_text::kCaptureNeedsKeyFunctions));
    }
}

void MacroRecordDlg::FillSingleKeyChooser() {
    if (!singleKeyChooser_) return;
    const QSignalBlocker blocker(singleKeyChooser_);
    singleKeyChooser_->clear();
    if (picture_) {
        // Each item carries its button's id as data, which findData and the index handler read
        // back.
        for (const CoordButton& button : picture_->Buttons())
            singleKeyChooser_->addItem(button.name, button.id);
    }
    CoordButton chosen;
    // Selects the stored key's button, or nothing when the code is 0 or the picture has no such
    // key.
    singleKeyChooser_->setCurrentIndex(FindSingleKey(picture_, library_.skcode, &chosen)
                                           ? singleKeyChooser_->findData(chosen.id)
                                           : -1);
    // Any earlier connection is dropped first, so a second fill does not store the key twice per
    // change.
    disconnect(singleKeyChooser_, nullptr, this, nullptr);
    connect(singleKeyChooser_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0) return;
        // The key's code as a key press would give it (the picture's ids
        // carry 0x100 for extended keys; single keys are stored without).
        library_.skcode = singleKeyChooser_->itemData(index).toInt() & 0xFF;
        CoordButton button;
        // FindSingleKey tries the plain code and then its 0x100 form, so an id of 0x12D stored as
        // 0x2D still finds its button.
        if (singleKeyText_ && FindSingleKey(picture_, library_.skcode, &button))
            singleKeyText_->setText(button.name);
    });
}

void MacroRecordDlg::Subscribe() {
    if (mediaKeys_) {
        connect(mediaKeys_, &QComboBox::currentIndexChanged, this,
                &MacroRecordDlg::OnMediaSelected);
    }
    if (functionKeys_) {
        connect(functionKeys_, &QComboBox::currentIndexChanged, this,
                &MacroRecordDlg::OnFunctionSelected);
    }
    if (delayEdit_) {
        connect(delayEdit_, &QLineEdit::textChanged, this, &MacroRecordDlg::OnDelayTextChanged);
    }
    if (repeatEdit_) {
        connect(repeatEdit_, &QLineEdit::textChanged, this, &MacroRecordDlg::OnRepeatTextChanged);
    }
    // At most one of tabs_ and tabStack_ is set, so OnTabChanged is connected once.
    if (tabs_) connect(tabs_, &QTabWidget::currentChanged, this, &MacroRecordDlg::OnTabChanged);
    if (tabStack_) {
        connect(tabStack_, &QStackedWidget::currentChanged, this, &MacroRecordDlg::OnTabChanged);
    }
}

void MacroRecordDlg::FillComboBoxes() {
    // Filling and selecting in code is not a choice of the user: no handler runs.
    // The names of config.xml are translated in the empty context, as the key
    // tips that show them are.
    if (mediaKeys_) {
        const QSignalBlocker blocker(mediaKeys_);
        // The selection is kept across the refill, because clear() resets it; on a language change
        // the chosen entry stays chosen.
        const int selected = mediaKeys_->currentIndex();
        mediaKeys_->clear();
        for (const FunctionKeyEntry& entry : config_.functionKeys) {
            mediaKeys_->addItem(Translate(QString(), QString::fromStdString(entry.name)));
        }
        mediaKeys_->setCurrentIndex(selected);
    }
    if (functionKeys_) {
        const QSignalBlocker blocker(functionKeys_);
        const int selected = functionKeys_->currentIndex();
        functionKeys_->clear();
        for (const KeyComboEntry& entry : config_.keyCombos) {
            functionKeys_->addItem(Translate(QString(), QString::fromStdString(entry.name)));
        }
        functionKeys_->setCurrentIndex(selected);
    }
}

// -1 when the layout has no tabs widget, so OK then treats the dialog as on one of the first three
// tabs.
int MacroRecordDlg::CurrentTab() const {
    if (tabs_) return tabs_->currentIndex();
    if (tabStack_) return tabStack_->currentIndex();
    return -1;
}

void MacroRecordDlg::SelectTab(int index) {
    if (tabs_) {
        const QSignalBlocker blocker(tabs_);
        tabs_->setCurrentIndex(index);
    } else if (tabStack_) {
        const QSignalBlocker blocker(tabStack_);
        tabStack_->setCurrentIndex(index);
    }
}

int MacroRecordDlg::SelectedGroupRow() const {
    if (!groupList_ || !groupList_->selectionModel()) return -1;
    const QModelIndexList rows = groupList_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// Selecting in code raises no row click.
void MacroRecordDlg::SelectGroupRow(int row) {
    if (!groupList_ || !groupList_->selectionModel()) return;
    QItemSelectionModel* selection = groupList_->selectionModel();
    // Restored on every return, the early one included; while it is set, FollowGroupSelection
    // ignores the signals these calls raise.
    const QScopedValueRollback inCode(selectingGroupInCode_, true);
    // A row outside the list, such as -1 or one past the end, clears the selection.
    if (!NamesIndex(groupAdapter_.rowCount(), row)) {
        selection->clear();
        return;
    }
    selection->setCurrentIndex(groupAdapter_.index(row),
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// The user moves the selection of macro_group with the mouse and also with the
// keyboard (arrows, Home, End, typing a name); every move counts as a click on
// the new row, so the actions shown, the group recorded into and the group OK
// assigns stay the same one. Ctrl+Space on the selected row would leave no
// row selected while its actions still show: the row is selected again.
void MacroRecordDlg::FollowGroupSelection() {
    QItemSelectionModel* selection = groupList_ ? groupList_->selectionModel() : nullptr;
    if (!selection) return;
    connect(selection, &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!selectingGroupInCode_ && current.isValid())
                    groupAdapter_.OnRowClicked(current.row());
            });
    connect(selection, &QItemSelectionModel::selectionChanged, this, [this, selection] {
        const QModelIndex current = selection->currentIndex();
        // Only a selection emptied while a current row remains is restored; that reselection is
        // done in code and counts as no click.
        if (selectingGroupInCode_ || !current.isValid() || selection->hasSelection()) return;
        SelectGroupRow(current.row());
    });
}

int MacroRecordDlg::SelectedActionRow() const {
    if (!actionList_ || !actionList_->selectionModel()) return -1;
    const QModelIndexList rows = actionList_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void MacroRecordDlg::SelectActionRow(int row) {
    if (!actionList_ || !actionList_->selectionModel()) return;
    QItemSelectionModel* selection = actionList_->selectionModel();
    if (!NamesIndex(actionAdapter_.rowCount(), row)) {
        selection->clear();
        return;
    }
    selection->setCurrentIndex(actionAdapter_.index(row, 0),
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// library.group becomes -1 when no group row is selected.
void MacroRecordDlg::SetGroupFromSelection() {
    library_.group = SelectedGroupRow();
}

void MacroRecordDlg::OnCommand(const QString& name, int id) {
    if (name == QLatin1String("btnRestore")) {
        showNormal();
    } else if (name == QLatin1String("btnMin")) {
        showMinimized();
    } else if (name == QLatin1String("btnOK")) {
        // On the first three tabs the selected row becomes the group, -1 when none is selected.
        if (!selectedKeys_.Empty() && CurrentTab() < 3) library_.group = SelectedGroupRow();
        // A confirm that would store nothing says why and leaves the dialog
        // open; an assigned key confirmed unchanged keeps what it has.
        if (!selectedKeys_.Empty() && !StoredAssignmentUnchanged()) {
            if (const auto why = WhyNothingIsStored(library_, config_, picture_)) {
                ShowNotice(*why);
                return;
            }
        }
        // Reached as well when no key is selected, without any check.
        done(kResultOk);
    } else if (name == QLatin1String("btnDelete")) {
        done(kResultDelete);
    } else if (name == QLatin1String("btnCancel")) {
        done(kResultCancel);
    } else if (name == QLatin1String("groupAdd")) {
        // The selected row is kept across the model reset that AddGroup causes.
        const int selected = SelectedGroupRow();
        groupAdapter_.AddGroup();
        SelectGroupRow(selected);
        // With no group chosen, a list that now has groups makes the first row the group.
        if (library_.group < 0 && !library_.groups.empty()) {
            library_.group = 0;
            SelectGroupRow(0);
        }
    } else if (name == QLatin1String("groupDel")) {
        const int selected = SelectedGroupRow();
        // Asks first; Cancel leaves groups and selection as they were.
        if (selected >= 0 && !ConfirmGroupDeletion(selected)) return;
        if (selected >= 0) groupAdapter_.DeleteGroup(selected);
        // The same row index now holds the next group, or names none after the last row was
        // deleted, which leaves library.group at -1.
        SelectGroupRow(selected);
        SetGroupFromSelection();
        actionAdapter_.ShowGroup(library_.group);
    } else if (name == QLatin1String("item_up")) {
        const int row = SelectedActionRow();
        // Row 0 cannot move up; the selection follows the moved action.
        if (row > 0 && actionAdapter_.MoveUp(row)) SelectActionRow(row - 1);
        SetGroupFromSelection();
    } else if (name == QLatin1String("item_down")) {
        const int row = SelectedActionRow();
        // The selection follows the action to its new row when MoveDown succeeds.
        if (row < actionAdapter_.rowCount() && actionAdapter_.MoveDown(row)) {
            SelectActionRow(row + 1);
        }
        SetGroupFromSelection();
    } else if (name == QLatin1String("item_delete")) {
        const int row = SelectedActionRow();
        actionAdapter_.Delete(row);
        // The next action moves into the row, ready to be deleted in turn.
        SelectActionRow(row);
        SetGroupFromSelection();
    } else if (name == QLatin1String("item_clear")) {
        actionAdapter_.Clear();
        SetGroupFromSelection();
    } else if (name == QLatin1String("item_add")) {
        AddActionByHand();
    } else if (name == QLatin1String("item_edit")) {
        EditActionByHand();
    } else if (name == QLatin1String("item_duplicate")) {
        DuplicateAction();
    } else if (name == QLatin1String("chk_macro_record")) {
        // Runs after OnRecordSwitchClicked, so a switch it turned off back again is stored as not
        // recording.
        if (recordSwitch_) library_.recording = recordSwitch_->isChecked();
    } else if (id >= kDelayModeIds.front() && id <= kDelayModeIds.back()) {
        OnDelayMode(id);
    } else if (name == QLatin1String("groupExport")) {
        ExportGroup();
    } else if (name == QLatin1String("groupImport")) {
        ImportGroups();
    }
}

void MacroRecordDlg::OnDelayMode(int id) {
    // The mode is set before the box's text, so the text change that follows
    // is judged under the new mode.
    if (id == widget_id::chk_macro_realy_delay) {
        library_.mode = static_cast<int32_t>(DelayMode::RealDelay);
        SetDelayBoxEnabled(false);
    } else if (id == widget_id::chk_macro_fixed_delay) {
        library_.mode = static_cast<int32_t>(DelayMode::FixedDelay);
        if (delayEdit_) {
            SetDelayBoxEnabled(true);
            // Fixed mode shows the stored delay again; with the mode already set, the text change
            // stores that same value.
            delayEdit_->setText(QString::number(library_.delay));
        }
    } else if (id == widget_id::chk_macro_no_delay) {
        library_.mode = static_cast<int32_t>(DelayMode::NoDelay);
        if (delayEdit_) {
            // The mode is already no delay, so OnDelayTextChanged ignores this 0 and the stored
            // fixed delay survives a later switch back.
            delayEdit_->setText(QStringLiteral("0"));
            SetDelayBoxEnabled(false);
        }
    } else {
        return;
    }
    // Saved once here for the mode, whatever text changes came before.
    SaveMacroLibrary(library_);
    SyncDelayModeChecks();
}

// Exactly the button of the current mode shows as checked (none for a mode
// outside 0-2).
void MacroRecordDlg::SyncDelayModeChecks() {
    for (size_t i = 0; i < delayModeButtons_.size(); ++i) {
        if (!delayModeButtons_[i]) continue;
        delayModeButtons_[i]->setCheckable(true);
        // Made checkable first; mode 1 checks only the fixed-delay button and clears the other
        // two.
        delayModeButtons_[i]->setChecked(static_cast<int64_t>(i) == library_.mode);
    }
}

void MacroRecordDlg::OnRecordSwitchClicked() {
    if (!recordSwitch_) return;
    // Without the key functions no key event arrives: the switch does not
    // pretend to record.
    if (keyFunctionsOff_) {
        recordSwitch_->setChecked(false);
        ShowNotice(AssignmentText(assignment_text::kRecordNeedsKeyFunctions));
        return;
    }
    // Recording needs a group to record into.
    if (SelectedGroupRow() < 0) {
        recordSwitch_->setChecked(false);
        return;
    }
    UpdateRecordCaption();
}

void MacroRecordDlg::UpdateRecordCaption() {
    if (!recordSwitch_) return;
    recordSwitch_->setText(
        MacroText(recordSwitch_->isChecked() ? macro_text::kStopRecord : macro_text::kStartRecord));
}

void MacroRecordDlg::OnDelayTextChanged(const QString& text) {
    // Only fixed mode stores typed delays; in the other modes the box shows 0 or the locked stored
    // value.
    if (library_.mode != static_cast<int32_t>(DelayMode::FixedDelay)) return;
    // "250ms" stores 250, an empty box stores 0; the library is saved on each keystroke.
    library_.delay = NumberOfText(text);
    SaveMacroLibrary(library_);
}

void MacroRecordDlg::OnRepeatTextChanged(const QString& text) {
    // Unlike the delay, every change is stored whatever the mode: "3x" stores 3, an empty box 0.
    library_.repeat = NumberOfText(text);
    SaveMacroLibrary(library_);
}

void MacroRecordDlg::OnTabChanged(int index) {
    // The tab index is stored as the type as it is.
    library_.type = index;
    SaveMacroLibrary(library_);
}

void MacroRecordDlg::OnMediaSelected(int index) {
    library_.media = index;
    SaveMacroLibrary(library_);
}

void MacroRecordDlg::OnFunctionSelected(int index) {
    library_.function = index;
    SaveMacroLibrary(library_);
}

void MacroRecordDlg::OnMacroGroupClicked(int32_t index, const QString&) {
    // A negative index shows the library's current group instead of a row.
    const int32_t shown = index < 0 ? library_.group : index;
    actionAdapter_.ShowGroup(shown);
    SetGroupFromSelection();
}

void MacroRecordDlg::ExportGroup() {
    const int row = SelectedGroupRow();
    if (!NamesIndex(library_.groups.size(), row)) {
        ShowMessageBox(MacroText(macro_text::kSelectGroupToExport), QMessageBox::Ok, this);
        return;
    }
    // Without a picker, or when the user cancels, nothing is written.
    const QString path = filePicker_ ? filePicker_(this, true) : QString();
    if (path.isEmpty()) return;
    // The file at the path is replaced as a whole.
    if (!WriteMacroGroupFile(library_.groups[row], path.toStdString())) {
        ShowMessageBox(MacroText(macro_text::kCannotWrite), QMessageBox::Ok, this);
    }
}

void MacroRecordDlg::ImportGroups() {
    const QString path = filePicker_ ? filePicker_(this, false) : QString();
    if (path.isEmpty()) return;
    MacroGroupFileContents contents = ReadMacroGroupFile(path.toStdString());
    if (!contents.ok) {
        // error holds a macro_text source text, translated only here.
        ShowMessageBox(MacroText(contents.error.c_str()), QMessageBox::Ok, this);
        return;
    }
    // Imported groups are appended at the end, so the selected index still names the same group
    // after the reset that drops the selection.
    const int selected = SelectedGroupRow();
    ImportMacroGroups(library_, std::move(contents.groups));
    groupAdapter_.Refresh();
    SelectGroupRow(selected);
    // The shown group's actions are read again after the library changed.
    actionAdapter_.Refresh();
}

bool MacroRecordDlg::ConfirmGroupDeletion(int row) {
    if (!NamesIndex(library_.groups.size(), row)) return false;
    const std::string& group = library_.groups[row].name;
    QStringList keys;
    // Without an assignment store no key is listed, and the question says no key uses the group.
    if (assignments_) {
        for (const KeyAssignment& a : assignments_->records) {
            // Keys are matched by the group's name as stored in the record; a key without a name
            // is listed by its code.
            if (a.Is(KeyAssignmentType::Macro) && a.group == group)
                keys << (a.name.empty() ? QString::number(a.code) : QString::fromStdString(a.name));
        }
    }
    using namespace assignment_text;
    const QString details = keys.isEmpty() ? AssignmentText(kGroupUsedByNone)
                                           : AssignmentText(kGroupUsedBy).arg(keys.join(", "));
    return ShowMessageBox(AssignmentText(kConfirmDeleteGroup).arg(QString::fromStdString(group)),
                          QMessageBox::Ok | QMessageBox::Cancel, this, details,
                          QMessageBox::Cancel) == QMessageBox::Ok;
}

void MacroRecordDlg::InsertActions(int row, const KeyActionDraft& draft) {
    const std::string name = draft.name.toStdString();
    if (draft.pressAndRelease) {
        // Press and release become two actions with the same key and delay: the press at `row`,
        // the release right after it, and the release ends selected.
        actionAdapter_.Insert(row, KeyAction{draft.code, kKeyStatePressed, draft.delay, name});
        actionAdapter_.Insert(row + 1, KeyAction{draft.code, kKeyStateReleased, draft.delay, name});
        SelectActionRow(row + 1);
    } else {
        actionAdapter_.Insert(row, KeyAction{draft.code, draft.state, draft.delay, name});
        SelectActionRow(row);
    }
}

void MacroRecordDlg::AddActionByHand() {
    if (!actionAdapter_.CurrentGroup()) {
        ShowNotice(AssignmentText(assignment_text::kNoGroupChosen));
        return;
    }
    // After the selected action, else at the end; the selected action's key
    // is the likely next one.
    const int selected = SelectedActionRow();
    const KeyAction* current = actionAdapter_.ActionAt(selected);
    KeyActionDraft start;
    // With no action selected the draft starts on code 0x41 named "A".
    start.code = current ? current->code : 0x41;
    start.name = current ? QString::fromStdString(current->name) : QStringLiteral("A");
    start.pressAndRelease = true;
    // The library's delay clamped to 0..kMaxActionDelay, so -20 becomes 0.
    start.delay = std::clamp<int32_t>(library_.delay, 0, kMaxActionDelay);
    const auto draft = actionEditor_ ? actionEditor_(this, start, true) : std::nullopt;
    // A cancelled editor, no editor, or a draft with code 0 adds nothing.
    if (!draft || draft->code == 0) return;
    // With row 2 selected the new actions start at row 3; with none selected they go after the
    // last row.
    InsertActions(current ? selected + 1 : actionAdapter_.rowCount(), *draft);
    if (actionList_) actionList_->scrollTo(actionList_->currentIndex());
}

void MacroRecordDlg::EditActionByHand() {
    const int row = SelectedActionRow();
    const KeyAction* action = actionAdapter_.ActionAt(row);
    if (!action) {
        ShowNotice(AssignmentText(assignment_text::kSelectAction));
        return;
    }
    KeyActionDraft start;
    start.code = action->code;
    start.name = QString::fromStdString(action->name);
    start.state = action->state;
    start.delay = action->delay;
    const auto draft = actionEditor_ ? actionEditor_(this, start, false) : std::nullopt;
    if (!draft || draft->code == 0) return;
    actionAdapter_.Replace(
        row, KeyAction{draft->code, draft->state, draft->delay, draft->name.toStdString()});
    SelectActionRow(row);
}

void MacroRecordDlg::DuplicateAction() {
    const int row = SelectedActionRow();
    const KeyAction* action = actionAdapter_.ActionAt(row);
    if (!action) {
        ShowNotice(AssignmentText(assignment_text::kSelectAction));
        return;
    }
    // Copied before Insert, which may move the action that `action` points at.
    const KeyAction copy = *action;
    actionAdapter_.Insert(row + 1, copy);
    SelectActionRow(row + 1);
}

int32_t MacroRecordDlg::PreviousActionDelay(int32_t now) const {
    switch (static_cast<DelayMode>(library_.mode)) {
        case DelayMode::RealDelay:
            // Milliseconds between this event and the last recorded one: events at 1200 and 1450
            // give 250.
            return now - lastEventTime_;
        case DelayMode::FixedDelay:
            return library_.delay;
        // No delay, and any mode outside the three, gives 0.
        default:
            return 0;
    }
}

bool MacroRecordDlg::OnKeyboardHookEvent(int*, WPARAM* wParam, LPARAM* lParam) {
    if (!wParam || !lParam) return false;
    const KBDLLHOOKSTRUCT* event = HookEventRecord(*lParam);
    if (!event) return false;
    // Tab 0 records macro actions and tab 1 captures a single key; every other tab returns false.
    switch (CurrentTab()) {
        case 0:
            return RecordMacroEvent(*wParam, *event);
        case 1:
            return CaptureSingleKey(*wParam, *event);
        default:
            return false;
    }
}

bool MacroRecordDlg::RecordMacroEvent(WPARAM message, const KBDLLHOOKSTRUCT& event) {
    // Returns false while not recording, and true for every event it sees while recording.
    if (!recordSwitch_ || !recordSwitch_->isChecked()) return false;
    const bool down = IsKeyDownMessage(message);
    // Messages that are neither key down nor key up return true without adding an action.
    if (!down && !IsKeyUpMessage(message)) return true;
    const int rows = actionAdapter_.rowCount();
    // A recording never starts with a release.
    if (!down && rows == 0) return true;

    const int32_t now = clock_ ? clock_() : MillisecondsSinceProgramStart();
    // The previous action waits until this event. Before the first event of
    // this dialog there is no measured time: that action keeps its delay.
    const bool measured =
        library_.mode != static_cast<int32_t>(DelayMode::RealDelay) || lastEventTime_ >= 0;
    // The delay belongs to the previous action, which waits until this event: in real-delay mode
    // with the last event at 1000 and now 1300, the last row's delay becomes 300.
    if (rows > 0 && measured) actionAdapter_.SetDelay(rows - 1, PreviousActionDelay(now));

    const std::optional<std::string_view> name = KeyNameForEvent(event.vkCode, event.flags);
    // Only the low byte is stored as the code while the name comes from the extended form, so
    // keypad Enter is stored as 0x0D named "Pad Enter"; the new action's delay stays 0 until the
    // next event sets it.
    actionAdapter_.Append(static_cast<int32_t>(event.vkCode & 0xFF),
                          name ? QString::fromUtf8(name->data(), name->size()) : QString(),
                          down ? kKeyStatePressed : kKeyStateReleased, 0);
    if (actionList_) actionList_->scrollToBottom();
    lastEventTime_ = now;
    return true;
}

bool MacroRecordDlg::FindSingleKey(const CoordButtonImage* picture, int32_t skcode,
                                   CoordButton* out) {
    // Code 0 means no key.
    if (!picture || skcode == 0) return false;
    if (picture->GetButton(skcode, out)) return true;
    // A plain code also matches its extended button: 0x2D tries 0x2D, then 0x12D.
    return skcode > 0 && skcode <= 0xFF && picture->GetButton(skcode | 0x100, out);
}

bool MacroRecordDlg::CaptureSingleKey(WPARAM message, const KBDLLHOOKSTRUCT& event) {
    if (!IsKeyDownMessage(message)) return false;
    // Only key downs set the key, and every one of them returns true.
    library_.skcode = static_cast<int32_t>(event.vkCode);
    // The text names the key that is stored and later sent, as the key's label
    // and the reopened dialog do: the keypad's Enter is stored (and sent) as
    // Enter, since the stored code has no room for the extended flag.
    CoordButton button;
    if (FindSingleKey(picture_, library_.skcode, &button) && singleKeyText_)
        singleKeyText_->setText(button.name);
    return true;
}

}  // namespace keylume
