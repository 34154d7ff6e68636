/*
 * Decides where the resources, the config.xml to read and the written settings files live, from
 * the executable's folder, the --data-dir option and the user's configuration folder.
 * ResolveDataFolders picks the resource folder and a config.xml first, then the data folder. The
 * settings paths are built in that data folder, and only configXml is replaced by the chosen
 * config. Paths are stored in the file system's encoding.
 */
#include "app/DataFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace keylume {
namespace {

constexpr char kConfigFile[] = "/config.xml";

std::string Native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

bool Exists(const QString& path) {
    return QFileInfo::exists(path);
}

// Creates `folder` readable by its owner only; the settings hold what the
// user recorded.
void MakePrivateFolder(const QString& folder) {
    // A folder that already exists keeps its permissions; only a newly created one is set to
    // owner-only access.
    if (QDir(folder).exists()) return;
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace

bool IsFolderWritable(const QString& folder) {
    return QFileInfo(folder).isWritable();
}

QString XdgConfigHome() {
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An empty or relative XDG_CONFIG_HOME is ignored in favour of $HOME/.config.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

DataFolders ResolveDataFolders(const QString& programFolder, const QString& dataDirOption,
                               const QString& xdgConfigHome,
                               const FolderWritableProbe& isWritable) {
    DataFolders folders;
    folders.programFolder = programFolder;
    const QString shared = QDir::cleanPath(programFolder + QStringLiteral("/../share/keylume"));
    const QString userFolder = xdgConfigHome + QStringLiteral("/keylume");
    const QString besideConfig = programFolder + QLatin1String(kConfigFile);
    const bool configBeside = Exists(besideConfig);
    // Counts as built in place only when config.xml lies beside the executable and that folder is
    // writable. If either is missing, the program counts as installed.
    folders.installed = !(configBeside && isWritable(programFolder));

    const QString besideExecutable = programFolder + QStringLiteral("/uires");
    // The folder beside the executable is used when it exists, and also when neither folder
    // exists, so a missing set is reported against that path.
    folders.resourceFolder = Exists(besideExecutable) || !Exists(shared + QStringLiteral("/uires"))
                                 ? besideExecutable
                                 : shared + QStringLiteral("/uires");

    QString config;
    if (!folders.installed) {
        config = besideConfig;
    } else if (Exists(userFolder + QLatin1String(kConfigFile))) {
        config = userFolder + QLatin1String(kConfigFile);
    } else if (configBeside) {
        // Unpacked into a folder the user may not write: the settings go to
        // the user's folder, the shipped config.xml is still the one beside
        // the executable (like "uires").
        config = besideConfig;
    } else {
        config = shared + QLatin1String(kConfigFile);
    }

    // The --data-dir folder is used as given and is not created here.
    if (!dataDirOption.isEmpty()) {
        folders.dataFolder = dataDirOption;
        if (Exists(dataDirOption + QLatin1String(kConfigFile)))
            config = dataDirOption + QLatin1String(kConfigFile);
    } else if (folders.installed) {
        MakePrivateFolder(userFolder);
        folders.dataFolder = userFolder;
    } else {
        folders.dataFolder = programFolder;
    }
    folders.settingsPaths = SettingsPaths::InFolder(Native(folders.dataFolder));
    folders.settingsPaths.configXml = Native(config);
    return folders;
}

}  // namespace keylume
