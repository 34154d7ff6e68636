#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <set>

#include "keys/HookKeyInterest.h"
#include "keys/IHostServices.h"
#include "keys/IKeyboardHookListener.h"
#include "settings/AppConfig.h"
#include "settings/KeyAction.h"
#include "settings/KeyAssignmentStore.h"
#include "settings/MacroLibrary.h"

namespace keylume {

// Carries out key assignments on the host. The main window owns one, registers
// itself as hook listener and delegates OnKeyboardHookEvent here; the device
// worker calls RunNextKeyAction as its idle callback.
//
// Single-key and function strokes and program launches happen at once, on the
// UI thread; macro, combination and lock actions are queued and played one per
// RunNextKeyAction call on the worker thread, which wakes the worker for the
// next one while actions remain. The queue is guarded by the
// worker's lock, which is never held while a stroke is sent or a delay slept.
class FunctionKeyExecutor {
  public:
    struct Context {
        std::mutex& queueLock;                 // the device worker's auxLock
        std::function<void()> wakeWorker;      // called after actions are queued
        std::function<bool()> isKeyboardOpen;  // the main window's device
        IHostServices& services;
        const KeyAssignmentStore& assignments;  // read on the UI thread only
        const AppConfig& config;
        const MacroLibrary& macros;
    };

    explicit FunctionKeyExecutor(Context context);

    // The main window's hook listener. True consumes the event. A held
    // program-launch key starts its program once, on its first down, not on
    // every autorepeat.
    bool OnKeyboardHookEvent(int* nCode, WPARAM* wParam, LPARAM* lParam);

    // The open key assignment dialog, or null; while set, the dialog gets the
    // events when the macro library records or its type is SingleKey.
    void SetKeyAssignmentDialog(IKeyboardHookListener* dialog);
    IKeyboardHookListener* KeyAssignmentDialog() const { return dialog_; }

    // The events this executor may act on: every event while the dialog is
    // open, else those of the assigned key codes.
    HookKeyInterest Interest() const;
    // The listener registered with the hook on this executor's behalf. Its
    // interest is told to the hook now, when the dialog opens or closes and on
    // AssignmentsChanged(), so that the input thread passes every other key
    // on by itself. Null stops telling.
    void SetHookListener(IKeyboardHookListener* listener);
    // To be called after every change of the assignments (UI thread).
    void AssignmentsChanged();

    // Worker thread: plays at most one queued action (the lock code locks the
    // session and waits for no delay).
    void RunNextKeyAction();

    // The queue never holds more actions than this (at 1 ms each, more than a
    // minute and a half of playing); a macro whose repeat count would pass it
    // is cut short instead of exhausting memory and stalling the UI thread.
    static constexpr size_t kMaxQueuedActions = 100000;

    // The number of queued actions (takes the queue lock).
    size_t QueuedActionCount() const;

  private:
    bool HandleAssignment(const KeyAssignment& a, WPARAM message, const KBDLLHOOKSTRUCT& e,
                          bool& handled);
    void SendStroke(int32_t code, uint32_t flags);
    // False, queuing nothing, when the queue is full.
    bool Enqueue(const KeyAction& action);

    Context ctx_;
    IKeyboardHookListener* dialog_ = nullptr;
    IKeyboardHookListener* hookListener_ = nullptr;
    std::deque<KeyAction> queue_;       // guarded by ctx_.queueLock
    KeyAction lastComboPress_;          // UI thread only
    std::set<int32_t> heldLaunchKeys_;  // key codes of held program-launch keys
};

// Plays the executor's next queued action: the worker's idle callback, with the
// executor as user value.
void RunNextKeyAction(void* executor);

}  // namespace keylume
