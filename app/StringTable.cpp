/*
 * Reads a list of strings from an XML resource into two parallel lists, names and values, that
 * share one position per entry, and answers lookups by position or by name. Load reads the
 * "values:string" resource and hands it to LoadFromData. LoadFromData empties both lists first, so
 * a failed load leaves the table empty. InstanceName takes the first entry as the name of the
 * running instance and falls back to a fixed name when that entry cannot serve as one path
 * component.
 */
#include "app/StringTable.h"

#include <pugixml.hpp>

#include "app/ResourceIndex.h"

namespace keylume {

bool StringTable::Load(const ResourceIndex& resources) {
    const auto bytes = resources.Read(QStringLiteral("values:string"));
    if (!bytes) {
        names_.clear();
        values_.clear();
        return false;
    }
    return LoadFromData(*bytes);
}

bool StringTable::LoadFromData(const QByteArray& xml) {
    names_.clear();
    values_.clear();
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.constData(), static_cast<size_t>(xml.size()))) return false;
    const pugi::xml_node root = doc.child("string");
    if (!root) return false;
    // Only element children of the root add an entry, and each adds exactly one name and one
    // value, so names_ and values_ keep equal lengths; ByName relies on this.
    for (pugi::xml_node item = root.first_child(); item; item = item.next_sibling()) {
        if (item.type() != pugi::node_element) continue;
        names_.append(QString::fromUtf8(item.attribute("name").value()));
        // The text may be the element's content or a "value" attribute.
        const pugi::xml_attribute value = item.attribute("value");
        values_.append(QString::fromUtf8(value ? value.value() : item.text().get()));
    }
    return true;
}

QString StringTable::At(int index) const {
    return index >= 0 && index < values_.size() ? values_.at(index) : QString();
}

QString StringTable::ByName(const QString& name) const {
    // indexOf returns the first match, so with duplicate names the earliest entry wins.
    const qsizetype i = names_.indexOf(name);
    return i >= 0 ? values_.at(i) : QString();
}

QString InstanceName(const ResourceIndex& resources) {
    StringTable table;
    table.Load(resources);
    // Load's result is ignored: a failed load leaves an empty table, At(0) then gives an empty
    // string, and the fallback name is used; "  main " trims to "main".
    const QString name = table.At(0).trimmed();
    // The name becomes a file name in the runtime folder: keep it to one
    // plain path component.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".") ||
        name == QLatin1String(".."))
        return QString::fromLatin1(kFallbackInstanceName);
    return name;
}

}  // namespace keylume
