/*
 * Loads Qt's Chinese translation from Qt's translations folder and installs itself only if loading
 * worked. While the manager does not show Chinese, lookups return empty, so Qt keeps its English
 * source texts.
 */
#include "ui/form/QtDialogTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include "app/TranslatorManager.h"

namespace keylume {

QtDialogTexts::QtDialogTexts(TranslatorManager& manager)
    : QTranslator(&manager), manager_(manager) {
    available_ =
        load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (available_) QCoreApplication::installTranslator(this);
}

QtDialogTexts::~QtDialogTexts() {
    if (available_) QCoreApplication::removeTranslator(this);
}

QString QtDialogTexts::translate(const char* context, const char* sourceText,
                                 const char* disambiguation, int n) const {
    if (!manager_.IsChinese()) return {};  // Qt's own texts are English
    return QTranslator::translate(context, sourceText, disambiguation, n);
}

}  // namespace keylume
