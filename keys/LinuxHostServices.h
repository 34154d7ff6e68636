#pragma once

#include <atomic>

#include "keys/IHostServices.h"
#include "keys/IVirtualKeyboard.h"
#include "keys/SessionLock.h"

namespace keylume {

// The desktop services on Linux: strokes on the utility's virtual keyboard,
// programs started without a shell, the session locked through logind or the
// screen saver.
class LinuxHostServices final : public IHostServices {
  public:
    // `lockMethods` (this machine's when null) must outlive the services.
    explicit LinuxHostServices(ISessionLockMethods* lockMethods = nullptr)
        : lockMethods_(lockMethods ? *lockMethods : systemLockMethods_) {}

    // Where strokes go; null (the default) drops them.
    void SetVirtualKeyboard(IVirtualKeyboard* keyboard) { keyboard_.store(keyboard); }

    void SendKeyStroke(uint8_t vk, uint32_t scanCode, uint32_t flags, uint32_t extraInfo) override;
    // An executable `path` is started with `arguments` split into words as a
    // shell would split them; anything else (a document, a folder, a URL) is
    // handed to xdg-open. Failures are printed on standard error.
    void OpenPath(const char* path, const char* arguments) override;
    // `loginctl lock-session`, or when that fails the freedesktop ScreenSaver
    // Lock call on the session bus; when both fail, one line on standard error.
    void LockWorkStation() override;
    void Sleep(uint32_t milliseconds) override;

  private:
    std::atomic<IVirtualKeyboard*> keyboard_{nullptr};
    SystemSessionLockMethods systemLockMethods_;
    ISessionLockMethods& lockMethods_;
};

}  // namespace keylume
