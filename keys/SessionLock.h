#pragma once

#include <string>

namespace keylume {

// The ways this utility can lock the desktop session, in the order they are
// tried; tests use a fake.
class ISessionLockMethods {
  public:
    virtual ~ISessionLockMethods() = default;
    // Through logind: `loginctl lock-session`. False, with `error` set, when
    // it failed (for example when the utility runs outside a logind session).
    virtual bool LockThroughLogind(std::string& error) = 0;
    // Through the desktop's screen saver: the freedesktop ScreenSaver Lock
    // call on the session bus. False, with `error` set, when it failed.
    virtual bool LockThroughScreenSaver(std::string& error) = 0;
};

// The methods of this machine.
class SystemSessionLockMethods final : public ISessionLockMethods {
  public:
    bool LockThroughLogind(std::string& error) override;
    bool LockThroughScreenSaver(std::string& error) override;
};

// Locks through logind, or when that fails through the screen saver. When
// both fail, one line on standard error names both errors; false then.
bool LockSession(ISessionLockMethods& methods);

}  // namespace keylume
