/*
 * Shows the keyboard's connection state in a footer label and in the tray tooltip. The constructor
 * places the label right after the version text in that row's box layout. Update refreshes both
 * after construction, SetConnected, SetTray and each language change.
 */
#include "ui/main/KeyboardPresence.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSystemTrayIcon>

#include "app/NamedIds.h"
#include "app/TranslatorManager.h"
#include "app/WidgetLookup.h"
#include "ui/main/KeepRunningTexts.h"

namespace keylume {
namespace {

QString NotConnectedText() {
    using namespace keep_running_text;
    return Translate(QString::fromLatin1(kContext), QString::fromLatin1(kNotConnected));
}

}  // namespace

KeyboardPresence::KeyboardPresence(QWidget* root, QObject* parent) : QObject(parent) {
    // Without a root or a version widget there is no label, but the tray tooltip still works.
    QWidget* version = root ? FindWidgetById(root, widget_id::version, "text") : nullptr;
    QWidget* row = version ? version->parentWidget() : nullptr;
    auto* layout = row ? qobject_cast<QBoxLayout*>(row->layout()) : nullptr;
    if (layout) {
        label_ = new QLabel(row);
        label_->setObjectName(QStringLiteral("text_keyboard_state"));
        layout->insertWidget(layout->indexOf(version) + 1, label_);
    }
    if (TranslatorManager* manager = GetTranslatorManager())
        connect(manager, &TranslatorManager::languageChanged, this, [this] { Update(); });
    Update();
}

void KeyboardPresence::SetConnected(bool connected) {
    connected_ = connected;
    Update();
}

void KeyboardPresence::SetTray(QSystemTrayIcon* tray, std::function<QString()> baseTip) {
    tray_ = tray;
    baseTip_ = std::move(baseTip);
    Update();
}

QString KeyboardPresence::TrayTip(const QString& base) const {
    // Example: base "Keylume" while disconnected gives "Keylume", a newline, then the translated
    // not-connected text.
    return connected_ ? base : base + QLatin1Char('\n') + NotConnectedText();
}

QLabel* KeyboardPresence::Label() const {
    return label_;
}

void KeyboardPresence::Update() {
    // The notification area takes at most 127 characters.
    if (tray_ && baseTip_) tray_->setToolTip(TrayTip(baseTip_()).left(127));
    // The tray is updated before this check, so a window without a label still gets the tooltip.
    if (!label_) return;
    // The text is set even while hidden, so a language change already applies when the label
    // shows.
    label_->setText(NotConnectedText());
    label_->setVisible(!connected_);
}

}  // namespace keylume
