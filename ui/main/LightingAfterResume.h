#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

namespace keylume {

// How long the steps after a resume from suspend wait; tests shorten them.
struct ResumeTimings {
    // Between version queries the keyboard does not answer yet (its USB
    // connection may still be resuming).
    std::chrono::milliseconds retry{500};
    // How long after the resume the keyboard may take to answer or to come
    // back; a removal in this time (or while asleep) belongs to the suspend.
    std::chrono::milliseconds settle{10000};
    // The second send after the first, as the start-up task sends the effect again.
    std::chrono::milliseconds resend{2000};
};

// Restores the keyboard's lighting after a suspend in which it may have lost
// power. After the resume, once the keyboard answers the version query the
// selected effect and side light are sent (paced), and the effect once more
// `resend` later. A keyboard that was removed and came back meanwhile went
// through the arrival path, which sent the lighting already: nothing is sent
// then. Waits only on timers of the event loop; idle while nothing is pending.
class LightingAfterResume : public QObject {
    Q_OBJECT
  public:
    // What it does to the keyboard, all on the UI thread.
    struct Actions {
        std::function<bool()> isKeyboardOpen;
        std::function<bool()> queryVersion;   // true when the keyboard answered
        std::function<void()> sendLighting;   // the selected effect and side light, paced
        std::function<void()> reapplyEffect;  // the effect once more, as the start-up task does
        // The settle time after a resume ended and the keyboard is not open.
        std::function<void()> keyboardStillMissing;
    };

    explicit LightingAfterResume(Actions actions, ResumeTimings timings = {},
                                 QObject* parent = nullptr);

    // logind's PrepareForSleep: true before the suspend, false after the resume.
    void OnPrepareForSleep(bool sleeping);
    // The arrival path bound the keyboard; the removal closed it.
    void OnArrival();
    void OnRemoval();

    // Whether a removal now belongs to a suspend: between PrepareForSleep(true)
    // and the end of the settle time after the resume. The keyboard is then
    // expected back, whatever the option to keep running says.
    bool ExpectsKeyboardBack() const;

  private:
    enum class State { Idle, Asleep, Resuming };
    void Try();
    void Finish();

    Actions actions_;
    ResumeTimings timings_;
    State state_ = State::Idle;
    bool arrivedSinceSleep_ = false;
    QTimer retryTimer_;
    QTimer settleTimer_;
    QTimer resendTimer_;
};

}  // namespace keylume
