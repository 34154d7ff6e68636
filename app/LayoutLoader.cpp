/*
 * Builds widgets from layout XML in the resource set through QUiLoader, with a process-wide
 * registry of factories for the program's own widget classes. createWidget checks that registry
 * before Qt's own classes and gives each widget the numeric id found for its object name. A class
 * must be registered before any layout that uses it is loaded.
 */
#include "app/LayoutLoader.h"

#include <QBuffer>
#include <QHash>

#include "app/NamedIds.h"
#include "app/ResourceIndex.h"
#include "app/WidgetLookup.h"

namespace keylume {

namespace {

QHash<QString, WidgetFactory>& WidgetClasses() {
    static QHash<QString, WidgetFactory> classes;
    return classes;
}

}  // namespace

bool RegisterWidgetClass(const QString& className, WidgetFactory factory) {
    auto& classes = WidgetClasses();
    // The first factory for a name stays; a duplicate name or an empty factory is refused.
    if (classes.contains(className) || !factory) return false;
    classes.insert(className, std::move(factory));
    return true;
}

bool IsWidgetClassRegistered(const QString& className) {
    return WidgetClasses().contains(className);
}

LayoutLoader::LayoutLoader(const ResourceIndex& resources, QObject* parent)
    : QUiLoader(parent), resources_(resources) {
    // The loader keeps the source texts on the widgets it creates and
    // translates them again on every LanguageChange event.
    setTranslationEnabled(true);
    setLanguageChangeEnabled(true);
}

QWidget* LayoutLoader::createWidget(const QString& className, QWidget* parent,
                                    const QString& name) {
    QWidget* widget = nullptr;
    const auto& classes = WidgetClasses();
    if (const auto it = classes.constFind(className); it != classes.constEnd()) {
        widget = (*it)(parent);
        if (widget) widget->setObjectName(name);
    } else {
        widget = QUiLoader::createWidget(className, parent, name);
    }
    if (widget) {
        const int32_t id = NamedIdOf(name.toStdString());
        // Id 0 means the name has no id, and an id already set on the widget, for instance by its
        // factory, is kept.
        if (id != 0 && !widget->property(kWidgetIdProperty).isValid())
            widget->setProperty(kWidgetIdProperty, id);
    }
    return widget;
}

QWidget* LayoutLoader::LoadLayout(const QString& resourceName, QWidget* parent) {
    const auto bytes = resources_.Read(resourceName);
    if (!bytes) {
        error_ = QStringLiteral("the layout %1 is not in the resource set").arg(resourceName);
        return nullptr;
    }
    // QBuffer needs a non-const array, so the resource bytes are copied first.
    QByteArray data = *bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QWidget* top = load(&buffer, parent);
    if (!top) {
        error_ = QStringLiteral("the layout %1 does not load: %2").arg(resourceName, errorString());
        return nullptr;
    }
    // A successful load clears the error left by an earlier failure.
    error_.clear();
    return top;
}

}  // namespace keylume
