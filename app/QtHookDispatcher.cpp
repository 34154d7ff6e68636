#include "app/QtHookDispatcher.h"

#include <QMetaObject>

namespace keylume {

QtHookDispatcher::QtHookDispatcher(QObject* context) : context_(context) {}

void QtHookDispatcher::Post(std::function<void()> job) {
    // Queued events to one receiver are delivered in posting order.
    QMetaObject::invokeMethod(context_, std::move(job), Qt::QueuedConnection);
}

}  // namespace keylume
