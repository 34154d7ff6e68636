#include "ui/main/LightingAfterResume.h"

namespace keylume {

LightingAfterResume::LightingAfterResume(Actions actions, ResumeTimings timings, QObject* parent)
    : QObject(parent), actions_(std::move(actions)), timings_(timings) {
    for (QTimer* timer : {&retryTimer_, &settleTimer_, &resendTimer_}) timer->setSingleShot(true);
    retryTimer_.setInterval(timings_.retry);
    settleTimer_.setInterval(timings_.settle);
    resendTimer_.setInterval(timings_.resend);
    connect(&retryTimer_, &QTimer::timeout, this, &LightingAfterResume::Try);
    connect(&settleTimer_, &QTimer::timeout, this, [this] {
        const bool missing = !actions_.isKeyboardOpen();
        Finish();
        if (missing && actions_.keyboardStillMissing) actions_.keyboardStillMissing();
    });
    connect(&resendTimer_, &QTimer::timeout, this, [this] {
        if (actions_.isKeyboardOpen()) actions_.reapplyEffect();
    });
}

void LightingAfterResume::OnPrepareForSleep(bool sleeping) {
    if (sleeping) {
        // Whatever was pending belongs to the last resume.
        Finish();
        resendTimer_.stop();
        state_ = State::Asleep;
        arrivedSinceSleep_ = false;
        return;
    }
    if (state_ == State::Resuming) return;  // a repeated signal
    // Without the signal before the suspend (the watcher started later),
    // arrivals are counted from now.
    if (state_ == State::Idle) arrivedSinceSleep_ = false;
    state_ = State::Resuming;
    settleTimer_.start();
    // Not from inside the D-Bus delivery: the first try runs from the event loop.
    retryTimer_.start(0);
}

void LightingAfterResume::OnArrival() {
    // The arrival path has sent the lighting; a send still planned would
    // repeat it.
    resendTimer_.stop();
    if (state_ == State::Idle) return;
    arrivedSinceSleep_ = true;
    if (state_ == State::Resuming) Finish();
}

void LightingAfterResume::OnRemoval() {
    resendTimer_.stop();
    // The arrival that follows sends the lighting; no query before it.
    retryTimer_.stop();
}

bool LightingAfterResume::ExpectsKeyboardBack() const {
    return state_ != State::Idle;
}

void LightingAfterResume::Try() {
    if (state_ != State::Resuming) return;
    if (arrivedSinceSleep_) {
        Finish();
        return;
    }
    // Removed: its arrival will send the lighting (or the settle time ends).
    if (!actions_.isKeyboardOpen()) return;
    if (!actions_.queryVersion()) {
        retryTimer_.start(timings_.retry);
        return;
    }
    Finish();
    actions_.sendLighting();
    resendTimer_.start();
}

void LightingAfterResume::Finish() {
    state_ = State::Idle;
    retryTimer_.stop();
    settleTimer_.stop();
}

}  // namespace keylume
