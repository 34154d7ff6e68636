#include "app/ResourceIndex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <pugixml.hpp>

namespace keylume {

namespace {

// A path from the index that stays inside the resource folder.
bool IsSafeRelativePath(const QString& path) {
    // A leading backslash would become '/' below, giving a rooted path that the later checks do
    // not refuse.
    if (path.isEmpty() || QDir::isAbsolutePath(path) || path.startsWith(QLatin1Char('\\')))
        return false;
    // Backslashes become slashes so that "..\x" cleans to "../x" and is caught; likewise
    // "a/../../b" cleans to "../b" and is refused.
    const QString clean =
        QDir::cleanPath(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')));
    // "." names the folder itself, not a file in it.
    return clean != QLatin1String(".") && clean != QLatin1String("..") &&
           !clean.startsWith(QLatin1String("../"));
}

}  // namespace

QString ResourceIndex::Key(const QString& type, const QString& name) {
    // Both parts are lower-cased, so "SMENU:Menu_Tray" and "smenu:menu_tray" give one key.
    return type.toLower() + QLatin1Char(':') + name.toLower();
}

bool ResourceIndex::SplitName(const QString& resourceName, QString& type, QString& name) {
    // Only the first colon splits: "main:a:b" gives type "main" and name "a:b". A name without a
    // colon is not a resource name.
    const qsizetype colon = resourceName.indexOf(QLatin1Char(':'));
    if (colon < 0) return false;
    type = resourceName.left(colon);
    name = resourceName.mid(colon + 1);
    return true;
}

bool ResourceIndex::Load(const QString& folder) {
    // Clearing first means a failed load leaves an empty, unloaded index, with error_ saying why.
    entries_.clear();
    loaded_ = false;
    folder_ = QDir(folder).absolutePath();
    if (!QFileInfo(folder_).isDir()) {
        error_ = QStringLiteral("the resource folder %1 does not exist").arg(folder_);
        return false;
    }
    const QString indexPath = folder_ + QStringLiteral("/uires.idx");
    QFile file(indexPath);
    if (!file.open(QIODevice::ReadOnly)) {
        error_ = QStringLiteral("the resource index %1 cannot be read").arg(indexPath);
        return false;
    }
    const QByteArray bytes = file.readAll();
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()))) {
        error_ = QStringLiteral("the resource index %1 is not valid XML").arg(indexPath);
        return false;
    }
    const pugi::xml_node root = doc.child("resource");
    if (!root) {
        error_ = QStringLiteral("the resource index %1 has no <resource> element").arg(indexPath);
        return false;
    }
    // Each element child of <resource> names a type; comments and text nodes are skipped.
    for (pugi::xml_node type = root.first_child(); type; type = type.next_sibling()) {
        if (type.type() != pugi::node_element) continue;
        for (pugi::xml_node file = type.child("file"); file; file = file.next_sibling("file")) {
            const QString name = QString::fromUtf8(file.attribute("name").value());
            const QString path = QString::fromUtf8(file.attribute("path").value());
            if (name.isEmpty() || !IsSafeRelativePath(path)) continue;
            Add(QString::fromUtf8(type.name()), name, path);
        }
    }
    error_.clear();
    loaded_ = true;
    return true;
}

void ResourceIndex::Add(const QString& type, const QString& name, const QString& relativePath) {
    QString path = relativePath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    entries_.insert(Key(type, name), QDir::cleanPath(folder_ + QLatin1Char('/') + path));
}

bool ResourceIndex::Contains(const QString& resourceName) const {
    return !FilePath(resourceName).isEmpty();
}

bool ResourceIndex::Contains(const QString& type, const QString& name) const {
    return entries_.contains(Key(type, name));
}

QString ResourceIndex::FilePath(const QString& resourceName) const {
    QString type, name;
    if (!SplitName(resourceName, type, name)) return QString();
    return FilePath(type, name);
}

QString ResourceIndex::FilePath(const QString& type, const QString& name) const {
    // An unknown key yields an empty string, which callers read as missing.
    return entries_.value(Key(type, name));
}

std::optional<QByteArray> ResourceIndex::Read(const QString& resourceName) const {
    QString type, name;
    if (!SplitName(resourceName, type, name)) return std::nullopt;
    return Read(type, name);
}

std::optional<QByteArray> ResourceIndex::Read(const QString& type, const QString& name) const {
    const QString path = FilePath(type, name);
    if (path.isEmpty()) return std::nullopt;
    QFile file(path);
    // An unreadable file reads as missing, the same as an unknown name.
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

ResourceIndex& GetResourceIndex() {
    static ResourceIndex index;
    return index;
}

}  // namespace keylume
