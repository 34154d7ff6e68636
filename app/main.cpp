// The entry point of keylume: options, then the start-up steps in their order.
#include <QApplication>
#include <QDir>
#include <cstdio>

#include "app/ApplicationSteps.h"
#include "app/CommandLine.h"
#include "app/HidBackendChoice.h"
#include "app/StartupSequence.h"
#include "app/UnixSignalBridge.h"
#include "app/remote/CommandVerb.h"
#include "app/remote/VerbMain.h"

namespace {

constexpr int kExitBadOption = 2;

QStringList ArgumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// Folders and files named on the command line, made absolute against the
// folder the program was started in (start-up changes to the program folder).
void MakePathsAbsolute(keylume::CommandLine& line) {
    const QDir startFolder = QDir::current();
    if (!line.dataDir.isEmpty()) {
        line.dataDir = QDir::cleanPath(startFolder.absoluteFilePath(line.dataDir));
        QDir().mkpath(line.dataDir);
    }
    if (!line.simLog.isEmpty())
        line.simLog = QDir::cleanPath(startFolder.absoluteFilePath(line.simLog));
}

}  // namespace

int main(int argc, char** argv) {
    keylume::MarkProgramStart();
    // A verb (keylume effect 5 ...) acts on the keyboard and exits, without a window.
    if (keylume::CommandLineHasVerb(argc, argv)) return keylume::RunVerbCommandLine(argc, argv);
    // --help, --version and wrong options need no display: answered before Qt starts.
    {
        const keylume::CommandLine early = keylume::ParseCommandLine(ArgumentsOf(argc, argv));
        if (!early.error.isEmpty()) {
            std::fprintf(stderr, "keylume: %s\nTry 'keylume --help'.\n",
                         early.error.toLocal8Bit().constData());
            return kExitBadOption;
        }
        if (early.help) {
            std::fputs(keylume::CommandLineHelp().toLocal8Bit().constData(), stdout);
            std::fputs("\n", stdout);
            std::fputs(keylume::VerbHelp().toLocal8Bit().constData(), stdout);
            return 0;
        }
        if (early.version) {
            std::printf("keylume %s\n", KEYLUME_VERSION);
            return 0;
        }
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("keylume"));
    QApplication::setApplicationVersion(QStringLiteral(KEYLUME_VERSION));
    // Qt has taken its own options (-platform, -style, ...) out of argv; what
    // is left makes the argument string.
    keylume::CommandLine commandLine = keylume::ParseCommandLine(ArgumentsOf(argc, argv));
    MakePathsAbsolute(commandLine);

    keylume::UnixSignalBridge signalBridge;
    keylume::ApplicationSteps steps(app, commandLine, signalBridge);
    return keylume::RunStartup(steps, commandLine);
}
