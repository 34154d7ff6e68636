/*
 * Finds a widget in a Qt widget tree by object name or by numeric id, using a depth-first search
 * that stops at the first match. The found widget can then be checked against a layout-class word,
 * which a table maps to a type test. A widget's id comes from a property, or else from NamedIdOf
 * applied to its object name. A failed class check returns null; the search does not go on to a
 * later widget.
 */
#include "app/WidgetLookup.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <array>

#include "app/NamedIds.h"

namespace keylume {

namespace {

bool IsCheckable(const QWidget* w) {
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    return button && button->isCheckable();
}

bool IsKeyboardPicture(const QWidget* w) {
    // inherits compares meta-object class names, so both the namespaced and the bare class name
    // are accepted without including the type.
    return w->inherits("keylume::CoordButtonImage") || w->inherits("CoordButtonImage");
}

// A layout-class word paired with the type test that decides whether a widget fits it.
struct LayoutClassRule {
    std::string_view layoutClass;
    bool (*matches)(const QWidget*);
};

// One row per layout class the code may ask for.
constexpr std::array<LayoutClassRule, 17> kLayoutClasses = {{
    {"window", [](const QWidget*) { return true; }},
    {"text", [](const QWidget* w) { return qobject_cast<const QLabel*>(w) != nullptr; }},
    {"edit", [](const QWidget* w) { return qobject_cast<const QLineEdit*>(w) != nullptr; }},
    {"editex", [](const QWidget* w) { return qobject_cast<const QLineEdit*>(w) != nullptr; }},
    {"button", [](const QWidget* w) { return qobject_cast<const QAbstractButton*>(w) != nullptr; }},
    {"imgbtn", [](const QWidget* w) { return qobject_cast<const QAbstractButton*>(w) != nullptr; }},
    {"check", IsCheckable},
    {"checkex", IsCheckable},
    {"radio", [](const QWidget* w) { return qobject_cast<const QRadioButton*>(w) != nullptr; }},
    {"radioex", [](const QWidget* w) { return qobject_cast<const QRadioButton*>(w) != nullptr; }},
    {"combobox", [](const QWidget* w) { return qobject_cast<const QComboBox*>(w) != nullptr; }},
    {"sliderbar", [](const QWidget* w) { return qobject_cast<const QSlider*>(w) != nullptr; }},
    {"tabctrl",
     [](const QWidget* w) {
         return qobject_cast<const QTabWidget*>(w) || qobject_cast<const QStackedWidget*>(w);
     }},
    {"tabctrl2",
     [](const QWidget* w) {
         return qobject_cast<const QTabWidget*>(w) || qobject_cast<const QStackedWidget*>(w);
     }},
    {"listview",
     [](const QWidget* w) { return qobject_cast<const QAbstractItemView*>(w) != nullptr; }},
    {"mclistview",
     [](const QWidget* w) { return qobject_cast<const QAbstractItemView*>(w) != nullptr; }},
    {"cbimg", IsKeyboardPicture},
}};

template <class Match>
QWidget* FindDepthFirst(QWidget* root, const Match& match) {
    if (!root) return nullptr;
    // Pre-order: the root is tested before its children, and children in children() order, so the
    // first match in that order wins.
    if (match(root)) return root;
    for (QObject* child : root->children()) {
        // Children that are not widgets, such as layouts, are skipped.
        if (auto* w = qobject_cast<QWidget*>(child))
            if (QWidget* found = FindDepthFirst(w, match)) return found;
    }
    return nullptr;
}

QWidget* CheckClass(QWidget* found, std::string_view layoutClass) {
    // A widget of the wrong class yields null, even if a later widget of the right class has the
    // same name or id.
    return found && WidgetHasLayoutClass(found, layoutClass) ? found : nullptr;
}

}  // namespace

bool WidgetHasLayoutClass(const QWidget* widget, std::string_view layoutClass) {
    if (!widget) return false;
    // An empty word accepts every widget; a word missing from the table rejects every widget.
    if (layoutClass.empty()) return true;
    for (const LayoutClassRule& rule : kLayoutClasses)
        if (rule.layoutClass == layoutClass) return rule.matches(widget);
    return false;
}

int32_t WidgetId(const QObject* widget) {
    if (!widget) return 0;
    bool ok = false;
    // The property wins when it converts to a nonzero integer; otherwise the id is looked up from
    // the object name.
    const int id = widget->property(kWidgetIdProperty).toInt(&ok);
    if (ok && id != 0) return id;
    return NamedIdOf(widget->objectName().toStdString());
}

QWidget* FindWidgetByName(QWidget* root, const QString& name, std::string_view layoutClass) {
    // Without this check, an empty name would match the first unnamed widget, often the root
    // itself.
    if (name.isEmpty()) return nullptr;
    return CheckClass(FindDepthFirst(root, [&](QWidget* w) { return w->objectName() == name; }),
                      layoutClass);
}

QWidget* FindWidgetById(QWidget* root, int32_t id, std::string_view layoutClass) {
    // WidgetId uses 0 for "no id", so searching for 0 would match any widget without one.
    if (id == 0) return nullptr;
    return CheckClass(FindDepthFirst(root, [&](QWidget* w) { return WidgetId(w) == id; }),
                      layoutClass);
}

}  // namespace keylume
