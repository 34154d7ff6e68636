// The window form tests lay the windows out on virtual screens at one device
// pixel ratio per run: `--dpr=1.5` (default 1). The offscreen platform gets
// two screens of 1280x720 and 1920x1080 logical pixels at that ratio, before
// the application object exists (Qt reads both only at its start).
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstring>
#include <string>

#include "tests/ui_window/VirtualScreens.h"

namespace keylume::testing {
double g_devicePixelRatio = 1.0;
}

int main(int argc, char** argv) {
    using keylume::testing::g_devicePixelRatio;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--dpr=", 6) == 0) g_devicePixelRatio = std::stod(argv[i] + 6);

    const QString config = QDir(QString::fromLatin1(KEYLUME_TEST_TMP))
                               .filePath(QStringLiteral("screens-%1.json").arg(g_devicePixelRatio));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
    file.write(keylume::testing::OffscreenScreensJson(g_devicePixelRatio));
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    qputenv("QT_SCALE_FACTOR", QByteArray::number(g_devicePixelRatio));
    // The ratio is exactly the one asked for, not rounded to a whole number.
    qputenv("QT_SCALE_FACTOR_ROUNDING_POLICY", "PassThrough");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");

    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
