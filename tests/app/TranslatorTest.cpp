/*
 * Checks the translation layer end to end: a TS translator parsed from in-memory XML, a layout
 * loader that builds widgets from files named in a resource index, and a translator manager that
 * swaps languages and retranslates widgets already built. For every test the fixture writes the
 * index, two translations, a malformed file and two layouts into a scratch folder, then loads the
 * index, so each test starts from the same files. The language test registers its manager globally
 * with SetTranslatorManager and unsets it at the end, because the free Translate call and message
 * boxes go through that global.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>

#include "app/LayoutLoader.h"
#include "app/MessageBox.h"
#include "app/NamedIds.h"
#include "app/ResourceIndex.h"
#include "app/TranslatorManager.h"
#include "app/TsTranslator.h"
#include "app/WidgetLookup.h"
#include "tests/app/ScratchFolder.h"
#include "ui/widgets/CoordButtonImage.h"

namespace keylume {
namespace {

using testing::ScratchFolder;

// Each message covers one lookup rule checked in TsFileLookups: unfinished, obsolete and empty
// translations, a source padded with spaces, and a context with an empty name that other contexts
// fall back on.
constexpr char kChinese[] = R"(<?xml version="1.0" encoding="utf-8"?>
<TS version="2.1" language="zh_CN">
 <context><name>Win</name>
  <message><source>Speed</source><translation>速度</translation></message>
  <message><source>Red</source><translation>红色</translation></message>
  <message><source>Draft</source><translation type="unfinished">草稿</translation></message>
  <message><source>Old</source><translation type="obsolete">旧</translation></message>
  <message><source>Blank</source><translation></translation></message>
  <message><source> Spaced </source><translation> 空格 </translation></message>
 </context>
 <context><name></name>
  <message><source>Warning</source><translation>警告</translation></message>
 </context>
</TS>)";

// An English file with a Win context but no messages, so while it is installed the tests see
// source texts.
constexpr char kEnglish[] = R"(<TS version="2.1" language="en">
 <context><name>Win</name></context></TS>)";

// Its class is Win, the context name in kChinese, so the label text and combo item are found there
// once Chinese is installed. The label `own` carries its own id property of 7, and FancyWidget is
// declared under customwidgets.
constexpr char kLayout[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0"><class>Win</class>
 <widget class="QWidget" name="root">
  <layout class="QVBoxLayout" name="box">
   <item><widget class="QLabel" name="version"><property name="text"><string>Speed</string></property></widget></item>
   <item><widget class="QComboBox" name="cbx_in_lv"><item><property name="text"><string>Red</string></property></item></widget></item>
   <item><widget class="FancyWidget" name="img_keyboard"/></item>
   <item><widget class="QLabel" name="own"><property name="id"><number>7</number></property></widget></item>
  </layout>
 </widget>
 <customwidgets><customwidget><class>FancyWidget</class><extends>QWidget</extends></customwidget></customwidgets>
</ui>)";

// The keyboard picture under its layout class and under its C++ class.
constexpr char kPictureLayout[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0"><class>Pictures</class>
 <widget class="QWidget" name="root">
  <layout class="QVBoxLayout" name="box">
   <item><widget class="cbimg" name="img_keyboard"/></item>
   <item><widget class="CoordButtonImage" name="img_designer"/></item>
  </layout>
 </widget>
</ui>)";

// Registered by the layout test under the class name used in kLayout, so a dynamic_cast can show
// that the loader built this class and not a plain QWidget.
class FancyWidget : public QWidget {
  public:
    using QWidget::QWidget;
};

class TranslatorTest : public ::testing::Test {
  protected:
    // The file broken.ts is listed both as a translator and as a layout, so one malformed file
    // drives the failure cases of both loaders. A fatal failure here skips the test body.
    void SetUp() override {
        dir_.Write("uires.idx", R"(<resource>
 <translator><file name="lang_cn" path="cn.ts"/><file name="lang_en" path="en.ts"/>
  <file name="broken" path="broken.ts"/></translator>
 <LAYOUT><file name="win" path="win.ui"/><file name="bad" path="broken.ts"/>
  <file name="pictures" path="pictures.ui"/></LAYOUT>
</resource>)");
        dir_.Write("cn.ts", kChinese);
        dir_.Write("en.ts", kEnglish);
        dir_.Write("broken.ts", "<TS><context>");
        dir_.Write("win.ui", kLayout);
        dir_.Write("pictures.ui", kPictureLayout);
        ASSERT_TRUE(index_.Load(dir_.Path()));
    }

    ScratchFolder dir_;
    // Shared by every loader and manager in a test; it only resolves names, the files stay in
    // dir_.
    ResourceIndex index_;
};

TEST_F(TranslatorTest, TsFileLookups) {
    TsTranslator t;
    ASSERT_TRUE(t.LoadFromData(kChinese));
    EXPECT_EQ(t.Language(), QStringLiteral("zh_CN"));
    const struct {
        const char* context;
        const char* source;
        const char* expected;
    } cases[] = {
        {"Win", "Speed", "速度"},      {"Win", "Draft", "Draft"},  // unfinished: the source shows
        {"Win", "Old", "Old"},                                     // obsolete
        {"Win", "Blank", "Blank"},                                 // empty translation
        {"Win", " Spaced ", " 空格 "},                             // white space kept
        {"Other", "Speed", "Speed"},                               // another context
        {"Win", "Warning", "警告"},  // falls back on the empty context
        {"", "Warning", "警告"},       {"Win", "Unknown", "Unknown"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(t.Translate(QString::fromUtf8(c.context), QString::fromUtf8(c.source)),
                  QString::fromUtf8(c.expected))
            << c.context << "/" << c.source;
    // Lowercase translate gives a null QString when no message matches, whereas Translate above
    // returns the source text.
    EXPECT_TRUE(t.translate("Win", "Unknown").isNull());
    // Well-formed XML without a TS root and text that is not XML are both refused.
    EXPECT_FALSE(TsTranslator().LoadFromData("<notts/>"));
    EXPECT_FALSE(TsTranslator().LoadFromData("garbage"));
}

TEST_F(TranslatorTest, LayoutWidgetsGetIdsAndRegisteredClasses) {
    RegisterWidgetClass("FancyWidget", [](QWidget* parent) { return new FancyWidget(parent); });
    // The first call's result is not checked; a second registration under the same name must
    // return false, and the dynamic_cast below then expects the first factory to remain in effect.
    EXPECT_FALSE(RegisterWidgetClass("FancyWidget", [](QWidget* p) { return new QWidget(p); }));
    LayoutLoader loader(index_);
    // The index names this layout `win`, so the uppercase name shows that layout names are matched
    // without regard to case.
    std::unique_ptr<QWidget> root(loader.LoadLayout("layout:WIN"));
    ASSERT_TRUE(root) << loader.ErrorString().toStdString();
    EXPECT_NE(dynamic_cast<FancyWidget*>(FindWidgetByName(root.get(), "img_keyboard")), nullptr);
    // The third argument names a widget kind; when the widget found by id is not of that kind the
    // lookup returns null, as the sliderbar case shows.
    EXPECT_EQ(FindWidgetById<QLabel>(root.get(), widget_id::version, "text"),
              FindWidgetByName(root.get(), "version"));
    EXPECT_NE(FindWidgetById(root.get(), widget_id::cbx_in_lv, "combobox"), nullptr);
    // Wrong class, unknown class, unknown name: none.
    EXPECT_EQ(FindWidgetById(root.get(), widget_id::cbx_in_lv, "sliderbar"), nullptr);
    EXPECT_EQ(FindWidgetByName(root.get(), "version", "nosuchclass"), nullptr);
    EXPECT_EQ(FindWidgetByName(root.get(), "btn_more"), nullptr);
    // An id given by the layout wins over the table.
    EXPECT_EQ(WidgetId(FindWidgetByName(root.get(), "own")), 7);

    // An unknown name and a file that fails to parse both give null, and the first leaves an error
    // text.
    EXPECT_EQ(loader.LoadLayout("layout:missing"), nullptr);
    EXPECT_FALSE(loader.ErrorString().isEmpty());
    EXPECT_EQ(loader.LoadLayout("layout:bad"), nullptr);
}

TEST_F(TranslatorTest, TheProgramsClassesLoadByTheirLayoutNames) {
    // Both layout class names in kPictureLayout, cbimg and CoordButtonImage, must then build a
    // CoordButtonImage.
    RegisterProgramWidgetClasses();
    LayoutLoader loader(index_);
    std::unique_ptr<QWidget> root(loader.LoadLayout("layout:pictures"));
    ASSERT_TRUE(root) << loader.ErrorString().toStdString();
    for (const char* name : {"img_keyboard", "img_designer"}) {
        EXPECT_NE(FindWidgetByName<CoordButtonImage>(root.get(), QString::fromLatin1(name),
                                                     CoordButtonImage::kLayoutClass),
                  nullptr)
            << name;
    }
    // img_keyboard has no id property in this layout, so its id comes from the table.
    EXPECT_EQ(WidgetId(FindWidgetByName(root.get(), "img_keyboard")), widget_id::img_keyboard);
}

TEST_F(TranslatorTest, SwitchingLanguageRetranslatesOpenLayouts) {
    TranslatorManager manager(index_);
    SetTranslatorManager(&manager);
    int changes = 0;
    QObject::connect(&manager, &TranslatorManager::languageChanged, [&] { ++changes; });
    // Installing English from nothing counts as one change.
    ASSERT_TRUE(manager.Install(kTranslatorEnglish));
    EXPECT_EQ(changes, 1);

    LayoutLoader loader(index_);
    std::unique_ptr<QWidget> root(loader.LoadLayout("layout:win"));
    ASSERT_TRUE(root);
    auto* label = FindWidgetByName<QLabel>(root.get(), "version");
    auto* combo = FindWidgetByName<QComboBox>(root.get(), "cbx_in_lv");
    ASSERT_TRUE(label && combo);
    EXPECT_EQ(label->text(), QStringLiteral("Speed"));

    // true picks Chinese; the label and combo built under English must be rewritten in place, as
    // the next checks show.
    ASSERT_TRUE(manager.InstallLanguage(true));
    EXPECT_TRUE(manager.IsChinese());
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(label->text(), QStringLiteral("速度"));
    EXPECT_EQ(combo->itemText(0), QStringLiteral("红色"));
    EXPECT_EQ(Translate("", "Warning"), QStringLiteral("警告"));
    // Message boxes show their caption in the language shown.
    QString caption;
    // The hook takes the place of showing a dialog and records the request; the previous hook is
    // put back right after.
    const MessageBoxHook previous = SetMessageBoxHook([&](const MessageBoxRequest& request) {
        caption = request.caption;
        return QMessageBox::Ok;
    });
    ShowMessageBox(QStringLiteral("text"));
    SetMessageBoxHook(previous);
    EXPECT_EQ(caption, QStringLiteral("警告"));

    // The language already shown: nothing happens.
    ASSERT_TRUE(manager.InstallLanguage(true));
    EXPECT_EQ(changes, 2);
    // A broken or missing translator keeps the current one.
    EXPECT_FALSE(manager.Install("translator:broken"));
    EXPECT_FALSE(manager.Install("translator:none"));
    EXPECT_TRUE(manager.IsChinese());

    // Switching back rewrites the same label to its source text; once the global manager is unset,
    // Translate returns the source too.
    ASSERT_TRUE(manager.InstallLanguage(false));
    EXPECT_EQ(label->text(), QStringLiteral("Speed"));
    EXPECT_EQ(manager.CurrentLanguage(), QStringLiteral("en"));
    SetTranslatorManager(nullptr);
    EXPECT_EQ(Translate("", "Warning"), QStringLiteral("Warning"));
}

}  // namespace
}  // namespace keylume
