#include <QTabWidget>
#include <memory>

#include "app/LayoutLoader.h"
#include "app/NamedIds.h"
#include "app/WidgetLookup.h"
#include "tests/ui_macro/MacroTestSupport.h"

namespace keylume::testing {
namespace {

// The code finds the macro editor's widgets by these names, ids and classes.
TEST(MacroLayout, HoldsEveryNamedWidgetWithItsClassAndId) {
    App();
    const ResourceIndex resources = MacroResources();
    LayoutLoader loader(resources);
    std::unique_ptr<QWidget> root(loader.LoadLayout("LAYOUT:macro"));
    ASSERT_TRUE(root) << loader.ErrorString().toStdString();
    for (const NamedId& entry : kNamedIds) {
        if (entry.window != LayoutWindow::MacroEditor &&
            entry.window != LayoutWindow::MacroListRow) {
            continue;
        }
        const QString name = QString::fromUtf8(entry.name.data(), entry.name.size());
        QWidget* widget = FindWidgetByName(root.get(), name, entry.layoutClass);
        ASSERT_NE(widget, nullptr) << entry.name << " (" << entry.layoutClass << ")";
        EXPECT_EQ(WidgetId(widget), entry.id) << entry.name;
    }
    // The delay-mode widgets are checked by the code; the tabs are the four kinds.
    for (int32_t id : {widget_id::chk_macro_realy_delay, widget_id::chk_macro_fixed_delay,
                       widget_id::chk_macro_no_delay}) {
        EXPECT_NE(FindWidgetById(root.get(), id, "check"), nullptr) << id;
    }
    auto* tabs = FindWidgetById<QTabWidget>(root.get(), widget_id::tab_macro_mode_selection);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->count(), 4);
}

}  // namespace
}  // namespace keylume::testing
