/*
 * Reads menu definitions from XML resources with pugixml into a tree of MenuItemSpec, builds a
 * QMenu from that tree, and maps a chosen QAction back to its item id and name. PopupMenu chains
 * these steps: load, build, set the check marks, then either run the menu or hand it to a hook
 * installed by SetMenuHook. Item texts are translated when the menu is built, not when it is read.
 */
#include "app/MenuResource.h"

#include <QAction>
#include <pugixml.hpp>

#include "app/ResourceIndex.h"
#include "app/TranslatorManager.h"

namespace keylume {

namespace {

// Marks actions built from a resource, so CommandOf ignores any other action.
constexpr char kMenuItemProperty[] = "keylumeMenuItem";

MenuHook& CurrentMenuHook() {
    static MenuHook hook;
    return hook;
}

bool IsItemElement(std::string_view name) {
    return name == "item" || name == "menuItem";
}

QList<MenuItemSpec> ReadItems(const pugi::xml_node& parent) {
    QList<MenuItemSpec> items;
    for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element) continue;
        const std::string_view tag = node.name();
        MenuItemSpec item;
        // Elements other than "sep", "item" and "menuItem" are skipped, together with their
        // children.
        if (tag == "sep") {
            item.separator = true;
        } else if (IsItemElement(tag)) {
            item.id = node.attribute("id").as_int(0);
            item.name = QString::fromUtf8(node.attribute("name").value());
            const pugi::xml_attribute text = node.attribute("text");
            // A "text" attribute takes precedence over the element's text content; either one is
            // trimmed.
            item.text = QString::fromUtf8(text ? text.value() : node.text().get()).trimmed();
            // An item is enabled unless "disable" is true, and an id that cannot be parsed reads
            // as 0.
            item.enabled = !node.attribute("disable").as_bool(false);
            item.checkable = node.attribute("check").as_bool(false);
            item.children = ReadItems(node);
        } else {
            continue;
        }
        items.append(item);
    }
    return items;
}

void AddItems(QMenu& menu, const QList<MenuItemSpec>& items) {
    for (const MenuItemSpec& item : items) {
        if (item.separator) {
            menu.addSeparator();
            continue;
        }
        const QString text = Translate(QString::fromLatin1(kMenuTranslationContext), item.text);
        // An item with children becomes a submenu without an id, check state or marker, so only
        // its children can be reported as commands.
        if (!item.children.isEmpty()) {
            QMenu* sub = menu.addMenu(text);
            sub->setObjectName(item.name);
            AddItems(*sub, item.children);
            continue;
        }
        QAction* action = menu.addAction(text);
        action->setObjectName(item.name);
        action->setData(item.id);
        action->setEnabled(item.enabled);
        action->setCheckable(item.checkable);
        action->setProperty(kMenuItemProperty, true);
    }
}

}  // namespace

std::optional<MenuResource> MenuResource::Load(const ResourceIndex& resources,
                                               const QString& resourceName) {
    const auto bytes = resources.Read(resourceName);
    if (!bytes) return std::nullopt;
    return FromData(*bytes);
}

std::optional<MenuResource> MenuResource::FromData(const QByteArray& xml) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.constData(), static_cast<size_t>(xml.size()))) return std::nullopt;
    const pugi::xml_node root = doc.document_element();
    const std::string_view tag = root.name();
    // Only the root's child elements are read as items, not the root itself.
    if (tag != "menu" && tag != "menuRoot" && tag != "menuItem") return std::nullopt;
    MenuResource menu;
    menu.items_ = ReadItems(root);
    return menu;
}

std::unique_ptr<QMenu> MenuResource::Build(QWidget* parent) const {
    auto menu = std::make_unique<QMenu>(parent);
    AddItems(*menu, items_);
    return menu;
}

std::optional<MenuCommand> MenuResource::CommandOf(const QAction* action) {
    if (!action || !action->property(kMenuItemProperty).toBool()) return std::nullopt;
    return MenuCommand{action->data().toInt(), action->objectName()};
}

// Returns the previous hook so a caller can restore it; an empty hook makes PopupMenu use exec()
// again.
MenuHook SetMenuHook(MenuHook hook) {
    MenuHook previous = std::move(CurrentMenuHook());
    CurrentMenuHook() = std::move(hook);
    return previous;
}

std::optional<MenuCommand> PopupMenu(const ResourceIndex& resources, const QString& resourceName,
                                     const QPoint& globalPos, QWidget* owner,
                                     const MenuCheckState& isChecked) {
    const auto resource = MenuResource::Load(resources, resourceName);
    if (!resource) return std::nullopt;
    const std::unique_ptr<QMenu> menu = resource->Build(owner);
    // findChildren searches recursively, so checkable items in submenus are set too, each looked
    // up by its id.
    if (isChecked) {
        for (QAction* action : menu->findChildren<QAction*>()) {
            if (action->isCheckable()) action->setChecked(isChecked(action->data().toInt()));
        }
    }
    const MenuHook& hook = CurrentMenuHook();
    // Dismissing the menu gives a null action, which CommandOf turns into nullopt.
    QAction* chosen = hook ? hook(*menu, globalPos) : menu->exec(globalPos);
    return MenuResource::CommandOf(chosen);
}

}  // namespace keylume
