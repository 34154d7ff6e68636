#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

#include "settings/KeyAssignment.h"
#include "ui/widgets/ICoordButtonClickListener.h"

namespace keylume {

struct AppConfig;
struct KeyAssignmentStore;
struct MacroLibrary;
class CoordButtonImage;
class IKeyboardHookListener;
class MacroRecordDlg;
class ResourceIndex;
class SelectedKeyMap;

// The key assignment page of the main window: a released click on a key of the
// keyboard picture opens the key assignment dialog for that key. On OK the key
// gets the assignment the dialog's choices describe (stored in record.xml,
// checked and labelled on the picture); the dialog's delete button removes the
// key's assignment; cancelling changes nothing.
class KeyAssignmentPage : public ICoordButtonClickListener {
  public:
    struct Context {
        QWidget* parent = nullptr;  // the main window, parent of the dialog
        // The keyboard picture, asked for at each click (the main window finds
        // it only when it initialises); may give null.
        std::function<CoordButtonImage*()> picture;
        SelectedKeyMap* selectedKeys = nullptr;
        std::function<bool()> isKeyboardOpen;
        // Tells the key event handling which dialog is open (null when none).
        std::function<void(IKeyboardHookListener*)> setOpenDialog;
        // Whether the key functions are on (the keyboard hook runs); empty: on.
        std::function<bool()> keyFunctionsOn;
        // Tells the window that a key's assignment changed (its marks follow).
        std::function<void(int32_t id)> assignmentChanged;
        MacroLibrary* library = nullptr;           // GetMacroLibrary() when null
        KeyAssignmentStore* store = nullptr;       // GetKeyAssignmentStore() when null
        const AppConfig* config = nullptr;         // GetAppConfig() when null
        const ResourceIndex* resources = nullptr;  // GetResourceIndex() when null
    };

    // Runs the dialog modally and returns its result; the default is exec().
    using DialogRunner = std::function<int(MacroRecordDlg& dialog)>;

    explicit KeyAssignmentPage(Context context);

    // The context of the main window `window` (CMainDlg), which must outlive the page.
    template <class MainWindow>
    static Context ContextFor(MainWindow& window) {
        Context c;
        c.parent = &window;
        c.picture = [&window] { return window.KeyboardPicture(); };
        c.selectedKeys = &window.SelectedKeys();
        c.isKeyboardOpen = [&window] { return window.IsKeyboardOpen(); };
        c.setOpenDialog = [&window](IKeyboardHookListener* d) {
            window.SetOpenAssignmentDialog(d);
        };
        c.keyFunctionsOn = [&window] { return window.KeyFunctionsOn(); };
        c.assignmentChanged = [&window](int32_t id) { window.MarkAssignedKey(id); };
        return c;
    }

    void SetDialogRunner(DialogRunner runner) { runner_ = std::move(runner); }

    // Only releases on a key open the dialog, and only with the keyboard
    // connected. Returns 0 always, so the picture's own press handling applies.
    int OnCoordButtonClick(int32_t id, QString name, int phase, uint32_t keyState, int x,
                           int y) override;

    // Opens the dialog for the key `id` named `name` as a click does (the
    // overview of assigned keys opens entries this way); false when the
    // keyboard is not open.
    bool OpenKey(int32_t id, const QString& name);
    // Removes the key's assignment, as the dialog's delete button does.
    void RemoveKey(int32_t id);

    // The assignment the library's choices give the key `id` named `name`;
    // none when the chosen entry does not exist.
    static std::optional<KeyAssignment> BuildKeyAssignment(int32_t id, const QString& name,
                                                           const MacroLibrary& library,
                                                           const AppConfig& config,
                                                           const CoordButtonImage* picture);

    // The tooltip of an assigned key: its name, then " : " and the translated
    // label of what is assigned.
    static QString AssignedKeyLabel(const KeyAssignment& assignment);

  private:
    void Confirm(int32_t id, const QString& name, CoordButtonImage* picture);
    void RemoveAssignment(int32_t id, CoordButtonImage* picture);

    Context ctx_;
    DialogRunner runner_;
};

}  // namespace keylume
