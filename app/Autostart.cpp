#include "app/Autostart.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace keylume {
namespace {

// A desktop entry's Exec argument: quoted, with the characters the format
// reserves inside quotes escaped.
QString QuotedExecArgument(const QString& argument) {
    QString quoted;
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // A literal percent sign is doubled in Exec.
    quoted.replace(QLatin1String("%"), QLatin1String("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace

Autostart::Autostart(QString xdgConfigHome, QString executable)
    : xdgConfigHome_(std::move(xdgConfigHome)), executable_(std::move(executable)) {}

QString Autostart::EntryPath() const {
    return xdgConfigHome_ + QStringLiteral("/autostart/keylume.desktop");
}

bool Autostart::IsEnabled() const {
    return QFile::exists(EntryPath());
}

QString Autostart::EntryText() const {
    return QStringLiteral(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Keylume\n"
               "Comment=Keyboard lighting and key functions, in the tray\n"
               "Exec=%1 -hid\n"
               "Icon=keylume\n"
               "Terminal=false\n"
               "X-GNOME-Autostart-enabled=true\n")
        .arg(QuotedExecArgument(executable_));
}

bool Autostart::SetEnabled(bool enabled) {
    if (!enabled) return !IsEnabled() || QFile::remove(EntryPath());
    if (!QDir().mkpath(xdgConfigHome_ + QStringLiteral("/autostart"))) return false;
    QSaveFile file(EntryPath());
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(EntryText().toUtf8());
    return file.commit();
}

}  // namespace keylume
