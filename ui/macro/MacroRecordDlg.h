#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "keys/IKeyboardHookListener.h"
#include "settings/KeyAssignment.h"
#include "ui/macro/AssignmentChoice.h"
#include "ui/macro/KeyActionEditor.h"
#include "ui/macro/KeyAndDelayAdapter.h"
#include "ui/macro/MacroGroupAdapter.h"
#include "ui/macro/RecordingClock.h"

class QAbstractButton;
class QAbstractItemView;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QStackedWidget;

namespace keylume {

struct AppConfig;
struct KeyAssignmentStore;
struct MacroLibrary;
class CoordButtonImage;
struct CoordButton;
class ResourceIndex;
class SelectedKeyMap;

// The modal key assignment dialog, from the layout "LAYOUT:macro". Its four
// tabs choose what the selected keys do: a macro (with a repeat count), a
// single other key, a host function or a key combination. On the macro tab the
// user manages the macro groups, edits their actions and records new ones from
// the keyboard. Every choice goes straight into the MacroLibrary (most are
// saved at once); the caller reads the library when the dialog has ended.
//
// exec() ends with kResultOk (btnOK), kResultCancel (btnCancel) or
// kResultDelete (btnDelete: remove the selected keys' assignment).
class MacroRecordDlg : public QDialog,
                       public IKeyboardHookListener,
                       public IOnMacroGroupClickedListener {
    Q_OBJECT
  public:
    static constexpr int kResultOk = 1;
    static constexpr int kResultCancel = 2;
    static constexpr int kResultDelete = 65596;  // the id of btnDelete

    // Chooses the file of a group export (save) or import (open); empty when
    // the user cancelled. The default asks with a file dialog.
    using FilePicker = std::function<QString(QWidget* parent, bool save)>;
    // Edits a hand-written key action, starting from `start`; none when the
    // user cancelled. The default runs a KeyActionEditor.
    using ActionEditor = std::function<std::optional<KeyActionDraft>(
        QWidget* parent, const KeyActionDraft& start, bool adding)>;

    // The highest repeat count the repeat box takes.
    static constexpr int kMaxRepeat = 999;

    // `picture` may be null (no key names for single keys). The library, the
    // picture and the map must outlive the dialog. Loads the layout from
    // `resources` (the program's resource set when null).
    MacroRecordDlg(MacroLibrary& library, CoordButtonImage* picture, SelectedKeyMap& selectedKeys,
                   QWidget* parent = nullptr, const AppConfig* config = nullptr,
                   const ResourceIndex* resources = nullptr);
    ~MacroRecordDlg() override;

    bool IsLayoutLoaded() const { return content_ != nullptr; }

    // Before the dialog opens: the key's stored assignment, which the dialog
    // then shows instead of the last choices (null: the last choices).
    void SetStoredAssignment(const KeyAssignment* assignment);
    // True when OK would give the stored assignment again: nothing that
    // decides it was changed since the dialog opened on it.
    bool StoredAssignmentUnchanged() const;
    // Before the dialog opens: whether the key functions are off (recording
    // and single-key capture then explain instead of waiting for keys).
    void SetKeyFunctionsOff(bool off) { keyFunctionsOff_ = off; }
    // The key assignments, to name the keys a group deletion concerns; may be null.
    void SetKeyAssignments(const KeyAssignmentStore* store) { assignments_ = store; }
    void SetActionEditor(ActionEditor editor) { actionEditor_ = std::move(editor); }
    // The sentence the dialog shows above its tabs (empty when none).
    QString NoticeText() const;

    // The dialog's opening: finds the widgets and shows the library's state.
    // exec() and show() run it once; tests may call it before.
    void OnInitDialog();

    // A click on the widget named `name` (button id `id`): the dialog's command
    // handling. Buttons of the layout call it; tests may too.
    void OnCommand(const QString& name, int id);

    // The recorder: key events from the main window's hook listener while the
    // dialog is open. True consumes the event.
    bool OnKeyboardHookEvent(int* nCode, WPARAM* wParam, LPARAM* lParam) override;

    // A click on a group row of macro_group.
    void OnMacroGroupClicked(int32_t index, const QString& name) override;

    // The picture's key for a single-key code: the key with this id, else, for
    // a virtual-key code, its extended key (the picture gives the arrows, Insert,
    // the right Ctrl and such their code plus 0x100). False when there is none.
    static bool FindSingleKey(const CoordButtonImage* picture, int32_t skcode, CoordButton* out);

    void SetRecordingClock(RecordingClock clock) { clock_ = std::move(clock); }
    void SetFilePicker(FilePicker picker) { filePicker_ = std::move(picker); }

    int32_t LastEventTime() const { return lastEventTime_; }
    MacroGroupAdapter& GroupAdapter() { return groupAdapter_; }
    KeyAndDelayAdapter& ActionAdapter() { return actionAdapter_; }
    // The loaded layout's widget with this name, or null.
    QWidget* FindChildWidget(const QString& name) const;

    // Ends the dialog; an assigned key looked at without a change gives the
    // library its last choices back.
    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void FindWidgets();
    void ConnectCommands();
    void Subscribe();
    void FillComboBoxes();

    int CurrentTab() const;
    void SelectTab(int index);
    int SelectedGroupRow() const;
    void SelectGroupRow(int row);
    void FollowGroupSelection();
    int SelectedActionRow() const;
    void SelectActionRow(int row);
    void SetGroupFromSelection();

    void OnDelayMode(int id);
    void SyncDelayModeChecks();
    void OnRecordSwitchClicked();
    void UpdateRecordCaption();
    void OnDelayTextChanged(const QString& text);
    void OnRepeatTextChanged(const QString& text);
    void OnTabChanged(int index);
    void OnMediaSelected(int index);
    void OnFunctionSelected(int index);

    void ExportGroup();
    void ImportGroups();
    bool ConfirmGroupDeletion(int row);
    void AddActionByHand();
    void EditActionByHand();
    void DuplicateAction();
    void InsertActions(int row, const KeyActionDraft& draft);

    void AddHandEditButtons();
    void AddSingleKeyChooser();
    void FillSingleKeyChooser();
    void RetranslateOwnTexts();
    void ShowNotice(const QString& text);
    void SetDelayBoxEnabled(bool enabled);
    void SyncSpinBoxes();

    int32_t PreviousActionDelay(int32_t now) const;
    bool RecordMacroEvent(WPARAM message, const struct KBDLLHOOKSTRUCT& event);
    bool CaptureSingleKey(WPARAM message, const struct KBDLLHOOKSTRUCT& event);

    // Fields in the order the dialog uses them.
    QAbstractItemView* groupList_ = nullptr;   // macro_group
    QAbstractItemView* actionList_ = nullptr;  // key_info
    int32_t lastEventTime_ = -1;
    std::array<QAbstractButton*, 3> delayModeButtons_{};  // position i is DelayMode i
    QLineEdit* repeatEdit_ = nullptr;                     // edit_macro_repeat_times
    QLineEdit* delayEdit_ = nullptr;                      // edit_macro_delay_time
    QAbstractButton* recordSwitch_ = nullptr;             // chk_macro_record
    QAbstractButton* singleRecord_ = nullptr;             // chk_single_record
    QLabel* singleKeyText_ = nullptr;                     // edit_single_key
    QTabWidget* tabs_ = nullptr;                          // tab_macro_mode_selection
    QStackedWidget* tabStack_ = nullptr;                  // the same, when a plain stack
    QComboBox* mediaKeys_ = nullptr;                      // cmb_media_keys
    QComboBox* functionKeys_ = nullptr;                   // cmb_function_keys
    QLabel* recordingKeysText_ = nullptr;                 // text_recording_keys
    QSpinBox* repeatSpin_ = nullptr;                      // holds repeatEdit_
    QSpinBox* delaySpin_ = nullptr;                       // holds delayEdit_
    QLabel* notice_ = nullptr;                            // text_assignment_notice
    QComboBox* singleKeyChooser_ = nullptr;               // cmb_single_key

    MacroGroupAdapter groupAdapter_;
    KeyAndDelayAdapter actionAdapter_;

    MacroLibrary& library_;
    CoordButtonImage* picture_;
    SelectedKeyMap& selectedKeys_;
    const AppConfig& config_;

    QWidget* content_ = nullptr;  // the loaded layout
    bool initialised_ = false;
    bool selectingGroupInCode_ = false;  // selection changes made by the dialog itself
    RecordingClock clock_;
    FilePicker filePicker_;
    ActionEditor actionEditor_;

    // The stored assignment the dialog opened on, the choices that give it,
    // its group's actions then, and the last choices to go back to when it
    // ends with the assignment unchanged.
    std::optional<KeyAssignment> stored_;
    AssignmentChoice openedChoice_;
    std::vector<KeyAction> openedGroupActions_;
    AssignmentChoice lastChoice_;
    bool ended_ = false;
    bool unchangedAtEnd_ = false;
    bool keyFunctionsOff_ = false;
    const KeyAssignmentStore* assignments_ = nullptr;
};

}  // namespace keylume
