#include "keys/KeyboardHook.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "keys/HookEventTranslator.h"

namespace keylume {
namespace {

// One event on its way from the input thread to the listeners and back. Its
// verdict is given exactly once: by the UI thread when it starts the call
// (Waiting -> Running) before the input thread gives up on it (Waiting ->
// Abandoned, the event passes on unchanged), else by the input thread.
struct PendingHookCall {
    enum class Phase { Waiting, Running, Done, Abandoned };

    std::mutex lock;
    std::condition_variable done;
    Phase phase = Phase::Waiting;
    HookMessage message;  // as read
    KeyVerdict verdict;
};

// The hook call from the event source the UI thread is running: whether it is
// a key's first down, and the values passed on.
struct PassOnSlot {
    bool newPress = false;
    bool passed = false;
    WPARAM wParam = 0;
    KBDLLHOOKSTRUCT record;
};

// Input thread side: turns raw events into hook calls on the UI thread and
// waits for the verdict, at most the time-out.
class HookEventHandler final : public IKeyEventHandler {
  public:
    HookEventHandler(IHookDispatcher& dispatcher, std::chrono::milliseconds timeout)
        : dispatcher_(dispatcher), timeout_(timeout) {}

    KeyVerdict OnKeyEvent(const RawKeyEvent& event) override;
    void Shutdown() override;

    // What the listeners want, for the input thread's own verdicts.
    SharedHookKeyInterest interest;

  private:
    IHookDispatcher& dispatcher_;
    const std::chrono::milliseconds timeout_;
    HookEventTranslator translator_;  // input thread only
    std::mutex lock_;
    bool shutDown_ = false;
    std::shared_ptr<PendingHookCall> current_;  // guarded by lock_
};

struct HookState {
    IKeyEventSource* source = nullptr;  // non-null while installed
    std::unique_ptr<HookEventHandler> handler;
    std::vector<IKeyboardHookListener*> listeners;
    // The interests listeners told; a listener without one wants every event.
    std::vector<std::pair<IKeyboardHookListener*, HookKeyInterest>> interests;
    PassOnSlot* passOn = nullptr;  // set during a hook call from the source
};

HookState& State() {
    static HookState state;
    return state;
}

KeyVerdict PassUnchanged(const RawKeyEvent& event) {
    return KeyVerdict{true, event.evdevCode, event.value};
}

// The union of the registered listeners' interests, handed to the input thread.
void PublishInterest() {
    HookState& state = State();
    if (!state.handler) return;
    HookKeyInterest all = HookKeyInterest::None();
    for (IKeyboardHookListener* listener : state.listeners) {
        auto told = std::find_if(state.interests.begin(), state.interests.end(),
                                 [&](const auto& entry) { return entry.first == listener; });
        all.Add(told == state.interests.end() ? HookKeyInterest::Every() : told->second);
    }
    state.handler->interest.Publish(all);
}

// UI thread: runs the hook procedure for one pending call, unless the input
// thread has already given up on it.
void RunHookCall(const std::shared_ptr<PendingHookCall>& call) {
    {
        std::lock_guard guard(call->lock);
        if (call->phase != PendingHookCall::Phase::Waiting) return;
        call->phase = PendingHookCall::Phase::Running;
    }
    HookState& state = State();
    PassOnSlot slot;
    slot.newPress = call->message.raw.value == 1;
    KBDLLHOOKSTRUCT record = call->message.record;
    PassOnSlot* outer = state.passOn;
    state.passOn = &slot;
    const LRESULT result = KeyboardHookProc(HC_ACTION, call->message.wParam, HookLParam(&record));
    state.passOn = outer;

    KeyVerdict verdict{false, 0, 0};
    if (result == 0 && slot.passed)
        verdict = VerdictForPassedOn(call->message, slot.wParam, slot.record);
    std::lock_guard guard(call->lock);
    if (call->phase != PendingHookCall::Phase::Running) return;  // released by Shutdown
    call->verdict = verdict;
    call->phase = PendingHookCall::Phase::Done;
    call->done.notify_all();
}

KeyVerdict HookEventHandler::OnKeyEvent(const RawKeyEvent& event) {
    std::optional<HookMessage> message = translator_.Translate(event);
    if (!message) return PassUnchanged(event);  // a key the hook does not know
    // No listener can want it: the UI thread would pass it on unchanged.
    if (!interest.Wants(KeyCodeOfEvent(message->record))) return PassUnchanged(event);

    auto call = std::make_shared<PendingHookCall>();
    call->message = *message;
    {
        std::lock_guard guard(lock_);
        if (shutDown_) return PassUnchanged(event);
        current_ = call;
    }
    dispatcher_.Post([call] { RunHookCall(call); });

    std::unique_lock wait(call->lock);
    const auto settled = [&] {
        return call->phase == PendingHookCall::Phase::Done ||
               call->phase == PendingHookCall::Phase::Abandoned;
    };
    if (!call->done.wait_for(wait, timeout_, settled)) {
        if (call->phase == PendingHookCall::Phase::Waiting)
            // Not started: given up, so that typing goes on past a busy UI
            // thread. When the UI thread gets to it, it does nothing.
            call->phase = PendingHookCall::Phase::Abandoned;
        else
            // Started: the listeners may have acted on it already, so their
            // verdict decides, however late; passing the event on as well
            // would make one press take effect twice.
            call->done.wait(wait, settled);
    }
    const KeyVerdict verdict =
        call->phase == PendingHookCall::Phase::Done ? call->verdict : PassUnchanged(event);
    wait.unlock();

    std::lock_guard guard(lock_);
    if (current_ == call) current_.reset();
    return verdict;
}

void HookEventHandler::Shutdown() {
    std::shared_ptr<PendingHookCall> call;
    {
        std::lock_guard guard(lock_);
        shutDown_ = true;
        call = std::move(current_);
    }
    if (!call) return;
    // A running call is released too: Shutdown runs on the UI thread, so it
    // is running only when a listener uninstalls the hook, and the input
    // thread must not wait for it while Stop waits for the input thread.
    std::lock_guard guard(call->lock);
    if (call->phase != PendingHookCall::Phase::Done) {
        call->phase = PendingHookCall::Phase::Abandoned;
        call->done.notify_all();
    }
}

}  // namespace

bool InstallKeyboardHook(IKeyEventSource& source, IHookDispatcher& dispatcher,
                         std::chrono::milliseconds verdictTimeout) {
    HookState& state = State();
    if (state.source) return true;
    auto handler = std::make_unique<HookEventHandler>(dispatcher, verdictTimeout);
    if (!source.Start(*handler)) return false;
    state.handler = std::move(handler);
    state.source = &source;
    PublishInterest();
    return true;
}

bool UninstallKeyboardHook() {
    HookState& state = State();
    if (!state.source) return false;
    state.handler->Shutdown();  // the input thread may be waiting for this thread
    state.source->Stop();
    state.source = nullptr;
    state.handler.reset();
    return true;
}

bool IsKeyboardHookInstalled() {
    return State().source != nullptr;
}

bool AddKeyboardHookListener(IKeyboardHookListener* listener) {
    HookState& state = State();
    if (!state.source || !listener) return false;
    if (std::find(state.listeners.begin(), state.listeners.end(), listener) ==
        state.listeners.end())
        state.listeners.push_back(listener);
    PublishInterest();
    return true;
}

bool RemoveKeyboardHookListener(IKeyboardHookListener* listener) {
    HookState& state = State();
    if (!state.source || !listener) return false;
    std::erase(state.listeners, listener);
    std::erase_if(state.interests, [&](const auto& entry) { return entry.first == listener; });
    PublishInterest();
    return true;
}

bool SetKeyboardHookListenerInterest(IKeyboardHookListener* listener,
                                     const HookKeyInterest& interest) {
    HookState& state = State();
    if (!state.source || !listener ||
        std::find(state.listeners.begin(), state.listeners.end(), listener) ==
            state.listeners.end())
        return false;
    auto told = std::find_if(state.interests.begin(), state.interests.end(),
                             [&](const auto& entry) { return entry.first == listener; });
    if (told == state.interests.end())
        state.interests.emplace_back(listener, interest);
    else
        told->second = interest;
    PublishInterest();
    return true;
}

LRESULT KeyboardHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
    HookState& state = State();
    // By index: a listener that broke the rule and changed the list must not
    // leave the walk on a freed position.
    for (size_t i = 0; i < state.listeners.size(); ++i)
        if (state.listeners[i]->OnKeyboardHookEvent(&nCode, &wParam, &lParam)) return 1;
    return CallNextHookEx(state.source, nCode, wParam, lParam);
}

bool IsNewKeyPressInHookCall() {
    const PassOnSlot* slot = State().passOn;
    return slot && slot->newPress;
}

LRESULT CallNextHookEx(void* /*hook*/, int /*nCode*/, WPARAM wParam, LPARAM lParam) {
    PassOnSlot* slot = State().passOn;
    if (slot && lParam) {
        slot->passed = true;
        slot->wParam = wParam;
        slot->record = *HookEventRecord(lParam);
    }
    return 0;
}

}  // namespace keylume
