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
    if (QDir(folder).exists()) return;
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace

QString XdgConfigHome() {
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

DataFolders ResolveDataFolders(const QString& programFolder, const QString& dataDirOption,
                               const QString& xdgConfigHome) {
    DataFolders folders;
    folders.programFolder = programFolder;
    const QString shared = QDir::cleanPath(programFolder + QStringLiteral("/../share/keylume"));
    const QString userFolder = xdgConfigHome + QStringLiteral("/keylume");
    const QFileInfo programInfo(programFolder);
    folders.installed =
        !(Exists(programFolder + QLatin1String(kConfigFile)) && programInfo.isWritable());

    const QString besideExecutable = programFolder + QStringLiteral("/uires");
    folders.resourceFolder = Exists(besideExecutable) || !Exists(shared + QStringLiteral("/uires"))
                                 ? besideExecutable
                                 : shared + QStringLiteral("/uires");

    QString config;
    if (!folders.installed) {
        config = programFolder + QLatin1String(kConfigFile);
    } else if (Exists(userFolder + QLatin1String(kConfigFile))) {
        config = userFolder + QLatin1String(kConfigFile);
    } else {
        config = shared + QLatin1String(kConfigFile);
    }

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
