#pragma once

#include <array>
#include <atomic>
#include <bitset>
#include <cstddef>
#include <cstdint>

namespace keylume {

// Which key events a hook listener may consume or act on: every event, or
// only those of some key codes (the low byte of the virtual-key code, plus
// 0x100 for an extended key, as a key assignment stores them). The input
// thread passes every other event on by itself, without waiting for the UI
// thread.
struct HookKeyInterest {
    static constexpr size_t kKeyCodes = 0x200;

    static HookKeyInterest Every() { return HookKeyInterest{true, {}}; }
    static HookKeyInterest None() { return HookKeyInterest{false, {}}; }

    // A code outside the table is no event's (an event's code is at most
    // 0x1FF) and adds nothing.
    void Add(int32_t keyCode);
    void Add(const HookKeyInterest& other);
    bool Wants(int32_t keyCode) const;

    bool every = true;
    std::bitset<kKeyCodes> keyCodes;
};

// The union of the listeners' interests as the input thread reads it. Written
// on the UI thread, read on the input thread without a lock. A change reaches
// each key code on its own: an event read while a change is published is
// judged by the old or the new interest in its code, as an event read just
// before or just after the change would be.
class SharedHookKeyInterest {
  public:
    void Publish(const HookKeyInterest& interest);
    bool Wants(int32_t keyCode) const;

  private:
    static constexpr size_t kWords = HookKeyInterest::kKeyCodes / 64;
    std::atomic<bool> every_{true};
    std::array<std::atomic<uint64_t>, kWords> words_{};
};

}  // namespace keylume
