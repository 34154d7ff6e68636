/*
 * Owns the single TsTranslator that is installed in the application and replaces it when the
 * language changes. SetTranslatorManager stores a global pointer so the free Translate function
 * can reach the manager without being handed it. Install reads a resource and parses it. Only when
 * the parse succeeds and the language differs does it swap translators, flush the LanguageChange
 * events and emit languageChanged.
 */
#include "app/TranslatorManager.h"

#include <QCoreApplication>
#include <QEvent>

#include "app/ResourceIndex.h"
#include "app/TsTranslator.h"

namespace keylume {

namespace {
TranslatorManager* g_manager = nullptr;
}

TranslatorManager::TranslatorManager(const ResourceIndex& resources, QObject* parent)
    : QObject(parent), resources_(resources) {}

TranslatorManager::~TranslatorManager() {
    if (current_ && QCoreApplication::instance())
        QCoreApplication::removeTranslator(current_.get());
    // The global is cleared only when it points here, so destroying an unregistered manager leaves
    // the registered one reachable.
    if (g_manager == this) g_manager = nullptr;
}

bool TranslatorManager::Install(const QString& resourceName) {
    const auto bytes = resources_.Read(resourceName);
    if (!bytes) return false;
    auto translator = std::make_unique<TsTranslator>();
    // A resource that fails to parse leaves the current translator installed.
    if (!translator->LoadFromData(*bytes)) return false;
    // The same language counts as success but changes nothing: the new translator is dropped and
    // languageChanged is not emitted.
    if (current_ && current_->Language() == translator->Language()) return true;

    if (current_) QCoreApplication::removeTranslator(current_.get());
    current_ = std::move(translator);
    QCoreApplication::installTranslator(current_.get());
    // Qt posts the LanguageChange events to the windows; deliver them now so
    // every open window shows the new language when Install returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    emit languageChanged();
    return true;
}

bool TranslatorManager::InstallLanguage(bool chinese) {
    return Install(QString::fromLatin1(chinese ? kTranslatorChinese : kTranslatorEnglish));
}

QString TranslatorManager::CurrentLanguage() const {
    return current_ ? current_->Language() : QString();
}

bool TranslatorManager::IsChinese() const {
    // Matches "zh_CN", "zh" or "ZH_TW", because the comparison ignores case.
    return CurrentLanguage().startsWith(QLatin1String("zh"), Qt::CaseInsensitive);
}

QString TranslatorManager::Translate(const QString& context, const QString& text) const {
    if (!current_) return text;
    // With an empty context, translate is called directly, and its null result is turned back into
    // the source text.
    if (context.isEmpty()) {
        const QString t = current_->translate("", text.toUtf8().constData());
        return t.isNull() ? text : t;
    }
    return current_->Translate(context, text);
}

TranslatorManager* GetTranslatorManager() {
    return g_manager;
}

void SetTranslatorManager(TranslatorManager* manager) {
    g_manager = manager;
}

QString Translate(const QString& context, const QString& text) {
    // Without a registered manager, the source text comes back unchanged.
    return g_manager ? g_manager->Translate(context, text) : text;
}

}  // namespace keylume
