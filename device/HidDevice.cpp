#include "device/HidDevice.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <system_error>
#include <thread>
#include <vector>

#include "device/HidInterfaces.h"
#include "device/NamedLock.h"

namespace keylume {

namespace {

constexpr const char* kUdevRuleName = "70-keylume.rules";

// Printed once per process: the interface is there but this user may not open it.
void ExplainAccessDenied(const std::string& path) {
    static std::atomic<bool> told{false};
    if (told.exchange(true)) return;
    const std::string node(HidPathNode(path));
    std::fprintf(stderr,
                 "keylume: %s is present but this user may not open it; install the udev rule "
                 "%s (sudo cp packaging/udev/%s /etc/udev/rules.d/ from the sources, or install "
                 "the keylume package), run sudo udevadm control --reload && sudo udevadm "
                 "trigger, then plug the keyboard in again\n",
                 node.c_str(), kUdevRuleName, kUdevRuleName);
}

// Error numbers of the diagnostic lines where no errno applies, as the write
// lines have always shown them: an invalid handle, no resources for the write,
// and a write still pending.
constexpr int kInvalidHandleError = 6;
constexpr int kNoResourcesError = 8;
constexpr int kIoPendingError = 997;

uint32_t PrintedAddress(const void* pointer) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

}  // namespace

// One output report in flight on a helper thread. A write that outlives the
// time-out keeps its slot busy; the next write waits for it (within its own
// time-out) instead of piling up blocked threads.
struct HidDevice::WriteSlot {
    std::mutex mutex;
    std::condition_variable done;
    bool busy = false;
    int result = 0;
    int error = 0;
};

HidDevice::HidDevice(HidBackend& backend, bool overlappedIo)
    : backend_(backend), overlappedIo_(overlappedIo), writeSlot_(std::make_shared<WriteSlot>()) {}

HidDevice::~HidDevice() = default;

std::shared_ptr<HidConnection> HidDevice::Connection() const {
    std::lock_guard guard(stateMutex_);
    return connection_;
}

bool HidDevice::Open(const std::string& path, uint32_t access) {
    std::lock_guard lock(GetNamedLock("HidDevice::Open"));
    if (path.empty()) return false;
    {
        std::lock_guard guard(stateMutex_);
        if (state_ != HidHandleState::Closed) {
            connection_.reset();
            state_ = HidHandleState::Closed;
        }
    }
    HidOpenResult result = backend_.Open(path, access);
    const bool ok = result.status == HidOpenStatus::Ok && result.connection;
    std::printf("open dev: %08x\n", ok ? result.connection->HandleValue() : 0xFFFFFFFFu);
    {
        std::lock_guard guard(stateMutex_);
        lastOpenStatus_ = ok ? HidOpenStatus::Ok : result.status;
        if (!ok) {
            state_ = HidHandleState::Failed;
            openPath_.clear();
        } else {
            connection_ = std::move(result.connection);
            state_ = HidHandleState::Open;
            openPath_ = path;
        }
    }
    if (!ok) {
        if (result.status == HidOpenStatus::AccessDenied) ExplainAccessDenied(path);
        return false;
    }
    // Capabilities are read separately; failing to read them does not fail the open.
    if (std::optional<HidCaps> caps = backend_.QueryCaps(path)) {
        std::lock_guard guard(stateMutex_);
        caps_ = *caps;
    }
    return true;
}

bool HidDevice::Open(const DeviceFilter& filter, uint32_t access, uint16_t* versionNumber) {
    std::lock_guard lock(GetNamedLock("HidDevice::Open"));
    const std::vector<HidInterfaceInfo> found = FindHidInterfaces(backend_, filter);
    if (found.empty()) {
        std::lock_guard guard(stateMutex_);
        lastOpenStatus_ = HidOpenStatus::NotFound;
        return false;
    }
    const bool ok = Open(found.front().path, access);
    if (versionNumber) *versionNumber = found.front().versionNumber;
    return ok;
}

void HidDevice::Close() {
    std::lock_guard lock(GetNamedLock("HidDevice::Close"));
    std::lock_guard guard(stateMutex_);
    connection_.reset();
    state_ = HidHandleState::Closed;
    openPath_.clear();
}

bool HidDevice::IsOpen() const {
    std::lock_guard guard(stateMutex_);
    return state_ == HidHandleState::Open;
}

bool HidDevice::SetFeature(const uint8_t* buffer) {
    std::lock_guard lock(GetNamedLock("HidDevice::SetFeature"));
    const std::shared_ptr<HidConnection> connection = Connection();
    if (!buffer || !connection) return false;
    return connection->SetFeature(buffer, kHidReportLength);
}

bool HidDevice::GetFeature(uint8_t* buffer) {
    std::lock_guard lock(GetNamedLock("HidDevice::GetFeature"));
    const std::shared_ptr<HidConnection> connection = Connection();
    if (!buffer || !connection) return false;
    return connection->GetFeature(buffer, kHidReportLength);
}

int HidDevice::Write(const uint8_t* buffer) {
    std::lock_guard lock(GetNamedLock("HidDevice::Write"));
    std::shared_ptr<HidConnection> connection;
    size_t length = kHidReportLength;
    std::chrono::milliseconds timeout;
    {
        std::lock_guard guard(stateMutex_);
        if (!buffer || state_ == HidHandleState::Closed) return 0;
        connection = connection_;
        if (caps_.outputReportByteLength != 0 && caps_.outputReportByteLength < kHidReportLength)
            length = caps_.outputReportByteLength;
        timeout = writeTimeout_;
    }
    const uint32_t handle = connection ? connection->HandleValue() : 0xFFFFFFFFu;
    std::printf("写(异步)USB设备 handle=%08x, data=%08x, len=%d, timeout=%d\n", handle,
                PrintedAddress(buffer), static_cast<int>(kHidReportLength),
                static_cast<int>(kHidWriteTimeout.count()));
    std::printf("正在写入... %d\n", static_cast<int>(length));

    WriteOutcome outcome = WriteOutcome::Failed;
    int count = 0;
    int error = kInvalidHandleError;
    if (connection) {
        const std::shared_ptr<WriteSlot> slot = writeSlot_;
        std::unique_lock slotLock(slot->mutex);
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        // A write that timed out earlier may still be blocked in the kernel.
        const bool free = slot->done.wait_until(slotLock, deadline, [&] { return !slot->busy; });
        bool started = false;
        if (free) {
            slot->busy = true;
            std::vector<uint8_t> copy(buffer, buffer + length);
            try {
                std::thread([slot, connection, copy = std::move(copy)] {
                    int error = 0;
                    const int written = connection->Write(copy.data(), copy.size(), &error);
                    std::lock_guard done(slot->mutex);
                    slot->result = written;
                    slot->error = error;
                    slot->busy = false;
                    slot->done.notify_all();
                }).detach();
                started = true;
            } catch (const std::system_error&) {
                slot->busy = false;
            }
        }
        if (started && slot->done.wait_until(slotLock, deadline, [&] { return !slot->busy; })) {
            if (slot->result >= 0) {
                outcome = WriteOutcome::Written;
                count = slot->result;
            } else {
                error = slot->error;
            }
        } else if (started || !free) {
            outcome = WriteOutcome::TimedOut;
        } else {
            error = kNoResourcesError;  // no thread for the write
        }
    }
    PrintWriteOutcome(outcome, handle, count, error);
    std::printf("已写长度为 %d\n", count);
    return count;
}

// The lines an overlapped write prints: one that did not complete at once is
// reported as pending (error 997) and then as done or timed out; one that failed
// at once prints its error twice. The helper thread's write is only known
// afterwards, so the lines follow its outcome: a failure counts as immediate, as
// a write to a device that is gone fails at once. Without overlapped I/O a write
// completes at once and a success prints nothing.
void HidDevice::PrintWriteOutcome(WriteOutcome outcome, uint32_t handle, int count,
                                  int error) const {
    switch (outcome) {
        case WriteOutcome::Written:
            if (!overlappedIo_) return;
            std::printf("写文件错误(%04x,%d)\n", handle, kIoPendingError);
            std::printf("asynchronous write succeed : %d\n", count);
            return;
        case WriteOutcome::TimedOut:
            if (overlappedIo_) std::printf("写文件错误(%04x,%d)\n", handle, kIoPendingError);
            std::printf("超时索引错误\n");
            return;
        case WriteOutcome::Failed:
            std::printf("写文件错误(%04x,%d)\n", handle, error);
            std::printf("写文件错误(%04x,%d)\n", handle, error);
            return;
    }
}

HidHandleState HidDevice::State() const {
    std::lock_guard guard(stateMutex_);
    return state_;
}

HidOpenStatus HidDevice::LastOpenStatus() const {
    std::lock_guard guard(stateMutex_);
    return lastOpenStatus_;
}

HidCaps HidDevice::Caps() const {
    std::lock_guard guard(stateMutex_);
    return caps_;
}

std::string HidDevice::OpenPath() const {
    std::lock_guard guard(stateMutex_);
    return openPath_;
}

void HidDevice::SetWriteTimeout(std::chrono::milliseconds timeout) {
    std::lock_guard guard(stateMutex_);
    writeTimeout_ = timeout;
}

}  // namespace keylume
