#include "ui/main/MainDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QSocketNotifier>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QVBoxLayout>
#include <QWindow>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "app/Autostart.h"
#include "app/DataFolders.h"
#include "app/LayoutLoader.h"
#include "app/MenuResource.h"
#include "app/MessageBox.h"
#include "app/NamedIds.h"
#include "app/ResourceIndex.h"
#include "app/TranslatorManager.h"
#include "app/WidgetLookup.h"
#include "device/DeviceWorker.h"
#include "device/HidDevice.h"
#include "device/HidInterfaces.h"
#include "keys/FunctionKeyExecutor.h"
#include "keys/IHostServices.h"
#include "keys/KeyFunctionsStatus.h"
#include "keys/KeyboardHook.h"
#include "protocol/FirmwareCommands.h"
#include "protocol/LightingCommands.h"
#include "protocol/ProtocolContext.h"
#include "settings/AppConfig.h"
#include "settings/KeyAssignmentStore.h"
#include "settings/LightingSettings.h"
#include "settings/MacroLibrary.h"
#include "settings/SideLightSettings.h"
#include "settings/UserOptions.h"
#include "ui/macro/KeyAssignmentTexts.h"
#include "ui/macro/SelectedKeyMap.h"
#include "ui/main/AssignmentOverview.h"
#include "ui/main/KeyAssignmentPage.h"
#include "ui/main/KeyPictureBar.h"
#include "ui/main/KeyboardPresence.h"
#include "ui/main/LightingPage.h"
#include "ui/main/MainWindowForm.h"
#include "ui/main/MainWindowTexts.h"
#include "ui/main/ProfileBox.h"
#include "ui/main/ProfileSwitcher.h"
#include "ui/main/WorkerDelay.h"
#include "ui/widgets/CoordButtonImage.h"
#include "ui/widgets/ICoordButtonClickListener.h"

// The window's own pictures (compiled in; a static library needs the call).
static void InitMainWindowResources() {
    Q_INIT_RESOURCE(mainwindow);
}

namespace keylume {

namespace {

constexpr char kMainLayout[] = "LAYOUT:XML_MAINWND";
constexpr char kMoreMenu[] = "smenuex:menu_more";
constexpr char kTrayMenu[] = "SMENU:menu_tray";
constexpr char kAppIcon[] = "ICON:ICON_LOGO";

// The user's autostart entry, starting this executable.
Autostart UserAutostart() {
    return Autostart(XdgConfigHome(), QCoreApplication::applicationFilePath());
}

using namespace main_text;

QString Tr(const char* text) {
    return Translate(QString(), QString::fromUtf8(text));
}

// Used when start-up gives no backend: a machine without the keyboard.
class NoHidBackend : public HidBackend {
  public:
    std::vector<std::string> EnumeratePaths() override { return {}; }
    HidOpenResult Open(const std::string&, uint32_t) override { return {}; }
    std::optional<HidCaps> QueryCaps(const std::string&) override { return std::nullopt; }
    std::unique_ptr<HidMonitor> CreateMonitor(HidEventCallback) override { return nullptr; }
};

// Used when start-up gives no host services: key functions do nothing.
class NoHostServices : public IHostServices {
  public:
    void SendKeyStroke(uint8_t, uint32_t, uint32_t, uint32_t) override {}
    void OpenPath(const char*, const char*) override {}
    void LockWorkStation() override {}
    void Sleep(uint32_t) override {}
};

// Whether a parsed interface or collection number of a device event names the
// configured one: absent in the path, configured as -1 (any, as the start-up
// search takes it) or equal.
bool EventFieldMatches(int configured, int parsed) {
    return parsed < 0 || configured == -1 || parsed == configured;
}

}  // namespace

struct CMainDlg::Impl : public IKeyboardHookListener, public ICoordButtonClickListener {
    explicit Impl(const MainDlgSetup& setup)
        : backend(setup.hidBackend ? *setup.hidBackend : noBackend),
          services(setup.hostServices ? *setup.hostServices : noServices),
          isTrayAvailable(setup.isTrayAvailable),
          device(backend, true),
          worker([this](std::chrono::milliseconds d) { workerSleep.Sleep(d); }),
          executor(FunctionKeyExecutor::Context{worker.auxLock,
                                                [this] {
                                                    worker.Wake();
                                                    workerSleep.Nudge();
                                                },
                                                [this] { return device.IsOpen(); }, services,
                                                GetKeyAssignmentStore(), GetAppConfig(),
                                                GetMacroLibrary()}),
          lighting(GetLightingSettings(), GetSideLightSettings(),
                   LightingPage::Sender{[this](int n) { SendEffect(protocol, n); },
                                        [this](int m) { SendSideLight(protocol, m); }}) {
        protocol.device = &device;
    }

    ~Impl() {
        // The idle callback uses the executor: the thread ends before it does.
        StopWorker(true);
        JoinResetWriter();
    }

    bool KeepsRunning() const { return GetUserOptions().KeepRunningWithoutKeyboard(); }

    bool TrayAvailable() const {
        return isTrayAvailable ? isTrayAvailable() : QSystemTrayIcon::isSystemTrayAvailable();
    }

    void StopWorker(bool wait) {
        workerSleep.Stop();
        worker.RequestStop(wait);
    }

    // Sends the factory reset report on a thread of its own: a keyboard that
    // does not take it holds the write up to its time-out (3 s), which must not
    // freeze the window. Not the device worker: its queue may still hold the
    // start-up tasks with their 2 s delays, and a reset kept waiting there
    // could reach a keyboard plugged in again meanwhile. A write still under
    // way stands for a second reset.
    void WriteFactoryReset() {
        if (resetWriting) return;
        JoinResetWriter();  // the previous write has ended
        resetWriting = true;
        try {
            resetWriter = std::thread([this] {
                SendFactoryReset(protocol);
                resetWriting = false;
            });
        } catch (const std::system_error&) {
            resetWriting = false;
            SendFactoryReset(protocol);
        }
    }
    void JoinResetWriter() {
        if (resetWriter.joinable()) resetWriter.join();
    }

    bool OnKeyboardHookEvent(int* nCode, WPARAM* wParam, LPARAM* lParam) override {
        return executor.OnKeyboardHookEvent(nCode, wParam, lParam);
    }

    int OnCoordButtonClick(int32_t id, QString name, int phase, uint32_t keyState, int x,
                           int y) override {
        ICoordButtonClickListener* listener = keyClickListener ? keyClickListener : keyPage.get();
        if (!listener) return 0;
        return listener->OnCoordButtonClick(id, std::move(name), phase, keyState, x, y);
    }

    NoHidBackend noBackend;
    NoHostServices noServices;
    HidBackend& backend;
    IHostServices& services;
    std::function<bool()> isTrayAvailable;
    ResumeTimings resumeTimings;

    // Fields of the window, in the order the window declares them.
    WorkerDelay workerSleep{[this] { executor.RunNextKeyAction(); }};
    HidDevice device;
    SelectedKeyMap selectedKeys;
    QPointer<CoordButtonImage> keyboardPicture;
    QPointer<QComboBox> listCombo;
    ICoordButtonClickListener* keyClickListener = nullptr;
    DeviceWorker worker;
    FunctionKeyExecutor executor;
    ProtocolContext protocol;  // lastReportTime, firmwareVersion
    bool restoringFactory = false;
    // Writes the factory reset report, away from the UI thread.
    std::thread resetWriter;
    std::atomic<bool> resetWriting{false};
    LightingPage lighting;
    std::unique_ptr<KeyAssignmentPage> keyPage;
    std::unique_ptr<ProfileSwitcher> profiles;
    QPointer<KeyPictureBar> keyBar;  // key-functions banner, overview button

    // The layout and the window's own parts.
    QWidget* root = nullptr;
    QPointer<QLabel> versionLabel;
    int32_t shownVersion = -1;  // the version the label shows, for retranslation
    std::unique_ptr<HidMonitor> monitor;
    std::unique_ptr<QSocketNotifier> monitorNotifier;
    std::unique_ptr<QSystemTrayIcon> tray;
    std::unique_ptr<QMenu> trayMenu;
    std::unique_ptr<KeyboardPresence> presence;
    std::unique_ptr<LightingAfterResume> afterResume;
    bool hookListenerAdded = false;
    bool destroyed = false;
};

CMainDlg::CMainDlg(const MainDlgSetup& setup, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), d(std::make_unique<Impl>(setup)) {
    setObjectName(QStringLiteral("CMainDlg"));
    InitMainWindowResources();
    d->profiles = std::make_unique<ProfileSwitcher>(*this);
    // The tray menu lists the profiles; rebuilt once its own signal has returned.
    connect(d->profiles.get(), &ProfileSwitcher::profilesChanged, this, &CMainDlg::BuildTrayMenu,
            Qt::QueuedConnection);
    const ResourceIndex& resources = GetResourceIndex();

    LayoutLoader loader(resources);
    d->root = loader.LoadLayout(QString::fromLatin1(kMainLayout), this);
    if (d->root) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(d->root);
        setWindowTitle(d->root->windowTitle());
        // Never smaller than what the layout needs, so nothing is clipped.
        const QSize least = d->root->minimumSize().expandedTo(d->root->minimumSizeHint());
        setMinimumSize(least);
        resize(d->root->size().expandedTo(least));
        // The header is the window's title bar: dragging it moves the window.
        if (QWidget* header = FindWidgetByName(d->root, QStringLiteral("frame_header")))
            header->installEventFilter(this);
        SetUpMainWindowForm(*this, d->root);
    } else {
        std::fprintf(stderr, "keylume: %s\n", qUtf8Printable(loader.ErrorString()));
    }

    if (const QString icon = resources.FilePath(QString::fromLatin1(kAppIcon)); !icon.isEmpty())
        setWindowIcon(QIcon(icon));

    if (TranslatorManager* manager = GetTranslatorManager())
        connect(manager, &TranslatorManager::languageChanged, this, [this] { Retranslate(); });

    // Last, as the window's construction does: the hook's listener.
    d->hookListenerAdded = AddKeyboardHookListener(d.get());
    // Keys without an assignment then pass without waiting for this thread.
    if (d->hookListenerAdded) {
        GetKeyAssignmentStore().changed = [this] { d->executor.AssignmentsChanged(); };
        d->executor.SetHookListener(d.get());
    }
}

CMainDlg::~CMainDlg() {
    if (d->hookListenerAdded) GetKeyAssignmentStore().changed = nullptr;
    if (d->hookListenerAdded && IsKeyboardHookInstalled()) RemoveKeyboardHookListener(d.get());
    d->StopWorker(true);
    d->JoinResetWriter();
    d->monitorNotifier.reset();
    d->monitor.reset();
    d->afterResume.reset();
    // The page and the listeners refer to the layout's widgets: they go first.
    delete d->root;
    d->root = nullptr;
}

bool CMainDlg::IsLayoutLoaded() const {
    return d->root != nullptr;
}

int CMainDlg::OnInitDialog() {
    // Device notifications, delivered by the event loop.
    d->monitor = RegisterHidNotifications(d->backend, [this](const HidDeviceEvent& e) {
        OnDeviceChange(
            e.kind == HidDeviceEventKind::Arrival ? DeviceEvent::Arrival : DeviceEvent::Removal,
            e.path);
    });
    if (d->monitor && d->monitor->Fd() >= 0) {
        d->monitorNotifier =
            std::make_unique<QSocketNotifier>(d->monitor->Fd(), QSocketNotifier::Read);
        connect(d->monitorNotifier.get(), &QSocketNotifier::activated, this, [this] {
            if (d->monitor) d->monitor->Dispatch();
        });
    }

    BindWidgets();
    StartFollowingPresence();

    NoteReportTime(d->protocol);
    const AppConfig& config = GetAppConfig();
    if (!d->device.Open(MakeDeviceFilter(config), kHidReadWriteShared)) {
        d->protocol.firmwareVersion = -1;
        ShowFirmwareVersion();
        // A keyboard this user may not open counts as missing, and the output
        // also explains the fix, so the user does not look for a cable fault.
        const bool accessDenied = d->device.LastOpenStatus() == HidOpenStatus::AccessDenied;
        std::fprintf(stderr, "keylume: %s\n", kNoKeyboardAtStart);
        if (accessDenied) std::fprintf(stderr, "keylume: %s\n", kKeyboardAccessDenied);
        if (!d->KeepsRunning()) {
            ShowMessageBox(Tr(kNoKeyboardAtStart), QMessageBox::Ok, nullptr,
                           accessDenied ? Tr(kKeyboardAccessDenied) : QString());
            DestroyWindow();
            return 0;
        }
        // Kept running: the window works on the stored settings, which the
        // keyboard's arrival sends.
        std::fprintf(stderr, "keylume: waiting for the keyboard\n");
        d->presence->SetConnected(false);
    } else {
        QueryFirmwareVersion();
        ShowFirmwareVersion();
    }

    MarkAssignedKeys();

    LoadEffectPage(true);
    LoadSidePage(true);

    d->worker.Start(&d->executor);
    d->worker.SetCallbacks(RunNextKeyAction, {}, {});
    // The effect is re-sent as it is selected when the task runs: the user may
    // have chosen another one meanwhile, and the keyboard must not fall back
    // to the effect of the start.
    Impl* impl = d.get();
    d->worker.Post(
        [impl](void*, int, const uint8_t*, int) {
            if (impl->workerSleep.Stopping()) return;
            ReapplyEffectTask(impl->protocol, GetSelectedEffect(GetLightingSettings()));
        },
        GetSelectedEffect(GetLightingSettings()));
    d->worker.Post(
        [impl](void*, int, const uint8_t*, int) {
            // A task whose delay was cut short by the window's end is not carried out.
            if (!impl->workerSleep.Stopping()) EnsureSideSettingsTask(impl->protocol);
        },
        GetSelectedSideMode(GetSideLightSettings()));

    CreateTrayIcon();
    d->presence->SetTray(d->tray.get(), [] { return Tr(kTrayTip); });
    return 0;
}

void CMainDlg::StartFollowingPresence() {
    d->presence = std::make_unique<KeyboardPresence>(d->root);
    LightingAfterResume::Actions actions;
    actions.isKeyboardOpen = [this] { return d->device.IsOpen(); };
    actions.queryVersion = [this] {
        const bool answered = keylume::QueryFirmwareVersion(d->protocol);
        ShowFirmwareVersion();
        return answered;
    };
    actions.sendLighting = [this] {
        SendEffect(d->protocol, GetSelectedEffect(GetLightingSettings()));
        SendSideLight(d->protocol, GetSelectedSideMode(GetSideLightSettings()));
    };
    actions.reapplyEffect = [this] {
        ReapplyEffectTask(d->protocol, GetSelectedEffect(GetLightingSettings()));
    };
    actions.keyboardStillMissing = [this] {
        // Removed during the suspend and not back: as a removal ends the program.
        if (!d->restoringFactory && !d->KeepsRunning()) DestroyWindow();
    };
    d->afterResume = std::make_unique<LightingAfterResume>(std::move(actions), d->resumeTimings);
}

void CMainDlg::SetResumeTimings(const ResumeTimings& timings) {
    d->resumeTimings = timings;
}

void CMainDlg::OnPrepareForSleep(bool sleeping) {
    if (d->destroyed || !d->afterResume) return;
    d->afterResume->OnPrepareForSleep(sleeping);
}

void CMainDlg::BindWidgets() {
    QWidget* root = d->root;
    if (!root) return;

    d->keyboardPicture =
        FindWidgetByName<CoordButtonImage>(root, QStringLiteral("img_keyboard"), "cbimg");
    if (d->keyboardPicture) {
        d->keyboardPicture->SetClickListener(d.get());
        d->keyPage = std::make_unique<KeyAssignmentPage>(KeyAssignmentPage::ContextFor(*this));
        d->keyBar =
            new KeyPictureBar(root, d->keyboardPicture, [this] { ShowAssignmentOverview(); });
        d->keyBar->Update(KeyFunctionsOn());
    }

    d->listCombo = FindWidgetByName<QComboBox>(root, QStringLiteral("cbx_in_lv"), "combobox");
    if (d->listCombo) new ProfileBox(*d->listCombo, *d->profiles, this);

    d->lighting.Bind(LightingPage::FindWidgets(root));

    d->versionLabel = FindWidgetById<QLabel>(root, widget_id::version, "text");

    // Every click on a button of the layout is a command event with its name and id.
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        connect(b, &QAbstractButton::clicked, this,
                [this, b] { OnCommand(b->objectName(), WidgetId(b)); });
    }
    UpdateMaximiseButtons();
    UpdateLanguageButtons();
}

void CMainDlg::CreateTrayIcon() {
    if (d->tray) return;
    QIcon icon = windowIcon();
    if (icon.isNull()) icon = style()->standardIcon(QStyle::SP_ComputerIcon);
    d->tray = std::make_unique<QSystemTrayIcon>(icon);
    d->tray->setToolTip(Tr(kTrayTip).left(127));
    connect(d->tray.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger) OnTrayLeftClick();
            });
    BuildTrayMenu();
    d->tray->show();
}

void CMainDlg::BuildTrayMenu() {
    if (!d->tray) return;
    d->tray->setContextMenu(nullptr);
    d->trayMenu.reset();
    const auto menu = MenuResource::Load(GetResourceIndex(), QString::fromLatin1(kTrayMenu));
    if (!menu) return;
    d->trayMenu = menu->Build();
    AddProfileChoices(*d->trayMenu, *d->profiles);
    connect(d->trayMenu.get(), &QMenu::triggered, this, [this](QAction* action) {
        if (const auto command = MenuResource::CommandOf(action)) OnMenuCommand(command->id);
    });
    d->tray->setContextMenu(d->trayMenu.get());
}

QSystemTrayIcon* CMainDlg::TrayIcon() const {
    return d->tray.get();
}
QMenu* CMainDlg::TrayMenu() const {
    return d->trayMenu.get();
}

void CMainDlg::BringToFront() {
    if (d->destroyed) return;
    // Back to the size it had before it was minimised (maximised stays maximised).
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void CMainDlg::DestroyWindow() {
    if (d->destroyed) return;
    d->destroyed = true;
    d->StopWorker(false);
    if (d->tray) d->tray->hide();
    hide();
    emit windowDestroyed();
    QCoreApplication::quit();
}

bool CMainDlg::IsWindowDestroyed() const {
    return d->destroyed;
}

int CMainDlg::OnDeviceChange(DeviceEvent event, const std::string& path) {
    // A window on its way out binds nothing again.
    if (d->destroyed) return 0;
    const auto ids = ParseHidPath(path);
    if (!ids) return 0;
    const AppConfig& config = GetAppConfig();
    const bool ours = (ids->vid == 0 || ids->vid == config.vid) &&
                      (ids->pid == 0 || ids->pid == config.pid) &&
                      EventFieldMatches(config.usbInterface, ids->interfaceNumber) &&
                      EventFieldMatches(config.subdevice, ids->collection);
    if (!ours) return 0;

    if (event == DeviceEvent::Arrival) {
        if (!d->device.Open(path, kHidReadWriteShared)) {
            d->protocol.firmwareVersion = -1;
            ShowFirmwareVersion();
            if (d->presence) d->presence->SetConnected(false);
            return 0;
        }
        QueryFirmwareVersion();
        ShowFirmwareVersion();
        NoteReportTime(d->protocol);
        LoadEffectPage(true);
        LoadSidePage(true);
        MarkAssignedKeys();
        d->restoringFactory = false;
        if (d->presence) d->presence->SetConnected(true);
        if (d->afterResume) d->afterResume->OnArrival();
        emit keyboardConnectionChanged(true);
    } else {
        d->device.Close();
        d->protocol.firmwareVersion = -1;
        ShowFirmwareVersion();
        if (d->presence) d->presence->SetConnected(false);
        // A removal during a suspend is the keyboard losing power: it comes back.
        const bool expectedBack = d->afterResume && d->afterResume->ExpectsKeyboardBack();
        if (d->afterResume) d->afterResume->OnRemoval();
        emit keyboardConnectionChanged(false);
        if (!d->restoringFactory && !expectedBack && !d->KeepsRunning()) DestroyWindow();
    }
    return 0;
}

bool CMainDlg::OnCommand(const QString& name, int id) {
    if (!name.isEmpty()) {
        if (name == QLatin1String("btn_more")) {
            ShowMoreMenu();
            return true;
        }
        if (name == QLatin1String("btn_close")) {
            DestroyWindow();
            return true;
        }
        if (name == QLatin1String("btn_min")) {
            if (d->TrayAvailable())
                hide();
            else
                showMinimized();
            return true;
        }
        if (name == QLatin1String("btn_max")) {
            showMaximized();
            return true;
        }
        if (name == QLatin1String("btn_restore")) {
            showNormal();
            return true;
        }
        if (name == QLatin1String("zh_cn")) {
            SwitchUiLanguage(true);
            return true;
        }
        if (name == QLatin1String("btn_restore_factory")) {
            RestoreFactorySettings();
            return true;
        }
        if (name == QLatin1String("jp")) {
            SwitchUiLanguage(false);
            return true;
        }
    }
    // Then by id: the lighting page's direction and loader radios.
    return d->lighting.OnCommand(id);
}

void CMainDlg::OnMenuCommand(int id) {
    if (id == kCmdFirmwareCheck) {
        CheckFirmware();
    } else if (id == kCmdExit) {
        // As a posted close: the window goes when the menu has returned.
        QMetaObject::invokeMethod(this, &CMainDlg::DestroyWindow, Qt::QueuedConnection);
    } else if (id == kCmdKeepRunning) {
        UserOptions& options = GetUserOptions();
        if (!options.SetKeepRunningWithoutKeyboard(!options.KeepRunningWithoutKeyboard()))
            std::fprintf(stderr, "keylume: cannot change %s\n", options.Path().c_str());
    } else if (id == kCmdAutostart) {
        Autostart autostart = UserAutostart();
        if (!autostart.SetEnabled(!autostart.IsEnabled()))
            std::fprintf(stderr, "keylume: cannot change %s\n",
                         QFile::encodeName(autostart.EntryPath()).constData());
    }
}

void CMainDlg::OnTrayLeftClick() {
    if (d->destroyed) return;
    // A window minimised by the desktop is out of sight too: the click brings
    // it back rather than hiding it minimised.
    if (isVisible() && !isMinimized()) {
        hide();
    } else {
        BringToFront();
    }
}

void CMainDlg::SwitchUiLanguage(bool chinese) {
    TranslatorManager* manager = GetTranslatorManager();
    if (manager) manager->InstallLanguage(chinese);
    UpdateLanguageButtons();
}

void CMainDlg::UpdateLanguageButtons() {
    // The button of the language shown stays pressed.
    const TranslatorManager* manager = GetTranslatorManager();
    const bool chinese = manager && manager->IsChinese();
    for (const auto& [name, pressed] : {std::pair{"zh_cn", chinese}, std::pair{"jp", !chinese}}) {
        auto* button = qobject_cast<QAbstractButton*>(FindChildWidget(QLatin1String(name)));
        if (button && button->isCheckable()) button->setChecked(pressed);
    }
}

void CMainDlg::Retranslate() {
    // The layout's own texts translate themselves; these are set in code.
    if (d->shownVersion != -1) {
        const int32_t current = d->protocol.firmwareVersion;
        d->protocol.firmwareVersion = d->shownVersion;
        ShowFirmwareVersion();
        d->protocol.firmwareVersion = current;
    }
    UpdateKeyTips();
    if (d->keyBar) d->keyBar->Retranslate();
    d->lighting.Retranslate();
    if (d->tray) d->tray->setToolTip(Tr(kTrayTip).left(127));
    BuildTrayMenu();
}

void CMainDlg::ShowMoreMenu() {
    if (!d->root) return;
    QWidget* anchor = FindWidgetById(d->root, widget_id::btn_more, "imgbtn");
    if (!anchor) return;  // no anchor, no menu
    const QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height()));
    if (const auto command =
            PopupMenu(GetResourceIndex(), QString::fromLatin1(kMoreMenu), at, this, [this](int id) {
                return (id == kCmdAutostart && UserAutostart().IsEnabled()) ||
                       (id == kCmdKeepRunning && d->KeepsRunning());
            }))
        OnMenuCommand(command->id);
}

void CMainDlg::LoadEffectPage(bool select) {
    d->lighting.LoadEffectPage(select);
}
void CMainDlg::SaveEffectPage() {
    d->lighting.SaveEffectPage();
}
void CMainDlg::LoadSidePage(bool select) {
    d->lighting.LoadSidePage(select);
}
void CMainDlg::SaveSidePage() {
    d->lighting.SaveSidePage();
}

void CMainDlg::QueryFirmwareVersion() {
    keylume::QueryFirmwareVersion(d->protocol);
}

void CMainDlg::ShowFirmwareVersion() {
    const int32_t version = d->protocol.firmwareVersion;
    if (version == -1) return;
    const auto text = FirmwareVersionText(version, [](std::string_view context,
                                                      std::string_view source) {
        return Translate(QString::fromUtf8(context.data(), static_cast<qsizetype>(context.size())),
                         QString::fromUtf8(source.data(), static_cast<qsizetype>(source.size())))
            .toStdString();
    });
    if (!text) return;
    d->shownVersion = version;
    if (d->versionLabel) d->versionLabel->setText(QString::fromStdString(*text));
}

void CMainDlg::CheckFirmware() {
    if (!d->device.IsOpen()) {
        ShowMessageBox(Tr(kNoKeyboard), QMessageBox::Ok, nullptr);
        return;
    }
    if (d->protocol.firmwareVersion == kLatestFirmwareVersion) {
        ShowMessageBox(Tr(kFirmwareLatest), QMessageBox::Ok, nullptr);
        return;
    }
    d->device.Close();
    if (d->device.Open(MakeDeviceFilter(GetAppConfig()), kHidReadWriteShared)) {
        QueryFirmwareVersion();
    } else {
        d->protocol.firmwareVersion = -1;
    }
    ShowFirmwareVersion();
}

void CMainDlg::RestoreFactorySettings() {
    // The question says what goes; Enter keeps everything.
    if (ShowMessageBox(AssignmentText(assignment_text::kConfirmRestore),
                       QMessageBox::Ok | QMessageBox::Cancel, this, QString(),
                       QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    d->restoringFactory = true;
    d->profiles->ResetForFactoryRestore();
    ResetMacroSettings(GetMacroLibrary());
    KeyAssignmentStore& store = GetKeyAssignmentStore();
    ClearKeyAssignments(store);
    SaveKeyAssignments(store);
    ResetLightingSettings(GetLightingSettings());
    ResetSideLightSettings(GetSideLightSettings());
    LoadSidePage(true);
    LoadEffectPage(true);
    if (d->keyboardPicture) {
        d->keyboardPicture->SetButtonChecked(CoordButtonImage::kAllButtons, false);
        // The labels went with the assignments.
        d->keyboardPicture->SetButtonTip(CoordButtonImage::kAllButtons, QString());
    }
    ClearKeyAssignments(store);
    SaveKeyAssignments(store);
    // Last, after every report above went out.
    d->WriteFactoryReset();
}

int CMainDlg::FirmwareVersion() const {
    return d->protocol.firmwareVersion;
}
bool CMainDlg::IsRestoringFactory() const {
    return d->restoringFactory;
}

void CMainDlg::MarkAssignedKeys() {
    if (!d->keyboardPicture) return;
    for (const KeyAssignment& a : GetKeyAssignmentStore().records)
        d->keyboardPicture->SetButtonChecked(a.code, true);
    UpdateKeyTips();
}

void CMainDlg::UpdateKeyTips() {
    if (!d->keyboardPicture) return;
    for (const KeyAssignment& a : GetKeyAssignmentStore().records)
        d->keyboardPicture->SetButtonTip(a.code, AssignedKeyTip(a));
}

// With the key functions off an assigned key does nothing: its tip says so.
QString CMainDlg::AssignedKeyTip(const KeyAssignment& assignment) const {
    const QString label = KeyAssignmentPage::AssignedKeyLabel(assignment);
    return KeyFunctionsOn() ? label : AssignmentText(assignment_text::kInactiveTip).arg(label);
}

void CMainDlg::MarkAssignedKey(int32_t id) {
    if (!d->keyboardPicture) return;
    const KeyAssignmentStore& store = GetKeyAssignmentStore();
    // A record for every key (the all-buttons id) marks this one too.
    const KeyAssignment* a = FindKeyAssignment(store, id);
    if (!a) a = FindKeyAssignment(store, CoordButtonImage::kAllButtons);
    if (a) {
        d->keyboardPicture->SetButtonChecked(id, true);
        d->keyboardPicture->SetButtonTip(id, AssignedKeyTip(*a));
    } else {
        CoordButton key;
        d->keyboardPicture->SetButtonChecked(id, false);
        if (d->keyboardPicture->GetButton(id, &key))
            d->keyboardPicture->SetButtonTip(id, Translate(QString(), key.name));
    }
}

// The key-functions banner takes room above the picture: the window grows
// rather than squeezing the picture (its minimum was fixed before the banner).
bool CMainDlg::KeyFunctionsOn() const {
    return KeyFunctionsAreOn();
}

void CMainDlg::ShowAssignmentOverview() {
    AssignmentOverview overview(
        GetKeyAssignmentStore(),
        AssignmentOverview::Actions{[this](int32_t id, const QString& name) {
                                        if (d->keyPage) d->keyPage->OpenKey(id, name);
                                    },
                                    [this](int32_t id) {
                                        if (d->keyPage) d->keyPage->RemoveKey(id);
                                    }},
        this);
    overview.exec();
}

CoordButtonImage* CMainDlg::KeyboardPicture() const {
    return d->keyboardPicture;
}
SelectedKeyMap& CMainDlg::SelectedKeys() {
    return d->selectedKeys;
}
bool CMainDlg::IsKeyboardOpen() const {
    return d->device.IsOpen();
}
HidDevice& CMainDlg::Device() {
    return d->device;
}

void CMainDlg::SetOpenAssignmentDialog(IKeyboardHookListener* dialog) {
    d->executor.SetKeyAssignmentDialog(dialog);
}

KeyAssignmentPage* CMainDlg::KeyPage() const {
    return d->keyPage.get();
}

ProfileSwitcher& CMainDlg::Profiles() {
    return *d->profiles;
}

void CMainDlg::SetKeyClickListener(ICoordButtonClickListener* listener) {
    d->keyClickListener = listener;
}

QWidget* CMainDlg::FindChildWidget(const QString& name) const {
    return d->root ? FindWidgetByName(d->root, name) : nullptr;
}

void CMainDlg::UpdateMaximiseButtons() {
    const bool maximised = isMaximized();
    if (QWidget* max = FindChildWidget(QStringLiteral("btn_max"))) max->setVisible(!maximised);
    if (QWidget* restore = FindChildWidget(QStringLiteral("btn_restore")))
        restore->setVisible(maximised);
}

void CMainDlg::closeEvent(QCloseEvent* event) {
    // Closing the window ends the program; hiding (btn_min) keeps it in the tray.
    event->accept();
    DestroyWindow();
}

void CMainDlg::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) UpdateMaximiseButtons();
    QWidget::changeEvent(event);
}

bool CMainDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            OnCommand(QLatin1String(isMaximized() ? "btn_restore" : "btn_max"), 0);
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && windowHandle()) {
            windowHandle()->startSystemMove();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace keylume
