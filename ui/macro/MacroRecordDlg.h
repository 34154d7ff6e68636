#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "keys/IKeyboardHookListener.h"
#include "ui/macro/KeyAndDelayAdapter.h"
#include "ui/macro/MacroGroupAdapter.h"
#include "ui/macro/RecordingClock.h"

class QAbstractButton;
class QAbstractItemView;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QStackedWidget;

namespace keylume {

struct AppConfig;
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

    // `picture` may be null (no key names for single keys). The library, the
    // picture and the map must outlive the dialog. Loads the layout from
    // `resources` (the program's resource set when null).
    MacroRecordDlg(MacroLibrary& library, CoordButtonImage* picture, SelectedKeyMap& selectedKeys,
                   QWidget* parent = nullptr, const AppConfig* config = nullptr,
                   const ResourceIndex* resources = nullptr);
    ~MacroRecordDlg() override;

    bool IsLayoutLoaded() const { return content_ != nullptr; }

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
};

}  // namespace keylume
