#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QComboBox;
class QMenu;
class QWidget;

namespace keylume {

class ProfileSwitcher;

// The header's profile box (cbx_in_lv): lists the profiles, switches on
// selection, and offers new (a copy of the active profile), rename and delete
// in its context menu.
class ProfileBox : public QObject {
    Q_OBJECT
  public:
    ProfileBox(QComboBox& combo, ProfileSwitcher& profiles, QWidget* dialogOwner);

    // The items again from the profiles, the active one selected (no switch).
    void Refresh();

    // The context menu's actions, each asking the user first.
    void NewProfile();
    void RenameActiveProfile();
    void DeleteActiveProfile();

    // The menu the box shows on a right click, built anew each time.
    std::unique_ptr<QMenu> BuildContextMenu();

    // Asks for a profile name (the label, the suggested text); none when the
    // user cancelled. A modal input dialog unless tests set another.
    using NameAsker = std::function<std::optional<QString>(const QString&, const QString&)>;
    static NameAsker SetNameAsker(NameAsker asker);

  protected:
    // Sets the box's hint again in a new language.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::optional<QString> AskName(const QString& suggestion);
    void Refused(const QString& text);

    QPointer<QComboBox> combo_;
    ProfileSwitcher& profiles_;
    QWidget* dialogOwner_;
};

// Puts the profiles at the top of `menu` as a choice, the active one checked,
// followed by a separator; choosing one switches to it.
void AddProfileChoices(QMenu& menu, ProfileSwitcher& profiles);

}  // namespace keylume
