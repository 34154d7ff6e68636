#include "app/ProgramFolder.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace keylume {

QString ProgramFolder() {
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    const QString target = self.symLinkTarget();
    if (!target.isEmpty()) return QFileInfo(target).absolutePath();
    // Without /proc, Qt's own idea of the executable's folder.
    return QCoreApplication::applicationDirPath();
}

QString ResourceFolder() {
    return ProgramFolder() + QStringLiteral("/uires");
}

}  // namespace keylume
