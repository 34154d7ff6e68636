#pragma once

#include <QString>

#include "settings/SettingsPaths.h"

namespace keylume {

// Where the program finds its resources and keeps its settings.
//
// Built or unpacked in place (the executable's folder holds config.xml and is
// writable) everything lies beside the executable. Installed, the shipped
// data lies in ../share/keylume beside the bin folder; the files the program
// writes live in $XDG_CONFIG_HOME/keylume (created 0700), where a config.xml
// of the user's own, when there is one, replaces the shipped one. The
// --data-dir folder holds the written files in either case, and its
// config.xml, when present, wins.
struct DataFolders {
    QString programFolder;   // the executable's folder
    QString resourceFolder;  // "uires": beside the executable, else in the shared data
    QString dataFolder;      // the folder of the four files the program writes
    SettingsPaths settingsPaths;
    bool installed = false;
};

// `xdgConfigHome` is $XDG_CONFIG_HOME, or $HOME/.config when that is unset.
DataFolders ResolveDataFolders(const QString& programFolder, const QString& dataDirOption,
                               const QString& xdgConfigHome);

// The user's configuration folder: $XDG_CONFIG_HOME, else $HOME/.config.
QString XdgConfigHome();

}  // namespace keylume
