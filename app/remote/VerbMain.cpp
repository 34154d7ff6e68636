/*
 * Runs command-line verbs. Stray standard output is moved to standard error, and help and version
 * requests are answered directly. Otherwise the verb and the program options it carries are
 * parsed, and any error or leftover argument ends with the usage status. The running utility is
 * tried first over the session bus. When none answers, the data folders are resolved, the verb is
 * refused if an instance still seems to be running, and otherwise it runs directly on the settings
 * files and a HID backend.
 */
#include "app/remote/VerbMain.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cstdio>

#include "app/CommandLine.h"
#include "app/DataFolders.h"
#include "app/HidBackendChoice.h"
#include "app/ProgramFolder.h"
#include "app/ResourceIndex.h"
#include "app/SingleInstance.h"
#include "app/StringTable.h"
#include "app/remote/CommandVerb.h"
#include "app/remote/DbusLightingRemote.h"
#include "app/remote/DirectLightingRemote.h"
#include "settings/AppConfig.h"

namespace keylume {
namespace {

// argv[0] is skipped, and each argument is decoded from the local 8-bit encoding.
QStringList ArgumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// Serves as the predicate that separates program options from a verb. The arguments count as
// program options only when they parse without error and leave nothing over.
bool IsProgramOptions(const QStringList& arguments) {
    const CommandLine line = ParseCommandLine(arguments);
    return line.error.isEmpty() && line.argumentString.isEmpty();
}

}  // namespace

bool CommandLineHasVerb(int argc, char** argv) {
    return StartsWithVerb(ArgumentsOf(argc, argv), IsProgramOptions);
}

int RunVerbCommandLine(int argc, char** argv) {
    // The device layer prints diagnostic lines on standard output; a verb's
    // output is for scripts, so those lines go to standard error instead.
    const int outFd = ::dup(STDOUT_FILENO);
    std::fflush(stdout);
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    QFile outFile;
    // With AutoCloseHandle, the QFile closes the duplicated descriptor when it is destroyed.
    outFile.open(outFd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    QTextStream out(&outFile);
    QFile errFile;
    errFile.open(stderr, QIODevice::WriteOnly);
    QTextStream err(&errFile);

    const QStringList arguments = ArgumentsOf(argc, argv);
    if (const auto answer = AnswerInsteadOfVerb(arguments)) {
        if (*answer == VerbLineAnswer::Help)
            out << CommandLineHelp() << '\n' << VerbHelp();
        else
            out << "keylume " << KEYLUME_VERSION << '\n';
        return kVerbOk;
    }
    const auto parsed = ParseVerb(arguments, IsProgramOptions);
    if (const QString* error = std::get_if<QString>(&parsed)) {
        err << "keylume: " << *error << "\nTry 'keylume --help'.\n";
        return kVerbUsageError;
    }
    const VerbInvocation& verb = std::get<VerbInvocation>(parsed);
    const CommandLine options = ParseCommandLine(verb.programArguments);
    // Leftover text is reported as, for example, unexpected "foo".
    if (!options.error.isEmpty() || !options.argumentString.isEmpty()) {
        const QString error = !options.error.isEmpty()
                                  ? options.error
                                  : QStringLiteral("unexpected \"%1\"").arg(options.argumentString);
        err << "keylume: " << error << "\nTry 'keylume --help'.\n";
        return kVerbUsageError;
    }

    // Created only after the command line has been accepted, and before the session bus is tried.
    QCoreApplication app(argc, argv);
    if (auto running = DbusLightingRemote::ConnectToRunningInstance())
        return RunVerb(verb, *running, out, err);

    // A data directory named on the command line is created, with its parents, before the folders
    // are resolved from it.
    if (!options.dataDir.isEmpty()) QDir().mkpath(options.dataDir);
    ResourceIndex resources;
    const DataFolders folders =
        ResolveDataFolders(ProgramFolder(), options.dataDir, XdgConfigHome());
    resources.Load(folders.resourceFolder);
    // Asked without taking the instance's lock, so a window starting at this
    // moment is not turned away.
    if (SingleInstance::IsRunning(InstanceName(resources))) {
        err << "keylume: the running utility cannot be reached over the session bus; "
               "nothing was changed\n";
        return kVerbFailed;
    }
    AppConfig config;
    LoadAppConfig(config, folders.settingsPaths.configXml);
    const HidBackendChoice backend = CreateHidBackend(options, config);
    DirectLightingRemote direct(folders.settingsPaths, config, *backend.backend);
    return RunVerb(verb, direct, out, err);
}

}  // namespace keylume
