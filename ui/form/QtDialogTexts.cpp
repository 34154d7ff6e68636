#include "ui/form/QtDialogTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/TranslatorManager.h"

namespace keylume {

QtDialogTexts::QtDialogTexts(TranslatorManager& manager) : QObject(&manager), manager_(manager) {
    connect(&manager, &TranslatorManager::languageChanged, this, &QtDialogTexts::Follow);
    Follow();
}

QtDialogTexts::~QtDialogTexts() {
    if (translator_) QCoreApplication::removeTranslator(translator_.get());
}

void QtDialogTexts::Follow() {
    if (translator_) {
        QCoreApplication::removeTranslator(translator_.get());
        translator_.reset();
    }
    if (!manager_.IsChinese()) return;  // Qt's own texts are English
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(translator.get());
    translator_ = std::move(translator);
}

}  // namespace keylume
