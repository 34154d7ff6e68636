// Renders the windows, bound to the simulated keyboard, to PNG files so that
// the layout can be looked at without a desktop:
//   keylume-screenshots UIRES_FOLDER OUTPUT_FOLDER [SCALE]
// SCALE is the device pixel ratio (1, 1.5, 2; default 1). For each interface
// language: the main window at its first size on a 1280x720 and a 1920x1080
// screen (logical pixels, less a 48 px panel), filling the larger one and on a
// 960x540 screen, where it scrolls, the
// pages of the direction (5) and rhythm (21) effects, the key assignment
// dialog, a message box raised from it, its import file dialog and the tray
// menu. The files
// are named NAME-LANGUAGE@SCALEx.png.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "app/LayoutLoader.h"
#include "app/MessageBox.h"
#include "app/ResourceIndex.h"
#include "app/TranslatorManager.h"
#include "device/SimulatedKeyboard.h"
#include "settings/AppConfig.h"
#include "settings/KeyAssignmentStore.h"
#include "settings/LightingSettings.h"
#include "settings/MacroLibrary.h"
#include "settings/SideLightSettings.h"
#include "ui/form/ProgramLook.h"
#include "ui/form/QtDialogTexts.h"
#include "ui/form/WindowGeometry.h"
#include "ui/macro/MacroRecordDlg.h"
#include "ui/macro/MacroTexts.h"
#include "ui/macro/SelectedKeyMap.h"
#include "ui/main/MainDlg.h"
#include "ui/widgets/CoordButtonImage.h"

using namespace keylume;

namespace {

constexpr int kPanel = 48;
QString g_out;
QString g_scale;
bool g_ok = true;

void Save(QWidget& widget, const QString& name, const QString& language) {
    // A resize posts the reflow, which posts a new layout: a few rounds.
    for (int round = 0; round < 5; ++round) QApplication::processEvents();
    const QString path = g_out + QStringLiteral("/%1-%2@%3x.png").arg(name, language, g_scale);
    const bool saved = widget.grab().save(path);
    std::printf("%s %s (%dx%d logical)\n", saved ? "wrote" : "could not write",
                qUtf8Printable(path), widget.width(), widget.height());
    g_ok = saved && g_ok;
}

// Runs `open`, which shows a modal window, saves that window and closes it.
void SaveModal(const std::function<void()>& open, const QString& name, const QString& language) {
    QTimer::singleShot(200, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            Save(*modal, name, language);
            modal->close();
        } else {
            std::printf("no window for %s\n", qUtf8Printable(name));
            g_ok = false;
        }
    });
    open();
}

QScreen* ScreenNamed(const char* name) {
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == QLatin1String(name)) return s;
    return QGuiApplication::primaryScreen();
}

KeyAssignment Assigned(int32_t code, const char* name, const char* group) {
    KeyAssignment a;
    a.code = code;
    a.type = static_cast<int32_t>(KeyAssignmentType::Macro);
    a.name = name;
    a.group = group;
    return a;
}

// Screens of 1280x720, 1920x1080 and 960x540 logical pixels for the
// offscreen platform, side by side, at `scale` device pixels per logical pixel.
QByteArray ScreensJson(double scale) {
    struct Screen {
        const char* name;
        int width, height;
    };
    QByteArray json = "{\"screens\": [";
    int x = 0;
    for (const Screen& s :
         {Screen{"small", 1280, 720}, Screen{"large", 1920, 1080}, Screen{"tiny", 960, 540}}) {
        const int w = int(s.width * scale), h = int(s.height * scale);
        if (x > 0) json += ", ";
        json += QStringLiteral(
                    "{\"name\": \"%1\", \"x\": %2, \"y\": 0, \"width\": %3, "
                    "\"height\": %4, \"logicalDpi\": 96, \"logicalBaseDpi\": 96}")
                    .arg(QLatin1String(s.name))
                    .arg(x)
                    .arg(w)
                    .arg(h)
                    .toUtf8();
        x += w;
    }
    return json + "]}";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: keylume-screenshots UIRES_FOLDER OUTPUT_FOLDER [SCALE]\n");
        return 2;
    }
    g_scale = argc == 4 ? QString::fromLatin1(argv[3]) : QStringLiteral("1");
    const double scale = g_scale.toDouble();
    if (scale <= 0) {
        std::fprintf(stderr, "keylume-screenshots: bad scale %s\n", argv[3]);
        return 2;
    }
    g_out = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(g_out);

    // The screens and the scale go to Qt before the application exists.
    QTemporaryDir data;
    const QString screens = data.filePath(QStringLiteral("screens.json"));
    {
        QFile file(screens);
        if (!file.open(QIODevice::WriteOnly)) return 1;
        file.write(ScreensJson(scale));
    }
    if (qgetenv("QT_QPA_PLATFORM").startsWith("offscreen"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens));
    qputenv("QT_SCALE_FACTOR", g_scale.toLatin1());
    qputenv("QT_SCALE_FACTOR_ROUNDING_POLICY", "PassThrough");

    QApplication app(argc, argv);
    ApplyProgramLook(app);
    ResourceIndex& resources = GetResourceIndex();
    if (!resources.Load(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "keylume-screenshots: %s\n", qUtf8Printable(resources.ErrorString()));
        return 1;
    }
    RegisterProgramWidgetClasses();
    CoordButtonImage::SetResourceResolver(
        [](const QString& name) { return GetResourceIndex().FilePath(name); });
    TranslatorManager translators(resources);
    SetTranslatorManager(&translators);
    translators.InstallLanguage(false);
    new QtDialogTexts(translators);

    // Settings in a scratch folder, with two assigned keys to show the marks
    // and two macro groups for the dialog.
    const std::string folder = data.path().toStdString();
    LoadLightingSettings(GetLightingSettings(), folder + "/ledeffect.xml");
    LoadSideLightSettings(GetSideLightSettings(), folder + "/sidemodel.xml");
    GetKeyAssignmentStore().filePath = folder + "/record.xml";
    GetKeyAssignmentStore().records = {Assigned(0x51, "Q", "Macro 1"),
                                       Assigned(0x45, "E", "Macro 2")};
    MacroLibrary& macros = GetMacroLibrary();
    macros.filePath = folder + "/macro.xml";
    macros.groups = {MacroGroup{"Macro 1", {}}, MacroGroup{"Macro 2", {}}};
    SetWindowStatePath(folder + "/window.xml");

    AppConfig& config = GetAppConfig();
    config.vid = 0x4B4C;
    config.pid = 0x0001;
    config.usbInterface = 1;
    config.subdevice = 2;
    SimulatedKeyboard keyboard(SimulatedKeyboardOptionsFor(config));

    CMainDlg window(MainDlgSetup{&keyboard, nullptr, {}});
    if (!window.IsLayoutLoaded()) return 1;
    window.OnInitDialog();

    auto* effects = qobject_cast<QComboBox*>(window.FindChildWidget("cbx_color_effect"));
    for (const char* language : {"en", "cn"}) {
        const QString lang = QLatin1String(language);
        window.SwitchUiLanguage(lang == QLatin1String("cn"));
        if (effects) effects->setCurrentIndex(20);
        for (const char* screenName : {"small", "large"}) {
            const QRect area = ScreenNamed(screenName)->geometry().adjusted(0, 0, 0, -kPanel);
            window.setGeometry(DefaultPlace(window.sizeHint(), window.minimumSize(), area));
            window.show();
            Save(window, QStringLiteral("mainwnd-%1").arg(QLatin1String(screenName)), lang);
        }
        window.setGeometry(ScreenNamed("large")->geometry().adjusted(0, 0, 0, -kPanel));
        Save(window, QStringLiteral("mainwnd-large-filled"), lang);
        // Wide and low: the lighting controls move beside the picture.
        const QRect large = ScreenNamed("large")->geometry();
        window.setGeometry(large.x(), large.y(), large.width(), window.minimumSize().height());
        QApplication::processEvents();
        Save(window, QStringLiteral("mainwnd-wide-low"), lang);
        const QRect small = ScreenNamed("small")->geometry().adjusted(0, 0, 0, -kPanel);
        window.setGeometry(DefaultPlace(window.sizeHint(), window.minimumSize(), small));
        for (int effect : {5, 21}) {
            if (!effects) break;
            effects->setCurrentIndex(effect);
            Save(window, QStringLiteral("mainwnd-effect%1").arg(effect), lang);
        }
        // Keyboard use: the focus mark on a key of the picture (the R key).
        if (CoordButtonImage* picture = window.KeyboardPicture()) {
            window.activateWindow();
            QApplication::setActiveWindow(&window);
            picture->setFocus(Qt::TabFocusReason);
            for (size_t i = 0; i < picture->Buttons().size(); ++i)
                if (picture->Buttons()[i].id == 0x52) picture->SetFocusedKey(int(i));
            Save(window, QStringLiteral("mainwnd-keyfocus"), lang);
            picture->clearFocus();
        }
        window.resize(window.minimumSize());
        Save(window, QStringLiteral("mainwnd-smallest"), lang);
        // A screen smaller than the content (1920x1080 at 200 %): it scrolls.
        const QRect tiny = ScreenNamed("tiny")->geometry();
        window.setGeometry(DefaultPlace(window.sizeHint(), window.minimumSize(), tiny));
        QApplication::processEvents();
        window.setGeometry(DefaultPlace(window.sizeHint(), window.minimumSize(), tiny));
        Save(window, QStringLiteral("mainwnd-tiny"), lang);
        window.setGeometry(DefaultPlace(window.sizeHint(), window.minimumSize(), small));

        // The tray menu, as the tray host shows it.
        if (QMenu* tray = window.TrayMenu()) {
            tray->popup(window.geometry().center());
            Save(*tray, QStringLiteral("traymenu"), lang);
            tray->hide();
        }

        SelectedKeyMap keys;
        keys.Insert(0x51, QStringLiteral("Q"));
        MacroRecordDlg dialog(macros, window.KeyboardPicture(), keys, &window);
        dialog.show();
        Save(dialog, QStringLiteral("dialog"), lang);
        SaveModal(
            [&] {
                ShowMessageBox(MacroText(macro_text::kNotAMacroFile), QMessageBox::Ok, &dialog);
            },
            QStringLiteral("messagebox"), lang);
        SaveModal([&] { dialog.OnCommand(QStringLiteral("groupImport"), 0); },
                  QStringLiteral("filedialog"), lang);
        dialog.close();
    }
    window.DestroyWindow();
    SetTranslatorManager(nullptr);
    return g_ok ? 0 : 1;
}
