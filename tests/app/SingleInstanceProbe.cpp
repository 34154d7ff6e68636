// Runs SingleInstance in a process of its own for SingleInstanceTest:
//   single_instance_probe FOLDER NAME
// prints "first", "handed-over" or "failed". A first instance then waits: it
// prints "activated" and ends when a later start asks it to show, and ends
// when its standard input closes.
#include <unistd.h>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>

#include "app/SingleInstance.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) return 2;
    keylume::SingleInstance instance(QString::fromLocal8Bit(argv[2]),
                                     QString::fromLocal8Bit(argv[1]));
    const auto result = instance.Acquire();
    using Result = keylume::SingleInstance::Result;
    std::printf("%s\n", result == Result::First        ? "first"
                        : result == Result::HandedOver ? "handed-over"
                                                       : "failed");
    std::fflush(stdout);
    if (result != Result::First) return 0;
    QObject::connect(&instance, &keylume::SingleInstance::activationRequested, [] {
        std::printf("activated\n");
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [] {
        char c;
        if (read(STDIN_FILENO, &c, 1) <= 0) QCoreApplication::exit(0);
    });
    return app.exec();
}
