/*
 * Supplies the steady clock in whole milliseconds and a plain thread sleep, and marks a report's
 * time on the context.
 */
#include "protocol/ProtocolContext.h"

#include <thread>

namespace keylume {

std::chrono::milliseconds SteadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

void SleepMilliseconds(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

void NoteReportTime(ProtocolContext& context) {
    context.lastReportTime = context.now();
}

}  // namespace keylume
