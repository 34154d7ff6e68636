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

// One event on its way from the input thread to the listeners and back.
struct PendingHookCall {
    enum class Phase { Waiting, Running, Done, Abandoned };

    std::mutex lock;
    std::condition_variable done;
    Phase phase = Phase::Waiting;
    HookMessage message;  // as read
    KeyVerdict verdict;
};

// The values passed on by the hook call the UI thread is running, if that call
// came from the event source.
struct PassOnSlot {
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
    PassOnSlot* passOn = nullptr;  // set during a hook call from the source
};

HookState& State() {
    static HookState state;
    return state;
}

KeyVerdict PassUnchanged(const RawKeyEvent& event) {
    return KeyVerdict{true, event.evdevCode, event.value};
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
    KBDLLHOOKSTRUCT record = call->message.record;
    PassOnSlot* outer = state.passOn;
    state.passOn = &slot;
    const LRESULT result = KeyboardHookProc(HC_ACTION, call->message.wParam, HookLParam(&record));
    state.passOn = outer;

    KeyVerdict verdict{false, 0, 0};
    if (result == 0 && slot.passed)
        verdict = VerdictForPassedOn(call->message, slot.wParam, slot.record);
    std::lock_guard guard(call->lock);
    if (call->phase != PendingHookCall::Phase::Running) return;  // timed out meanwhile
    call->verdict = verdict;
    call->phase = PendingHookCall::Phase::Done;
    call->done.notify_all();
}

KeyVerdict HookEventHandler::OnKeyEvent(const RawKeyEvent& event) {
    std::optional<HookMessage> message = translator_.Translate(event);
    if (!message) return PassUnchanged(event);  // a key the hook does not know

    auto call = std::make_shared<PendingHookCall>();
    call->message = *message;
    {
        std::lock_guard guard(lock_);
        if (shutDown_) return PassUnchanged(event);
        current_ = call;
    }
    dispatcher_.Post([call] { RunHookCall(call); });

    std::unique_lock wait(call->lock);
    const bool answered = call->done.wait_for(wait, timeout_, [&] {
        return call->phase == PendingHookCall::Phase::Done ||
               call->phase == PendingHookCall::Phase::Abandoned;
    });
    KeyVerdict verdict = PassUnchanged(event);
    if (answered && call->phase == PendingHookCall::Phase::Done) verdict = call->verdict;
    // A call the UI thread has not finished is given up: if it runs later it
    // does nothing, so an event never passes on and takes effect twice.
    if (call->phase != PendingHookCall::Phase::Done)
        call->phase = PendingHookCall::Phase::Abandoned;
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
    return true;
}

bool RemoveKeyboardHookListener(IKeyboardHookListener* listener) {
    HookState& state = State();
    if (!state.source || !listener) return false;
    std::erase(state.listeners, listener);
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
