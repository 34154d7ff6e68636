#include "app/ApplicationSteps.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <chrono>
#include <cstdio>

#include "app/AppContext.h"
#include "app/DataFolders.h"
#include "app/HidBackendChoice.h"
#include "app/LayoutLoader.h"
#include "app/ProgramFolder.h"
#include "app/ResourceIndex.h"
#include "app/ResumeWatcher.h"
#include "app/StringTable.h"
#include "app/TranslatorManager.h"
#include "app/UnixSignalBridge.h"
#include "app/remote/LightingDbusService.h"
#include "app/remote/WindowLightingRemote.h"
#include "device/SimulatedKeyboard.h"
#include "keys/KeyboardHook.h"
#include "keys/LinuxKeyboardHook.h"
#include "settings/AppConfig.h"
#include "settings/KeyAssignmentStore.h"
#include "settings/LightingSettings.h"
#include "settings/MacroLibrary.h"
#include "settings/ProfileStore.h"
#include "settings/SideLightSettings.h"
#include "settings/UserOptions.h"
#include "ui/form/ProgramLook.h"
#include "ui/form/QtDialogTexts.h"
#include "ui/form/WindowGeometry.h"
#include "ui/main/MainDlg.h"

namespace keylume {

namespace {

constexpr char kMainLayout[] = "LAYOUT:XML_MAINWND";
void PrintError(const QString& text) {
    std::fprintf(stderr, "keylume: %s\n", text.toLocal8Bit().constData());
}

}  // namespace

ApplicationSteps::ApplicationSteps(QApplication& app, CommandLine commandLine,
                                   UnixSignalBridge& signalBridge)
    : app_(app),
      commandLine_(std::move(commandLine)),
      signalBridge_(signalBridge),
      hookDispatcher_(&app) {}

ApplicationSteps::~ApplicationSteps() {
    Shutdown();
}

bool ApplicationSteps::LoadResources() {
    AppContext& context = GetAppContext();
    context.commandLine = commandLine_;
    // Beside the executable when built or unpacked in place; the shared data
    // folder and the user's configuration folder when installed.
    const DataFolders folders =
        ResolveDataFolders(ProgramFolder(), commandLine_.dataDir, XdgConfigHome());
    context.programFolder = folders.programFolder;
    context.resourceFolder = folders.resourceFolder;
    context.dataFolder = folders.dataFolder;
    context.settingsPaths = folders.settingsPaths;
    // Relative names (the resource folder among them) resolve beside the executable.
    QDir::setCurrent(context.programFolder);

    ResourceIndex& resources = GetResourceIndex();
    if (!resources.Load(context.resourceFolder)) {
        PrintError(QStringLiteral("cannot start: %1. The resource folder \"uires\" must lie "
                                  "beside the executable.")
                       .arg(resources.ErrorString()));
        return false;
    }
    if (!resources.Read(QString::fromLatin1(kMainLayout))) {
        PrintError(QStringLiteral("cannot start: the main window's layout (%1) is missing from %2.")
                       .arg(QString::fromLatin1(kMainLayout), resources.Folder()));
        return false;
    }
    context.instanceName = InstanceName(resources);
    if (const auto icon = resources.FilePath(QStringLiteral("ICON:ICON_LOGO")); !icon.isEmpty())
        QApplication::setWindowIcon(QIcon(icon));
    return true;
}

void ApplicationSteps::LoadConfigAndTranslator() {
    ApplyProgramLook(app_);
    translators_ = std::make_unique<TranslatorManager>(GetResourceIndex());
    SetTranslatorManager(translators_.get());
    AppConfig& config = GetAppConfig();
    LoadAppConfig(config, GetAppContext().settingsPaths.configXml);
    // Without a loadable translator the layouts' own texts show.
    translators_->InstallLanguage(config.isChinese);
    // Qt's own dialog texts follow the language (owned by the manager).
    new QtDialogTexts(*translators_);
}

void ApplicationSteps::RegisterWidgetClasses() {
    RegisterProgramWidgetClasses();
}

void ApplicationSteps::InstallKeyboardHook() {
    // A failure has been explained on standard error; keys then keep their
    // own functions.
    if (!IsKeyboardHookInstalled()) InstallLinuxKeyboardHook(hookDispatcher_);
}

void ApplicationSteps::LoadSettingsFiles() {
    // The lighting and key assignments of the active profile; the macros are shared.
    ProfileStore& profiles = GetProfileStore();
    LoadProfiles(profiles, GetAppContext().settingsPaths);
    const SettingsPaths paths = ActiveProfilePaths(profiles);
    LoadMacroLibrary(GetMacroLibrary(), paths.macroXml);
    LoadKeyAssignments(GetKeyAssignmentStore(), paths.recordXml);
    LoadSideLightSettings(GetSideLightSettings(), paths.sideModelXml);
    LoadLightingSettings(GetLightingSettings(), paths.ledEffectXml);
    // The user's options, in a file of their own beside the settings files.
    UserOptions& options = GetUserOptions();
    options =
        UserOptions(QFile::encodeName(GetAppContext().dataFolder + QStringLiteral("/options.xml"))
                        .toStdString());
    options.Load();
    if (commandLine_.keepRunning) options.KeepRunningForThisRun();
}

SingleInstance::Result ApplicationSteps::AcquireSingleInstance() {
    instance_ = std::make_unique<SingleInstance>(GetAppContext().instanceName);
    const SingleInstance::Result result = instance_->Acquire();
    if (result == SingleInstance::Result::Failed)
        PrintError(QStringLiteral("no single-instance check: %1").arg(instance_->ErrorString()));
    return result;
}

void ApplicationSteps::CreateMainWindow() {
    HidBackendChoice backend = CreateHidBackend(commandLine_, GetAppConfig());
    hidBackend_ = std::move(backend.backend);
    simulated_ = backend.simulated;
    MainDlgSetup setup;
    setup.hidBackend = hidBackend_.get();
    setup.hostServices = &GetLinuxHostServices();
    // A top-level window: a fresh process has no active window to own it, and
    // a Qt parent would turn it into a child widget.
    window_ = std::make_unique<CMainDlg>(setup, nullptr);

    CMainDlg* window = window_.get();
    QObject::connect(instance_.get(), &SingleInstance::activationRequested, window,
                     &CMainDlg::BringToFront);
    QObject::connect(&signalBridge_, &UnixSignalBridge::terminateRequested, window, [window] {
        // A message box or dialog open at that moment ends first; its caller
        // then finds the window destroyed.
        while (QWidget* modal = QApplication::activeModalWidget()) {
            if (!modal->close()) break;
        }
        window->DestroyWindow();
    });
    QObject::connect(window, &CMainDlg::windowDestroyed, &app_, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    QObject::connect(&signalBridge_, &UnixSignalBridge::unplugRequested, window, [this] {
        if (simulated_)
            simulated_->Unplug();
        else
            PrintError(QStringLiteral("SIGUSR1 unplugs only the simulated keyboard (--simulate)"));
    });
    QObject::connect(&signalBridge_, &UnixSignalBridge::plugRequested, window, [this] {
        if (simulated_)
            simulated_->PlugIn();
        else
            PrintError(QStringLiteral("SIGUSR2 plugs in only the simulated keyboard (--simulate)"));
    });
}

bool ApplicationSteps::InitMainWindow() {
    // A layout that is there but does not load would leave an empty window
    // without a frame or a way to close it; the window has said why.
    if (!window_->IsLayoutLoaded()) {
        PrintError(
            QStringLiteral("cannot start: the main window's layout (%1) in %2 does not load.")
                .arg(QString::fromLatin1(kMainLayout), GetResourceIndex().Folder()));
        return false;
    }
    window_->OnInitDialog();
    if (window_->IsWindowDestroyed()) return false;
    StartDbusService();
    StartResumeWatcher();
    return true;
}

void ApplicationSteps::StartResumeWatcher() {
    resumeWatcher_ = std::make_unique<ResumeWatcher>();
    QString error;
    if (!resumeWatcher_->Watch(QDBusConnection::systemBus(), &error)) {
        PrintError(
            QStringLiteral("the lighting is not restored after a suspend: no system bus (%1)")
                .arg(error));
        resumeWatcher_.reset();
        return;
    }
    QObject::connect(resumeWatcher_.get(), &ResumeWatcher::prepareForSleep, window_.get(),
                     &CMainDlg::OnPrepareForSleep);
}

void ApplicationSteps::StartDbusService() {
    CMainDlg* window = window_.get();
    remote_ = std::make_unique<WindowLightingRemote>(*window);
    dbusService_ = std::make_unique<LightingDbusService>(*remote_, WindowActionsOf(*window));
    QString error;
    if (!dbusService_->Register(QDBusConnection::sessionBus(), &error)) {
        PrintError(QStringLiteral("scripting over D-Bus is off: %1").arg(error));
        dbusService_.reset();
        return;
    }
    ForwardWindowChanges(*window, *dbusService_);
}

void ApplicationSteps::ShowMainWindow(bool hidden) {
    // Where the user left it, else centred in the work area of its screen at
    // a size that fits there; the place is remembered when it is hidden.
    const QString stateFile =
        QDir(GetAppContext().dataFolder).filePath(QStringLiteral("window.xml"));
    SetWindowStatePath(QFile::encodeName(stateFile).toStdString());
    auto* placement = new WindowPlacement(window_.get(), QStringLiteral("main"));
    placement->Restore();
    // With "-hid" the window is initialised but stays hidden; the tray icon opens it.
    if (!hidden) window_->show();
}

int ApplicationSteps::RunEventLoop() {
    // Hiding the window to the tray must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    return QApplication::exec();
}

void ApplicationSteps::Shutdown() {
    // Scripts lose the utility before its window goes.
    resumeWatcher_.reset();
    if (dbusService_) dbusService_->Unregister();
    dbusService_.reset();
    remote_.reset();
    // The window first: it stops and waits for its worker, which uses the device.
    window_.reset();
    hidBackend_.reset();
    simulated_ = nullptr;
    // Hands the grabbed keyboards back and releases held keys.
    if (IsKeyboardHookInstalled()) UninstallKeyboardHook();
    if (translators_) {
        SetTranslatorManager(nullptr);
        translators_.reset();
    }
    if (instance_) {
        instance_->Release();
        instance_.reset();
    }
}

}  // namespace keylume
