// keylume-render-svg IN.svg SIZE OUT.png
// Renders IN.svg into a SIZE x SIZE PNG with a transparent background.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>

// Command-line tool that takes an SVG path, a size from 1 to 4096 and a PNG path. It paints the
// SVG antialiased over a fully transparent square image of that size and saves it as PNG. Usage
// errors exit 2; an unreadable SVG or an unwritable output exits 1.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s IN.svg SIZE OUT.png\n", argv[0]);
        return 2;
    }
    // atoi gives 0 for text that is not a number, so "abc" fails the range check below.
    const int size = std::atoi(argv[2]);
    if (size <= 0 || size > 4096) {
        std::fprintf(stderr, "%s: size must be 1 to 4096, not '%s'\n", argv[0], argv[2]);
        return 2;
    }
    // The platform is read when the application object is built, so it is set first. It always
    // overrides the environment, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QSvgRenderer renderer{QString::fromLocal8Bit(argv[1])};
    if (!renderer.isValid()) {
        std::fprintf(stderr, "%s: cannot read SVG '%s'\n", argv[0], argv[1]);
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    if (!image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write '%s'\n", argv[0], argv[3]);
        return 1;
    }
    return 0;
}
