/*
 * Shows the program's warning box, or passes it to a replaceable hook so tests can answer without
 * a person. ShowMessageBox builds one MessageBoxRequest with the translated caption. It gives the
 * request to the hook when one is set, and otherwise to a modal QMessageBox.
 */
#include "app/MessageBox.h"

#include "app/TranslatorManager.h"

namespace keylume {

namespace {
// A function-local static is created on first use, so setting a hook never depends on the order in
// which files are initialised.
MessageBoxHook& CurrentHook() {
    static MessageBoxHook hook;
    return hook;
}
}  // namespace

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
    MessageBoxHook previous = std::move(CurrentHook());
    CurrentHook() = std::move(hook);
    return previous;
}

QMessageBox::StandardButton ShowMessageBox(const QString& text,
                                           QMessageBox::StandardButtons buttons, QWidget* owner,
                                           const QString& informativeText,
                                           QMessageBox::StandardButton defaultButton) {
    // The caption follows the language shown, as the text does.
    const MessageBoxRequest request{owner,
                                    text,
                                    Translate(QString(), QString::fromLatin1(kMessageBoxCaption)),
                                    buttons,
                                    informativeText,
                                    defaultButton};
    // An empty std::function converts to false, so only a set hook replaces the dialog.
    if (const MessageBoxHook& hook = CurrentHook()) return hook(request);
    QMessageBox box(QMessageBox::Warning, request.caption, text, buttons, owner);
    box.setInformativeText(informativeText);
    if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
    // exec() returns the pressed standard button as an int.
    const int answer = box.exec();
    return static_cast<QMessageBox::StandardButton>(answer);
}

}  // namespace keylume
