/*
 * Parses a Qt Linguist TS document into a hash whose keys join the context and the source text
 * with a NUL character. Lookups are served through QTranslator's virtual translate, so Qt's own
 * translation calls reach the hash once the translator is installed. Translate wraps translate and
 * returns the source text on a miss. Contains checks an exact key. Keys splits the stored keys
 * back into pairs.
 */
#include "app/TsTranslator.h"

#include <pugixml.hpp>

namespace keylume {

namespace {

// A missing type attribute reads as an empty string and counts as usable, as does any other type
// value.
bool IsUsableTranslation(const pugi::xml_node& translation) {
    const std::string_view type = translation.attribute("type").value();
    return type != "unfinished" && type != "obsolete" && type != "vanished";
}

}  // namespace

TsTranslator::TsTranslator(QObject* parent) : QTranslator(parent) {}

QString TsTranslator::Key(const QString& context, const QString& source) {
    // The separator keeps ("a","bc") and ("ab","c") apart; Keys splits each key at its first NUL.
    return context + QChar(0) + source;
}

bool TsTranslator::LoadFromData(const QByteArray& xml) {
    messages_.clear();
    language_.clear();
    pugi::xml_document doc;
    // parse_ws_pcdata_single keeps whitespace-only text when it is an element's only child, so a
    // translation of " " is kept rather than read as empty.
    if (!doc.load_buffer(xml.constData(), static_cast<size_t>(xml.size()),
                         pugi::parse_default | pugi::parse_ws_pcdata_single))
        return false;
    const pugi::xml_node ts = doc.child("TS");
    if (!ts) return false;
    language_ = QString::fromUtf8(ts.attribute("language").value());
    for (pugi::xml_node context = ts.child("context"); context;
         context = context.next_sibling("context")) {
        const QString contextName = QString::fromUtf8(context.child_value("name"));
        for (pugi::xml_node message = context.child("message"); message;
             message = message.next_sibling("message")) {
            const pugi::xml_node translation = message.child("translation");
            if (!translation || !IsUsableTranslation(translation)) continue;
            const QString source = QString::fromUtf8(message.child_value("source"));
            const QString text = QString::fromUtf8(translation.child_value());
            if (source.isEmpty() || text.isEmpty()) continue;
            // QHash::insert replaces, so a later duplicate context and source pair overrides an
            // earlier one.
            messages_.insert(Key(contextName, source), text);
        }
    }
    return true;
}

QString TsTranslator::translate(const char* context, const char* sourceText, const char*,
                                int) const {
    // A null result means "no translation", following QTranslator's convention.
    if (!sourceText) return QString();
    const QString ctx = QString::fromUtf8(context ? context : "");
    const QString source = QString::fromUtf8(sourceText);
    if (const auto it = messages_.constFind(Key(ctx, source)); it != messages_.constEnd())
        return *it;
    // Fallback example: ("MainDlg", "Exit") misses, so ("", "Exit") is tried next. An empty
    // context skips this second lookup, because it would be the same key.
    if (!ctx.isEmpty())
        if (const auto it = messages_.constFind(Key(QString(), source)); it != messages_.constEnd())
            return *it;
    return QString();
}

QString TsTranslator::Translate(const QString& context, const QString& source) const {
    const QString text = translate(context.toUtf8().constData(), source.toUtf8().constData());
    // Empty translations are skipped at load, so a hit is never empty and only a miss is null.
    return text.isNull() ? source : text;
}

bool TsTranslator::Contains(const QString& context, const QString& source) const {
    // Unlike translate, this makes no fallback to the empty context.
    return messages_.contains(Key(context, source));
}

QList<QPair<QString, QString>> TsTranslator::Keys() const {
    QList<QPair<QString, QString>> keys;
    for (auto it = messages_.constBegin(); it != messages_.constEnd(); ++it) {
        const qsizetype sep = it.key().indexOf(QChar(0));
        keys.append({it.key().left(sep), it.key().mid(sep + 1)});
    }
    return keys;
}

}  // namespace keylume
