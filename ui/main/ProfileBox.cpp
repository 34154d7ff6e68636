/*
 * Ties a combo box to a ProfileSwitcher: the box lists the profile names, and choosing an item
 * asks the switcher to switch. The switcher's profilesChanged signal rebuilds the items with
 * signals blocked, so a rebuild never starts a switch. A right click builds a fresh menu offering
 * new, rename and delete. Each of those actions asks for a name or a confirmation, checks a name
 * with CheckProfileName before it calls the switcher, and shows a message box when the name is
 * refused or nothing could be saved. AddProfileChoices puts the same profiles, as checkable
 * actions, at the top of another menu.
 */
#include "ui/main/ProfileBox.h"

#include <QActionGroup>
#include <QComboBox>
#include <QEvent>
#include <QInputDialog>
#include <QMenu>
#include <QSignalBlocker>

#include "app/MessageBox.h"
#include "app/TranslatorManager.h"
#include "settings/ProfileStore.h"
#include "ui/main/ProfileSwitcher.h"
#include "ui/main/ProfileTexts.h"

namespace keylume {
namespace {

// Looks the text up in the profile texts' own context, so the box's strings are translated apart
// from the window's.
QString Tr(const char* text) {
    return Translate(QString::fromLatin1(profile_text::kContext), QString::fromUtf8(text));
}

// One asker shared by every ProfileBox. It stays empty until SetNameAsker sets one, and while it
// is set AskName uses it in place of the input dialog.
ProfileBox::NameAsker& CurrentNameAsker() {
    static ProfileBox::NameAsker asker;
    return asker;
}

}  // namespace

// Parented to the combo, so the box is destroyed with it; the items are filled before the
// selection is connected.
ProfileBox::ProfileBox(QComboBox& combo, ProfileSwitcher& profiles, QWidget* dialogOwner)
    : QObject(&combo), combo_(&combo), profiles_(profiles), dialogOwner_(dialogOwner) {
    Refresh();
    connect(&combo, &QComboBox::currentIndexChanged, this, [this](int index) {
        // A switch that fails shows the active profile again.
        if (!profiles_.Switch(index)) Refresh();
    });
    connect(&profiles_, &ProfileSwitcher::profilesChanged, this, &ProfileBox::Refresh);
    combo.setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is not in sight: the box says where it is.
    combo.setToolTip(Tr(profile_text::kMenuHint));
    // Watched for LanguageChange, so the tooltip follows a new language.
    combo.installEventFilter(this);
    connect(&combo, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // combo_ is a QPointer: a request that arrives after the combo is gone builds no menu.
        if (!combo_) return;
        // exec blocks until the menu closes, and the unique_ptr then deletes it, so each right
        // click gets a menu that matches the current profile count.
        const std::unique_ptr<QMenu> menu = BuildContextMenu();
        menu->exec(combo_->mapToGlobal(at));
    });
}

// Swaps in the new asker and returns the old one, so a caller can put it back; an empty asker
// brings the input dialog back.
ProfileBox::NameAsker ProfileBox::SetNameAsker(NameAsker asker) {
    NameAsker previous = std::move(CurrentNameAsker());
    CurrentNameAsker() = std::move(asker);
    return previous;
}

bool ProfileBox::eventFilter(QObject* watched, QEvent* event) {
    // The event's type first: the box's own destruction sends events too, and
    // the guarded pointer must not be read as a combo box then.
    if (event->type() == QEvent::LanguageChange && watched == combo_)
        combo_->setToolTip(Tr(profile_text::kMenuHint));
    return QObject::eventFilter(watched, event);
}

void ProfileBox::Refresh() {
    if (!combo_) return;
    // Without the blocker, clear and setCurrentIndex would emit currentIndexChanged and call
    // Switch from inside a refresh.
    const QSignalBlocker quiet(combo_);
    combo_->clear();
    for (const std::string& name : profiles_.Names()) combo_->addItem(QString::fromStdString(name));
    combo_->setCurrentIndex(profiles_.ActiveIndex());
}

std::unique_ptr<QMenu> ProfileBox::BuildContextMenu() {
    auto menu = std::make_unique<QMenu>(combo_);
    connect(menu->addAction(Tr(profile_text::kNewProfile)), &QAction::triggered, this,
            &ProfileBox::NewProfile);
    connect(menu->addAction(Tr(profile_text::kRenameProfile)), &QAction::triggered, this,
            &ProfileBox::RenameActiveProfile);
    QAction* remove = menu->addAction(Tr(profile_text::kDeleteProfile));
    remove->setEnabled(profiles_.Names().size() > 1);  // the last one stays
    connect(remove, &QAction::triggered, this, &ProfileBox::DeleteActiveProfile);
    return menu;
}

std::optional<QString> ProfileBox::AskName(const QString& suggestion) {
    const QString label = Tr(profile_text::kProfileName);
    // A set asker answers in place of the dialog; the title is used only by the dialog.
    if (const NameAsker& asker = CurrentNameAsker()) return asker(label, suggestion);
    bool ok = false;
    const QString name = QInputDialog::getText(dialogOwner_, Tr(profile_text::kTitle), label,
                                               QLineEdit::Normal, suggestion, &ok);
    // Cancel gives nullopt; OK with an empty text still gives a name, which CheckProfileName then
    // judges.
    return ok ? std::optional<QString>(name) : std::nullopt;
}

void ProfileBox::Refused(const QString& text) {
    ShowMessageBox(text, QMessageBox::Ok, dialogOwner_);
}

void ProfileBox::NewProfile() {
    const ProfileStore& store = GetProfileStore();
    QString suggestion;
    // Counts up from the profile count plus one until CheckProfileName returns no reason. With
    // three profiles the first try uses 4, and 5 if that name is taken.
    for (int n = static_cast<int>(store.profiles.size()) + 1;; ++n) {
        suggestion = Tr(profile_text::kDefaultName).arg(n);
        if (!CheckProfileName(store, suggestion.toStdString())) break;
    }
    const auto name = AskName(suggestion);
    if (!name) return;
    // Trimmed first, so blanks typed at either end are dropped rather than refused.
    const std::string chosen = name->trimmed().toStdString();
    // Checked here as well as in Create, so a refused name gets the name message instead of the
    // not-saved one.
    if (CheckProfileName(store, chosen)) return Refused(Tr(profile_text::kNameRefused));
    // Create also switches to the new profile.
    if (!profiles_.Create(chosen)) Refused(Tr(profile_text::kNotSaved));
}

void ProfileBox::RenameActiveProfile() {
    // Taken before the dialog, so the rename goes to the profile that was active when the user was
    // asked.
    const int index = profiles_.ActiveIndex();
    const auto name = AskName(profiles_.ActiveName());
    if (!name) return;
    const std::string chosen = name->trimmed().toStdString();
    if (CheckProfileName(GetProfileStore(), chosen, index))
        return Refused(Tr(profile_text::kNameRefused));
    if (!profiles_.Rename(index, chosen)) Refused(Tr(profile_text::kNotSaved));
}

void ProfileBox::DeleteActiveProfile() {
    // Same rule as the menu's disabled action, for calls made directly.
    if (profiles_.Names().size() < 2) return;
    const int index = profiles_.ActiveIndex();
    const QString question = Tr(profile_text::kConfirmDelete).arg(profiles_.ActiveName());
    // Any answer but Ok, including closing the box, cancels.
    if (ShowMessageBox(question, QMessageBox::Ok | QMessageBox::Cancel, dialogOwner_) !=
        QMessageBox::Ok)
        return;
    if (!profiles_.Delete(index)) Refused(Tr(profile_text::kNotSaved));
}

// Inserting before the menu's first existing action puts the profiles above it. On an empty menu
// first is null, insertAction appends, and no separator is added.
void AddProfileChoices(QMenu& menu, ProfileSwitcher& profiles) {
    QAction* first = menu.actions().isEmpty() ? nullptr : menu.actions().first();
    // The group and its actions are children of the menu and go with it; the exclusive group keeps
    // exactly the chosen profile checked.
    auto* group = new QActionGroup(&menu);
    group->setExclusive(true);
    const std::vector<std::string> names = profiles.Names();
    const int active = profiles.ActiveIndex();
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        auto* action = new QAction(QString::fromStdString(names[i]), &menu);
        action->setCheckable(true);
        action->setChecked(i == active);
        action->setActionGroup(group);
        // After the menu has returned: the switch rebuilds the menu.
        QObject::connect(action, &QAction::triggered, &profiles, [&profiles, i] {
            QMetaObject::invokeMethod(
                &profiles,
                [&profiles, i] {
                    // A refused switch: the menu checks the active profile again.
                    if (!profiles.Switch(i)) emit profiles.profilesChanged();
                },
                Qt::QueuedConnection);
        });
        menu.insertAction(first, action);
    }
    if (first) menu.insertSeparator(first);
}

}  // namespace keylume
