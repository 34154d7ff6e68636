#pragma once

#include <stdlib.h>

#include <QAbstractButton>
#include <QApplication>
#include <QString>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/MessageBox.h"
#include "app/ResourceIndex.h"
#include "keys/KeyboardHookTypes.h"
#include "settings/AppConfig.h"
#include "settings/MacroLibrary.h"
#include "tests/support/TempFolder.h"
#include "ui/macro/MacroRecordDlg.h"
#include "ui/macro/SelectedKeyMap.h"
#include "ui/widgets/CoordButtonImage.h"

namespace keylume::testing {

inline QApplication& App() {
    static int argc = 1;
    static char name[] = "macro-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

using ScratchFolder = TempFolder;

inline bool FileExists(const std::string& path) {
    return std::filesystem::exists(path);
}

// The program's own resource set, with the macro editor's layout.
inline ResourceIndex MacroResources() {
    ResourceIndex index;
    index.Load(QStringLiteral(KEYLUME_SOURCE_DIR "/uires"));  // the index file may be absent
    index.Add(QStringLiteral("layout"), QStringLiteral("macro"), QStringLiteral("layout/macro.ui"));
    return index;
}

inline MacroGroup Group(const std::string& name, std::vector<KeyAction> actions = {}) {
    MacroGroup g;
    g.name = name;
    g.actions = std::move(actions);
    return g;
}

// A keyboard picture with seven keys (extended ones with 0x100 in their id), a library saved in a
// scratch folder, a configuration with two functions and two combinations, and the dialog.
class MacroDialogTest : public ::testing::Test {
  public:
    MacroDialogTest() {
        library.filePath = folder.File("macro.xml");
        config.functionKeys = {{"Play", 0xB3, "", ""}, {"Calculator", 10001, "calc", ""}};
        config.keyCombos = {{"Copy", {{17, 0}, {67, 10}}}, {"Empty", {}}};
        const std::string positions = folder.Write("positions.xml", R"(<positions>
  <k id="27" name="Esc" rect="0,0,20,20"/>
  <k id="112" name="F1" rect="20,0,20,20"/>
  <k id="116" name="F5" rect="40,0,20,20"/>
  <k id="65" name="A" rect="60,0,20,20"/>
  <k id="13" name="Enter" rect="80,0,20,20"/>
  <k id="269" name="Pad Enter" rect="100,0,20,20"/>
  <k id="293" name="ArrowLeft" rect="120,0,20,20"/>
</positions>)");
        picture.SetPositionsFile(QString::fromStdString(positions));
        // Questions are answered by the test (`answer`), never by a person.
        SetMessageBoxHook([this](const MessageBoxRequest& r) {
            boxes.push_back(r);
            return answer;
        });
    }
    ~MacroDialogTest() override { SetMessageBoxHook({}); }

    // Builds and opens the dialog for the library as the test left it.
    MacroRecordDlg& Open() {
        dialog =
            std::make_unique<MacroRecordDlg>(library, &picture, keys, nullptr, &config, &resources);
        EXPECT_TRUE(dialog->IsLayoutLoaded());
        dialog->SetRecordingClock([this] { return now; });
        dialog->OnInitDialog();
        return *dialog;
    }

    template <class T = QWidget>
    T* Widget(const char* name) {
        return qobject_cast<T*>(dialog->FindChildWidget(QString::fromLatin1(name)));
    }

    // A real click on the dialog's button `name`.
    void Click(const char* name) {
        auto* button = Widget<QAbstractButton>(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }

    // One hook event; true when the dialog consumed it.
    bool Key(WPARAM message, uint32_t vk, uint32_t flags = 0) {
        KBDLLHOOKSTRUCT event;
        event.vkCode = vk;
        event.flags = flags;
        int code = HC_ACTION;
        WPARAM w = message;
        LPARAM l = HookLParam(&event);
        const bool consumed = dialog->OnKeyboardHookEvent(&code, &w, &l);
        EXPECT_EQ(w, message);  // the dialog reads the values and changes none
        return consumed;
    }

    std::string SavedFile() const { return ReadText(library.filePath); }
    void ForgetFile() const { std::filesystem::remove(library.filePath); }

    QApplication& app = App();  // before every widget
    ScratchFolder folder;
    ResourceIndex resources = MacroResources();
    MacroLibrary library;
    AppConfig config;
    CoordButtonImage picture;
    SelectedKeyMap keys;
    int32_t now = 1000;
    std::vector<MessageBoxRequest> boxes;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    std::unique_ptr<MacroRecordDlg> dialog;
};

}  // namespace keylume::testing
