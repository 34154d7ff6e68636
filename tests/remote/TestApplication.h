#pragma once

#include <QCoreApplication>

namespace keylume::testing {

// The application object the bus and local sockets need, made once.
inline QCoreApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "remote_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? QCoreApplication::instance()
                                                                : new QCoreApplication(argc, argv);
    return *app;
}

}  // namespace keylume::testing
