#include "app/Autostart.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace keylume {
namespace {

// A desktop entry's Exec argument, always quoted. Three layers of the
// desktop entry format apply, and readers undo them in the opposite order:
// quoting (a backslash before ", `, $ and \ inside the quotes), field codes
// (a literal % doubled), and last the escapes of every string value (a
// backslash doubled; newline, tab and carriage return as \n, \t, \r).
// A backslash in the path thus becomes four in the file, a dollar sign \\$.
QString QuotedExecArgument(const QString& argument) {
    QString quoted;
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted.replace(QLatin1String("%"), QLatin1String("%%"));
    quoted = QLatin1Char('"') + quoted + QLatin1Char('"');

    QString value;
    for (const QChar c : quoted) {
        if (c == QLatin1Char('\\'))
            value += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            value += QLatin1String("\\n");
        else if (c == QLatin1Char('\t'))
            value += QLatin1String("\\t");
        else if (c == QLatin1Char('\r'))
            value += QLatin1String("\\r");
        else
            value += c;
    }
    return value;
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
               "Exec=%1 --keep-running -hid\n"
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
