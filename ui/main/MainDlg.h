#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "ui/main/LightingAfterResume.h"

class QCloseEvent;
class QMenu;
class QSystemTrayIcon;

namespace keylume {

class CoordButtonImage;
struct KeyAssignment;
class HidBackend;
class ICoordButtonClickListener;
class KeyAssignmentPage;
class ProfileSwitcher;
class HidDevice;
class IHostServices;
class IKeyboardHookListener;
class SelectedKeyMap;

// What the main window needs from start-up: the device backend (the Linux
// hidraw backend or the simulated keyboard) and the host services that carry
// out key assignments. Both are owned by the caller and outlive the window.
struct MainDlgSetup {
    HidBackend* hidBackend = nullptr;       // the keyboard's HID backend and its monitor
    IHostServices* hostServices = nullptr;  // strokes, launches, session lock
    // Whether the desktop shows tray icons; empty: ask Qt. Without a tray,
    // btn_min minimises instead of hiding, so the window can be found again.
    std::function<bool()> isTrayAvailable;
};

// The utility's one main window: lighting page, keyboard picture, window
// commands, tray icon and language. Owns the keyboard device, the device
// worker and the key action executor.
//
// Life: construct (the layout "LAYOUT:XML_MAINWND" is loaded), OnInitDialog()
// (binds the keyboard or, when there is none, says so and destroys the window),
// run the event loop; the window ends the loop when it is destroyed (close
// button, exit command, keyboard removed). The object itself is deleted by the
// caller after the loop.
class CMainDlg : public QWidget {
    Q_OBJECT
  public:
    // Menu command ids.
    static constexpr int kCmdFirmwareCheck = 1;
    static constexpr int kCmdExit = 6;
    // On/off item of the "more" menu: an autostart entry starts the utility with the desktop.
    static constexpr int kCmdAutostart = 7;
    // On/off item of the "more" menu: keep running without the keyboard (stored).
    static constexpr int kCmdKeepRunning = 20;

    enum class DeviceEvent { Arrival, Removal };

    explicit CMainDlg(const MainDlgSetup& setup, QWidget* parent = nullptr);
    ~CMainDlg() override;

    // False when the main layout could not be loaded; the window is then empty.
    bool IsLayoutLoaded() const;

    // Finds the widgets, opens the keyboard, shows the stored state, starts the
    // worker. Returns 0. Without a keyboard: the warning, then DestroyWindow().
    int OnInitDialog();

    // Shows, restores and raises the window (a second start asks for this).
    void BringToFront();

    // Ends the window: stops the worker, removes the tray icon, hides, emits
    // windowDestroyed() and ends the event loop. Safe to call more than once.
    void DestroyWindow();
    bool IsWindowDestroyed() const;

    // Arrival or removal of a HID interface, with its identity text.
    int OnDeviceChange(DeviceEvent event, const std::string& path);
    // The session is about to be suspended (true) or has resumed (false):
    // after a resume the lighting is sent again (LightingAfterResume.h).
    void OnPrepareForSleep(bool sleeping);
    // The waits of that restoration; before OnInitDialog (tests shorten them).
    void SetResumeTimings(const ResumeTimings& timings);

    // A command event of a widget, by name first, then by id; true when handled.
    bool OnCommand(const QString& name, int id);
    // A chosen menu item (both menus). Ids other than 1, 6, 7 and 20 are ignored.
    void OnMenuCommand(int id);
    // The tray icon: a left click hides the window shown, or shows, restores
    // and raises a hidden or minimised one.
    void OnTrayLeftClick();
    // Retranslates the open window. Not stored.
    void SwitchUiLanguage(bool chinese);
    void ShowMoreMenu();

    // Lighting page.
    void LoadEffectPage(bool select);
    void SaveEffectPage();
    void LoadSidePage(bool select);
    void SaveSidePage();

    // Firmware version and factory reset.
    void QueryFirmwareVersion();
    void ShowFirmwareVersion();
    void CheckFirmware();
    void RestoreFactorySettings();
    int FirmwareVersion() const;
    bool IsRestoringFactory() const;

    // Checks every assigned key on the picture and gives it its label.
    void MarkAssignedKeys();
    // The same for one key: checked with its label exactly when it has a
    // stored assignment.
    void MarkAssignedKey(int32_t id);
    // Whether the key functions are on (the keyboard hook runs).
    bool KeyFunctionsOn() const;
    // The overview of assigned keys, modal.
    void ShowAssignmentOverview();

    // For the key assignment page.
    CoordButtonImage* KeyboardPicture() const;
    SelectedKeyMap& SelectedKeys();
    bool IsKeyboardOpen() const;
    HidDevice& Device();
    // The key assignment dialog while it is open (key events go to it while it
    // records), else null.
    void SetOpenAssignmentDialog(IKeyboardHookListener* dialog);
    // Who handles presses and releases on the keyboard picture's keys instead of
    // the window's key assignment page; not owned, null for the page.
    void SetKeyClickListener(ICoordButtonClickListener* listener);
    // The key assignment page; null until the window is initialised or when the
    // layout has no keyboard picture.
    KeyAssignmentPage* KeyPage() const;
    // The profiles: switching, new, rename, delete.
    ProfileSwitcher& Profiles();

    // The loaded layout's widget with this name, or null (for tests and tools).
    QWidget* FindChildWidget(const QString& name) const;
    // The tray icon and its menu once the window is initialised (null before,
    // and the menu also when its resource is missing).
    QSystemTrayIcon* TrayIcon() const;
    QMenu* TrayMenu() const;

  signals:
    void windowDestroyed();
    // The keyboard was bound again after it arrived (true), or it was removed (false).
    void keyboardConnectionChanged(bool connected);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BindWidgets();
    // The connection state's label and tray line, and the lighting after a resume.
    void StartFollowingPresence();
    void CreateTrayIcon();
    void BuildTrayMenu();
    // Sets the texts the window gives in code again in the current language.
    void Retranslate();
    void UpdateKeyTips();
    QString AssignedKeyTip(const KeyAssignment& assignment) const;
    void UpdateMaximiseButtons();
    void UpdateLanguageButtons();

    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace keylume
