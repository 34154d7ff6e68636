#include "keys/HookKeyInterest.h"

namespace keylume {

void HookKeyInterest::Add(int32_t keyCode) {
    // No event has a code outside the table: such an assignment concerns none.
    if (keyCode >= 0 && static_cast<size_t>(keyCode) < kKeyCodes)
        keyCodes.set(static_cast<size_t>(keyCode));
}

void HookKeyInterest::Add(const HookKeyInterest& other) {
    every = every || other.every;
    keyCodes |= other.keyCodes;
}

bool HookKeyInterest::Wants(int32_t keyCode) const {
    if (every) return true;
    return keyCode >= 0 && static_cast<size_t>(keyCode) < kKeyCodes &&
           keyCodes.test(static_cast<size_t>(keyCode));
}

void SharedHookKeyInterest::Publish(const HookKeyInterest& interest) {
    // Widening to every event first, so that no code is judged by neither the
    // old nor the new interest; narrowing from it last, after the codes.
    if (interest.every) every_.store(true, std::memory_order_release);
    for (size_t w = 0; w < kWords; ++w) {
        uint64_t word = 0;
        for (size_t bit = 0; bit < 64; ++bit)
            if (interest.keyCodes.test(w * 64 + bit)) word |= uint64_t(1) << bit;
        words_[w].store(word, std::memory_order_release);
    }
    if (!interest.every) every_.store(false, std::memory_order_release);
}

bool SharedHookKeyInterest::Wants(int32_t keyCode) const {
    if (every_.load(std::memory_order_acquire)) return true;
    if (keyCode < 0 || static_cast<size_t>(keyCode) >= HookKeyInterest::kKeyCodes) return true;
    const uint64_t word = words_[static_cast<size_t>(keyCode) / 64].load(std::memory_order_acquire);
    return (word >> (static_cast<size_t>(keyCode) % 64)) & 1;
}

}  // namespace keylume
