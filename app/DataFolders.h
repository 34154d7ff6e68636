#pragma once

#include <QString>
#include <functional>

#include "settings/SettingsPaths.h"

namespace keylume {

// Where the program finds its resources and keeps its settings.
//
// Built or unpacked in place (the executable's folder holds config.xml and is
// writable) everything lies beside the executable. Installed, the shipped
// data lies in ../share/keylume beside the bin folder; the files the program
// writes live in $XDG_CONFIG_HOME/keylume (created 0700), where a config.xml
// of the user's own, when there is one, replaces the shipped one. The shipped
// config.xml is the one beside the executable when there is one (a read-only
// unpacked folder counts as installed), else the shared data's. The
// --data-dir folder holds the written files in either case, and its
// config.xml, when present, wins.
struct DataFolders {
    QString programFolder;   // the executable's folder
    QString resourceFolder;  // "uires": beside the executable, else in the shared data
    QString dataFolder;      // the folder of the four files the program writes
    SettingsPaths settingsPaths;
    bool installed = false;
};

// Whether the program may write into a folder.
using FolderWritableProbe = std::function<bool(const QString& folder)>;
bool IsFolderWritable(const QString& folder);

// `xdgConfigHome` is $XDG_CONFIG_HOME, or $HOME/.config when that is unset.
DataFolders ResolveDataFolders(const QString& programFolder, const QString& dataDirOption,
                               const QString& xdgConfigHome,
                               const FolderWritableProbe& isWritable = IsFolderWritable);

// The user's configuration folder: $XDG_CONFIG_HOME, else $HOME/.config.
QString XdgConfigHome();

}  // namespace keylume
