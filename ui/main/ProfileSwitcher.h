#pragma once

#include <QObject>
#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace keylume {

class CMainDlg;

// The profiles as the running window uses them (settings/ProfileStore.h
// keeps them on disk): switching makes a profile's lighting and key
// assignments the live ones, so the keyboard gets its effect and side light
// (paced as every report), the keyboard picture shows its assignments and the
// next key event is handled by them. Actions the key executor has queued (a
// macro playing) are copies and play to their end. UI thread only.
class ProfileSwitcher : public QObject {
    Q_OBJECT
  public:
    explicit ProfileSwitcher(CMainDlg& window, QObject* parent = nullptr);

    std::vector<std::string> Names() const;
    int ActiveIndex() const;
    QString ActiveName() const;

    // False when the index names no profile, a dialog of the window is open
    // (its result belongs to the profile it was opened for), or profiles.xml
    // could not be written; nothing changed then, and Failure() says why.
    bool Switch(int index);
    // A copy of the active profile under `name`, made active; its index.
    std::optional<int> Create(const std::string& name);
    bool Rename(int index, const std::string& name);
    // Never the last profile. Deleting the active one makes another active.
    bool Delete(int index);
    // Part of the factory restore: one profile is left, with the first
    // profile's files, and the live settings use them again. The caller
    // resets them and shows and sends the result.
    void ResetForFactoryRestore();

    std::string Failure() const { return failure_; }

  signals:
    // The list, a name or the active profile changed.
    void profilesChanged();
    // Another profile became active (or the active one changed its contents).
    void profileChanged(const QString& name);

  private:
    // Points the live settings at the active profile's files and loads them;
    // with `show`, the window shows and sends them.
    void LoadActiveProfile(bool show);
    bool Fail(const std::string& reason);

    CMainDlg& window_;
    std::string failure_;
};

}  // namespace keylume
