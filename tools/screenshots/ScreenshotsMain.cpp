// Renders the main window, bound to the simulated keyboard, to one PNG file
// per interface language, so that the layout can be looked at without a
// desktop: keylume-screenshots UIRES_FOLDER OUTPUT_FOLDER.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdio>

#include "app/LayoutLoader.h"
#include "app/ResourceIndex.h"
#include "app/TranslatorManager.h"
#include "device/SimulatedKeyboard.h"
#include "settings/AppConfig.h"
#include "settings/KeyAssignmentStore.h"
#include "settings/LightingSettings.h"
#include "settings/MacroLibrary.h"
#include "settings/SideLightSettings.h"
#include "ui/main/MainDlg.h"
#include "ui/widgets/CoordButtonImage.h"

using namespace keylume;

namespace {

bool Save(CMainDlg& window, const QString& path) {
    QApplication::processEvents();
    const bool saved = window.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qUtf8Printable(path));
    return saved;
}

KeyAssignment Assigned(int32_t code, const char* name, const char* group) {
    KeyAssignment a;
    a.code = code;
    a.type = static_cast<int32_t>(KeyAssignmentType::Macro);
    a.name = name;
    a.group = group;
    return a;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: keylume-screenshots UIRES_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    const QString outFolder = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(outFolder);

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

    // Settings in a scratch folder, with two assigned keys to show the marks.
    QTemporaryDir data;
    const std::string folder = data.path().toStdString();
    LoadLightingSettings(GetLightingSettings(), folder + "/ledeffect.xml");
    LoadSideLightSettings(GetSideLightSettings(), folder + "/sidemodel.xml");
    GetKeyAssignmentStore().filePath = folder + "/record.xml";
    GetKeyAssignmentStore().records = {Assigned(0x51, "Q", "Macro 1"),
                                       Assigned(0x45, "E", "Macro 2")};
    GetMacroLibrary().filePath = folder + "/macro.xml";

    AppConfig& config = GetAppConfig();
    config.vid = 0x4B4C;
    config.pid = 0x0001;
    config.usbInterface = 1;
    config.subdevice = 2;
    SimulatedKeyboard keyboard(SimulatedKeyboardOptionsFor(config));

    CMainDlg window(MainDlgSetup{&keyboard, nullptr, {}});
    if (!window.IsLayoutLoaded()) return 1;
    window.OnInitDialog();
    window.show();

    // The start, then the pages of the direction (5) and rhythm (21) effects.
    auto* effects = qobject_cast<QComboBox*>(window.FindChildWidget("cbx_color_effect"));
    bool ok = true;
    for (const char* language : {"en", "cn"}) {
        window.SwitchUiLanguage(QLatin1String(language) == QLatin1String("cn"));
        if (effects) effects->setCurrentIndex(20);
        ok = Save(window, outFolder + QStringLiteral("/mainwnd-%1.png").arg(language)) && ok;
        for (int effect : {5, 21}) {
            if (!effects) break;
            effects->setCurrentIndex(effect);
            ok = Save(window,
                      outFolder +
                          QStringLiteral("/mainwnd-%1-effect%2.png").arg(language).arg(effect)) &&
                 ok;
        }
    }
    window.DestroyWindow();
    SetTranslatorManager(nullptr);
    return ok ? 0 : 1;
}
