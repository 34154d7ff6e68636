#pragma once

#include <QObject>
#include <memory>

class QTranslator;

namespace keylume {

class TranslatorManager;

// Qt's own texts (the file dialog's labels, standard button captions such as
// OK and Cancel, the context menus of edit boxes) in the interface language:
// follows the program's translator manager and installs Qt's translation for
// Chinese when the system has it (Debian: qt6-translations-l10n). Without it
// those texts stay English; nothing else changes.
class QtDialogTexts : public QObject {
    Q_OBJECT
  public:
    explicit QtDialogTexts(TranslatorManager& manager);
    ~QtDialogTexts() override;

    // Whether Qt's translation of the current language is installed.
    bool IsInstalled() const { return translator_ != nullptr; }

  private:
    void Follow();

    TranslatorManager& manager_;
    std::unique_ptr<QTranslator> translator_;
};

}  // namespace keylume
