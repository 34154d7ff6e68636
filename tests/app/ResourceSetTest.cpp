// Checks the resource set the program ships in uires: every resource the code
// asks for is there, the layouts hold the named widgets with the classes the
// code expects, and every text shown is translated.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QWidget>
#include <pugixml.hpp>
#include <span>

#include "app/LayoutLoader.h"
#include "app/MenuResource.h"
#include "app/MessageBox.h"
#include "app/NamedIds.h"
#include "app/ResourceIndex.h"
#include "app/StringTable.h"
#include "app/TranslatorManager.h"
#include "app/TsTranslator.h"
#include "app/WidgetLookup.h"
#include "tests/app/ScratchFolder.h"
#include "ui/macro/KeyAssignmentTexts.h"
#include "ui/form/AccessTexts.h"
#include "ui/macro/MacroTexts.h"
#include "ui/main/KeepRunningTexts.h"
#include "ui/main/MainWindowTexts.h"
#include "ui/main/ProfileTexts.h"

namespace keylume {
namespace {

// Fixture that loads the index of the source tree's uires folder before each test; a failed load
// aborts the test and prints the index's error.
class ResourceSetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(resources_.Load(testing::SourceResourceFolder()))
            << resources_.ErrorString().toStdString();
    }

    // Reads the named resource and hands its bytes to the translator. A missing resource or a
    // rejected file fails the test without aborting it, so the other translator is still checked.
    void LoadTranslator(TsTranslator& translator, const char* name) {
        const auto bytes = resources_.Read(QString::fromLatin1(name));
        EXPECT_TRUE(bytes && translator.LoadFromData(*bytes)) << name;
    }

    ResourceIndex resources_;
};

// The texts a layout shows, with its translation context (the top class).
struct LayoutTexts {
    QString context;
    QStringList texts;
};

// Parses a Qt Designer ui document with pugixml. The top-level class becomes the context, and
// every string element not marked notr='true' becomes a text, kept in first-seen order. A document
// that fails to parse gives an empty context and list.
LayoutTexts TextsOf(const QByteArray& ui) {
    LayoutTexts result;
    pugi::xml_document doc;
    if (!doc.load_buffer(ui.constData(), static_cast<size_t>(ui.size()))) return result;
    result.context = QString::fromUtf8(doc.child("ui").child_value("class"));
    for (const pugi::xpath_node& node : doc.select_nodes("//string[not(@notr='true')]")) {
        const QString text = QString::fromUtf8(node.node().child_value());
        // Empty strings and repeats are dropped, so each text is checked once per layout.
        if (!text.isEmpty() && !result.texts.contains(text)) result.texts.append(text);
    }
    return result;
}

TEST_F(ResourceSetTest, EveryResourceTheProgramAsksForIsThere) {
    const char* names[] = {
        "uidef:xml_init",
        "LAYOUT:XML_MAINWND",
        "LAYOUT:macro",
        "values:string",
        "values:color",
        "values:skin",
        "ICON:ICON_LOGO",
        "translator:lang_cn",
        "translator:lang_en",
        "SMENU:menu_tray",
        "smenuex:menu_more",
        "xml:keyboard_positions",
        "main:img_keboard_normal_png",
        "main:img_keboard_floating_png",
        "main:img_keboard_checked_png",
        "main:img_keboard_pressed_png",
    };
    // Keys are given in mixed case, which the index's lookup ignores.
    for (const char* name : names)
        EXPECT_TRUE(resources_.Contains(QString::fromLatin1(name))) << name;
    // Every indexed file exists (the keyboard pictures join with their folder).
    for (auto it = resources_.Entries().constBegin(); it != resources_.Entries().constEnd(); ++it) {
        // Entries under a keyboard folder are skipped when the source tree has no uires/keyboard
        // folder, so a tree without those pictures still passes.
        if (it.value().contains(QLatin1String("/keyboard/")) &&
            !QFileInfo::exists(resources_.Folder() + QStringLiteral("/keyboard")))
            continue;
        // Entry values are resolved file paths, so each must name an existing regular file.
        EXPECT_TRUE(QFileInfo(it.value()).isFile()) << it.key().toStdString();
    }
}

TEST_F(ResourceSetTest, StringTableNamesTheInstance) {
    StringTable table;
    ASSERT_TRUE(table.Load(resources_));
    // The string table's first entry and InstanceName must give the same name.
    EXPECT_EQ(table.At(0), QStringLiteral("keylume"));
    EXPECT_EQ(InstanceName(resources_), QStringLiteral("keylume"));
}

TEST_F(ResourceSetTest, MenusCarryTheFirmwareCheckAndExitCommands) {
    // Both the tray menu and the more menu must hold items with the firmware check and exit
    // command ids.
    for (const char* name : {"SMENU:menu_tray", "SMENUEX:menu_more"}) {
        const auto menu = MenuResource::Load(resources_, QString::fromLatin1(name));
        ASSERT_TRUE(menu) << name;
        QList<int> ids;
        for (const MenuItemSpec& item : menu->Items()) ids.append(item.id);
        EXPECT_TRUE(ids.contains(kCmdFirmwareCheck)) << name;
        EXPECT_TRUE(ids.contains(kCmdExit)) << name;
    }
}

TEST_F(ResourceSetTest, LayoutsHoldTheNamedWidgetsWithTheirClasses) {
    // The program's widget classes are registered before any layout is loaded.
    RegisterProgramWidgetClasses();
    LayoutLoader loader(resources_);
    const struct {
        const char* resource;
        LayoutWindow window;
    } layouts[] = {{"LAYOUT:XML_MAINWND", LayoutWindow::MainWindow},
                   {"LAYOUT:macro", LayoutWindow::MacroEditor}};
    for (const auto& layout : layouts) {
        std::unique_ptr<QWidget> root(loader.LoadLayout(QString::fromLatin1(layout.resource)));
        ASSERT_TRUE(root) << loader.ErrorString().toStdString();
        // kNamedIds lists each id the code looks up, with its window, object name and expected
        // class; only entries for the current layout's window are checked.
        for (const NamedId& entry : kNamedIds) {
            if (entry.window != layout.window) continue;
            const QString name = QString::fromUtf8(entry.name.data(), entry.name.size());
            // The widget is found by numeric id; its object name must match the entry's name, and
            // its class must pass WidgetHasLayoutClass.
            QWidget* widget = FindWidgetById(root.get(), entry.id);
            ASSERT_NE(widget, nullptr) << layout.resource << ": " << entry.name;
            EXPECT_EQ(widget->objectName(), name);
            EXPECT_TRUE(WidgetHasLayoutClass(widget, entry.layoutClass))
                << entry.name << " is no " << entry.layoutClass << " but a "
                << widget->metaObject()->className();
        }
    }
    // The window commands found by name only.
    std::unique_ptr<QWidget> main(loader.LoadLayout(QStringLiteral("LAYOUT:XML_MAINWND")));
    // The layout is loaded again because each root from the loop was destroyed at the end of its
    // iteration.
    for (const char* name : {"btn_max", "btn_restore", "zh_cn", "jp"})
        EXPECT_NE(FindWidgetByName(main.get(), QString::fromLatin1(name)), nullptr) << name;
}

// Gathers every user-visible text with its translation context, then requires both translators to
// hold each pair.
TEST_F(ResourceSetTest, TranslatorsCoverEveryTextOfTheLayoutsAndMenus) {
    TsTranslator chinese, english;
    LoadTranslator(chinese, "translator:lang_cn");
    LoadTranslator(english, "translator:lang_en");
    // Each translator must report the language code of its file.
    EXPECT_EQ(chinese.Language(), QStringLiteral("zh_CN"));
    EXPECT_EQ(english.Language(), QStringLiteral("en"));

    std::vector<LayoutTexts> all;
    for (const char* layout : {"LAYOUT:XML_MAINWND", "LAYOUT:macro"}) {
        const auto bytes = resources_.Read(QString::fromLatin1(layout));
        ASSERT_TRUE(bytes) << layout;
        all.push_back(TextsOf(*bytes));
        EXPECT_FALSE(all.back().context.isEmpty()) << layout;
    }
    // All menu item texts share one context; separators carry no text and are left out.
    LayoutTexts menus{QString::fromLatin1(kMenuTranslationContext), {}};
    for (const char* name : {"SMENU:menu_tray", "SMENUEX:menu_more"}) {
        const auto menu = MenuResource::Load(resources_, QString::fromLatin1(name));
        ASSERT_TRUE(menu) << name;
        for (const MenuItemSpec& item : menu->Items())
            if (!item.separator) menus.texts.append(item.text);
    }
    all.push_back(menus);
    // Texts the windows set in code: the main window's, the firmware label's
    // parts, the message box caption, the side slider's label, the macro editor's.
    LayoutTexts mainWindow{QString(), {"Firmware", ": ", "Early version", kMessageBoxCaption}};
    for (const char* text : main_text::kAll) mainWindow.texts.append(QString::fromUtf8(text));
    all.push_back(mainWindow);
    // The side slider labels are checked under the layout's context rather than a code context.
    all.push_back({QString::fromLatin1(main_text::kLayoutContext),
                   {main_text::kSideSpeed, main_text::kSideBrightness}});
    LayoutTexts macroEditor{QString::fromLatin1(kMacroEditorContext), {}};
    for (const char* text : macro_text::kAll) macroEditor.texts.append(QString::fromUtf8(text));
    all.push_back(macroEditor);
    LayoutTexts keepRunning{QString::fromLatin1(keep_running_text::kContext), {}};
    for (const char* text : keep_running_text::kAll)
        keepRunning.texts.append(QString::fromUtf8(text));
    all.push_back(keepRunning);
    LayoutTexts profiles{QString::fromLatin1(profile_text::kContext), {}};
    for (const char* text : profile_text::kAll) profiles.texts.append(QString::fromUtf8(text));
    all.push_back(profiles);
    LayoutTexts keyAssignment{QString::fromLatin1(kKeyAssignmentContext), {}};
    for (const char* text : assignment_text::kAll)
        keyAssignment.texts.append(QString::fromUtf8(text));
    all.push_back(keyAssignment);
    LayoutTexts access{QString::fromLatin1(kWindowAccessContext),
                       {access_text::kShortcutsTitle,
                        QString::fromUtf8(access_text::kShortcutsText), access_text::kCloseTip}};
    // Both access tables are walked as spans, so one loop covers arrays of any length.
    for (const auto& table : {std::span<const AccessEntry>(access_text::kMainWindow),
                              std::span<const AccessEntry>(access_text::kDialog)}) {
        for (const AccessEntry& entry : table)
            for (const char* text : {entry.name, entry.description})
                if (*text) access.texts.append(QString::fromUtf8(text));
    }
    all.push_back(access);

    // Every gathered text must exist in both translation files under its own context.
    for (const LayoutTexts& layout : all) {
        for (const QString& text : layout.texts) {
            EXPECT_TRUE(chinese.Contains(layout.context, text))
                << "lang_cn lacks " << layout.context.toStdString() << ": " << text.toStdString();
            EXPECT_TRUE(english.Contains(layout.context, text))
                << "lang_en lacks " << layout.context.toStdString() << ": " << text.toStdString();
        }
    }
    // Every Chinese translation says something else than its source, except
    // names that stay as they are.
    for (const auto& [context, source] : chinese.Keys()) {
        // The program name and the language names stay as written, so they are exempt.
        if (source == QLatin1String("Keylume") || source == QLatin1String("English") ||
            source == QLatin1String("简体中文"))
            continue;
        EXPECT_NE(chinese.Translate(context, source), source) << source.toStdString();
    }
}

}  // namespace
}  // namespace keylume
