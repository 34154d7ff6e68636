#pragma once

#include <QTranslator>

namespace keylume {

class TranslatorManager;

// Qt's own texts (the file dialog's labels, standard button captions such as
// OK and Cancel, the context menus of edit boxes) in the interface language.
// Installed once, before the windows exist, it answers from Qt's Chinese
// translation while the program's translator manager shows Chinese and
// leaves the English source texts otherwise. So a change of language sends
// no second LanguageChange, which would make the layouts put back their own
// texts over those the windows set in code. Qt's translation comes with the
// system (Debian: qt6-translations-l10n); without it those texts stay English.
class QtDialogTexts : public QTranslator {
    Q_OBJECT
  public:
    // Installs itself into the application; removed when destroyed.
    explicit QtDialogTexts(TranslatorManager& manager);
    ~QtDialogTexts() override;

    // Whether Qt's Chinese translation was found.
    bool IsAvailable() const { return available_; }

    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override { return !available_; }

  private:
    TranslatorManager& manager_;
    bool available_ = false;
};

}  // namespace keylume
