/*
 * Maps hook events of assigned keys to host actions and plays queued actions. OnKeyboardHookEvent
 * passes on the executor's own strokes and hands events to the assignment dialog while it needs
 * them. It then tries each assignment of the event's key code in order through HandleAssignment
 * until one handles it. Immediate strokes go through SendStroke. Macro and combination actions go
 * through Enqueue under the shared queue lock and are played by RunNextKeyAction on the worker,
 * each call waking the worker again while actions remain. Interest and AssignmentsChanged keep the
 * hook told which key codes matter.
 */
#include "keys/FunctionKeyExecutor.h"

#include "keys/KeyTable.h"
#include "keys/KeyboardHook.h"
#include "settings/KeyAssignment.h"

namespace keylume {
namespace {

constexpr uint32_t kVirtualKeyShift = 16;
constexpr int32_t kVirtualKeyLeftWin = 91;
constexpr int32_t kVirtualKeyRightWin = 92;

const char* NullWhenEmpty(const std::string& text) {
    return text.empty() ? nullptr : text.c_str();
}

bool SameAction(const KeyAction& a, const KeyAction& b) {
    return a.code == b.code && a.state == b.state && a.delay == b.delay;
}

}  // namespace

FunctionKeyExecutor::FunctionKeyExecutor(Context context) : ctx_(std::move(context)) {}

bool FunctionKeyExecutor::OnKeyboardHookEvent(int* nCode, WPARAM* wParam, LPARAM* lParam) {
    const KBDLLHOOKSTRUCT& event = *HookEventRecord(*lParam);
    // Strokes sent by SendStroke carry the marker, so the executor's own output comes back here
    // and is passed on instead of triggering assignments again.
    if ((event.flags & LLKHF_INJECTED) || event.dwExtraInfo == kSynthesisedStrokeMarker)
        return false;
    // Forget a held launch key on any release, also one the steps below do
    // not reach, and on a new press of it: its release may never have come
    // here (its verdict timed out, or its keyboard went away while it was
    // held). Either way its next press starts the program again.
    if (IsKeyUpMessage(*wParam) || IsNewKeyPressInHookCall())
        heldLaunchKeys_.erase(KeyCodeOfEvent(event));

    if ((ctx_.macros.recording ||
         ctx_.macros.type == static_cast<int32_t>(KeyAssignmentType::SingleKey)) &&
        dialog_)
        return dialog_->OnKeyboardHookEvent(nCode, wParam, lParam);

    // An unset isKeyboardOpen counts as open; a set one that reports false passes every event on.
    if (ctx_.isKeyboardOpen && !ctx_.isKeyboardOpen()) return false;

    const int32_t keyCode = KeyCodeOfEvent(event);
    // Several assignments may share a code: the first one that handles the event decides whether
    // it is consumed; one left unhandled (no actions, unknown function entry, unsupported type)
    // lets the next be tried.
    for (const KeyAssignment& assignment : ctx_.assignments.records) {
        if (assignment.code != keyCode) continue;
        bool handled = false;
        const bool consumed = HandleAssignment(assignment, *wParam, event, handled);
        if (handled) return consumed;
    }
    return false;
}

bool FunctionKeyExecutor::HandleAssignment(const KeyAssignment& a, WPARAM message,
                                           const KBDLLHOOKSTRUCT& e, bool& handled) {
    const bool down = IsKeyDownMessage(message);
    const bool up = IsKeyUpMessage(message);
    const int32_t keyCode = KeyCodeOfEvent(e);
    handled = true;

    if (a.Is(KeyAssignmentType::Macro)) {
        if (up) {
            bool queued = false, full = false;
            // The macro plays on release only, though its down is still consumed. With repeat 3
            // and two actions, six actions are queued, unless the queue fills first, which stops
            // every remaining round.
            for (int32_t round = 0; round < a.repeat && !full && !a.actions.empty(); ++round)
                for (const KeyAction& action : a.actions) {
                    if (!Enqueue(action)) {
                        full = true;
                        break;
                    }
                    queued = true;
                }
            if (queued && ctx_.wakeWorker) ctx_.wakeWorker();
        }
        return true;
    }

    if (a.Is(KeyAssignmentType::SingleKey)) {
        // The assignment expression marks the event unhandled and returns false at once.
        if (a.actions.empty()) return handled = false;
        const int32_t c = a.actions.front().code;
        if (e.scanCode & 0x200) return true;
        if (down) {
            SendStroke(c, 0);
        } else if (up) {
            SendStroke(c, KEYEVENTF_KEYUP);
            if (e.vkCode == kVirtualKeyShift) SendStroke(kVirtualKeyShift, KEYEVENTF_KEYUP);
        }
        return true;
    }

    if (a.Is(KeyAssignmentType::Function)) {
        if (a.actions.empty()) return handled = false;
        const int32_t c = a.actions.front().code;
        // A code below kFirstFunctionCode is an ordinary key, pressed and released in step with
        // the assigned key.
        if (c < kFirstFunctionCode) {
            if (down)
                SendStroke(c, 0);
            else if (up)
                SendStroke(c, KEYEVENTF_KEYUP);
            return true;
        }
        const FunctionKeyEntry* entry = FindFunctionKey(ctx_.config, c);
        if (!entry) return handled = false;
        // A held key repeats its down message; the program starts once per
        // press, on the first down.
        if (down && heldLaunchKeys_.insert(keyCode).second)
            ctx_.services.OpenPath(NullWhenEmpty(entry->path), NullWhenEmpty(entry->argm));
        return true;
    }

    if (a.Is(KeyAssignmentType::Combination)) {
        if (down) {
            {
                std::lock_guard guard(ctx_.queueLock);
                // Key autorepeat sends more downs; while the last queued action is still the press
                // this combination queued last, another round would only duplicate it, so the down
                // is consumed without queuing.
                if (!queue_.empty() && SameAction(queue_.back(), lastComboPress_)) return true;
            }
            bool queued = false;
            for (const KeyAction& action : a.actions) {
                if (action.state != kKeyStatePressed) continue;
                Enqueue(action);
                lastComboPress_ = action;
                queued = true;
            }
            if (queued && ctx_.wakeWorker) ctx_.wakeWorker();
        } else if (up) {
            bool queued = false;
            for (const KeyAction& action : a.actions) {
                if (action.state == kKeyStatePressed) continue;
                Enqueue(action);
                queued = true;
            }
            // A released action with code 0 never equals a queued press, so the next down queues
            // its presses again.
            lastComboPress_ = KeyAction{0, kKeyStateReleased, 0, {}};
            if (queued && ctx_.wakeWorker) ctx_.wakeWorker();
        }
        return true;
    }

    handled = false;  // a type this utility does not carry out
    return false;
}

void FunctionKeyExecutor::SetKeyAssignmentDialog(IKeyboardHookListener* dialog) {
    dialog_ = dialog;
    AssignmentsChanged();
}

HookKeyInterest FunctionKeyExecutor::Interest() const {
    if (dialog_) return HookKeyInterest::Every();
    HookKeyInterest interest = HookKeyInterest::None();
    for (const KeyAssignment& assignment : ctx_.assignments.records) interest.Add(assignment.code);
    return interest;
}

void FunctionKeyExecutor::SetHookListener(IKeyboardHookListener* listener) {
    hookListener_ = listener;
    AssignmentsChanged();
}

void FunctionKeyExecutor::AssignmentsChanged() {
    if (hookListener_) SetKeyboardHookListenerInterest(hookListener_, Interest());
}

void FunctionKeyExecutor::SendStroke(int32_t code, uint32_t flags) {
    // The low byte is the virtual-key code, the scan code is derived from it, and the marker lets
    // OnKeyboardHookEvent recognise the stroke as its own.
    ctx_.services.SendKeyStroke(static_cast<uint8_t>(code & 0xFF),
                                MapVirtualKey(static_cast<uint32_t>(code), MAPVK_VK_TO_VSC), flags,
                                kSynthesisedStrokeMarker);
}

bool FunctionKeyExecutor::Enqueue(const KeyAction& action) {
    std::lock_guard guard(ctx_.queueLock);
    if (queue_.size() >= kMaxQueuedActions) return false;
    queue_.push_back(action);
    return true;
}

void FunctionKeyExecutor::RunNextKeyAction() {
    KeyAction action;
    {
        std::lock_guard guard(ctx_.queueLock);
        if (queue_.empty()) return;
        // The action is copied and left at the front while it plays, so the lock is not held
        // during the stroke or the sleep, and the combination check in HandleAssignment still sees
        // it as queued.
        action = queue_.front();
    }
    if (action.code == kLockSessionCode) {
        ctx_.services.LockWorkStation();
    } else {
        // Other host-function codes name no key: their low byte would press an
        // unrelated key (10001 is Ctrl) and leave it held.
        if (action.code < kFirstFunctionCode) {
            // A released action sends a key-up, any other state a key-down; both Windows keys also
            // need the extended flag.
            uint32_t flags = action.state == kKeyStateReleased ? KEYEVENTF_KEYUP : 0;
            if (action.code == kVirtualKeyLeftWin || action.code == kVirtualKeyRightWin)
                flags |= KEYEVENTF_EXTENDEDKEY;
            SendStroke(action.code, flags);
        }
        if (action.delay > 0) ctx_.services.Sleep(static_cast<uint32_t>(action.delay));
    }
    bool more;
    {
        std::lock_guard guard(ctx_.queueLock);
        queue_.pop_front();
        more = !queue_.empty();
    }
    // The worker sleeps when it has nothing to do: while actions wait, each
    // one played asks for the pass that plays the next.
    if (more && ctx_.wakeWorker) ctx_.wakeWorker();
}

size_t FunctionKeyExecutor::QueuedActionCount() const {
    std::lock_guard guard(ctx_.queueLock);
    return queue_.size();
}

// A null user value does nothing.
void RunNextKeyAction(void* executor) {
    if (executor) static_cast<FunctionKeyExecutor*>(executor)->RunNextKeyAction();
}

}  // namespace keylume
