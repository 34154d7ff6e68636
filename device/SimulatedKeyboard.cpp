#include "device/SimulatedKeyboard.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "device/HidPath.h"
#include "settings/AppConfig.h"

namespace keylume {

namespace {

constexpr uint8_t kReportIdByte = 0x07;
constexpr uint8_t kVersionCommand = 0xF1;
constexpr uint8_t kLightingCommand = 0xFF;
constexpr uint8_t kFactoryResetCommand = 0xF0;
constexpr uint8_t kSideLightTargetByte = 0x20;

void SignalEventFd(int fd) {
    if (fd < 0) return;
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(fd, &one, sizeof one);
}

void DrainEventFd(int fd) {
    if (fd < 0) return;
    uint64_t count;
    [[maybe_unused]] ssize_t n = ::read(fd, &count, sizeof count);
}

}  // namespace

SimulatedKeyboardOptions SimulatedKeyboardOptionsFor(const AppConfig& config) {
    SimulatedKeyboardOptions options;
    options.vid = config.vid;
    options.pid = config.pid;
    options.usbInterface = config.usbInterface;
    options.collection = config.subdevice;
    return options;
}

// An open interface of the simulated keyboard. It dies with the unplug that
// follows its open (its generation no longer matches).
class SimulatedKeyboard::Connection : public HidConnection {
  public:
    Connection(SimulatedKeyboard& keyboard, uint64_t generation, uint32_t handle)
        : keyboard_(keyboard), generation_(generation), handle_(handle) {}
    bool SetFeature(const uint8_t* data, size_t length) override {
        return keyboard_.HandleSet(generation_, data, length);
    }
    bool GetFeature(uint8_t* data, size_t length) override {
        return keyboard_.HandleGet(generation_, data, length);
    }
    int Write(const uint8_t* data, size_t length, int* error) override {
        return keyboard_.HandleWrite(generation_, data, length, error);
    }
    uint32_t HandleValue() const override { return handle_; }

  private:
    SimulatedKeyboard& keyboard_;
    const uint64_t generation_;
    const uint32_t handle_;
};

// Arrival and removal events of the simulated keyboard. Its descriptor is an
// epoll set over its own eventfd (events queued for it) and the keyboard's
// (signal requests), so either makes it readable.
class SimulatedKeyboard::Monitor : public HidMonitor {
  public:
    Monitor(SimulatedKeyboard* keyboard, HidEventCallback callback)
        : keyboard_(keyboard), callback_(std::move(callback)) {
        ownFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        epollFd_ = ::epoll_create1(EPOLL_CLOEXEC);
        for (int fd : {ownFd_, keyboard->eventFd_}) {
            if (fd < 0 || epollFd_ < 0) continue;
            epoll_event event{};
            event.events = EPOLLIN;
            event.data.fd = fd;
            ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &event);
        }
    }
    ~Monitor() override {
        if (keyboard_) keyboard_->Detach(this);
        if (epollFd_ >= 0) ::close(epollFd_);
        if (ownFd_ >= 0) ::close(ownFd_);
    }
    int Fd() const override { return epollFd_; }
    void Dispatch() override {
        std::deque<HidDeviceEvent> events;
        {
            if (!keyboard_) return;
            keyboard_->ApplySignalRequests();
            std::lock_guard guard(keyboard_->mutex_);
            DrainEventFd(ownFd_);
            events.swap(pending_);
        }
        for (const HidDeviceEvent& event : events) callback_(event);
    }

    // With the keyboard's mutex held.
    void Queue(const HidDeviceEvent& event) {
        pending_.push_back(event);
        SignalEventFd(ownFd_);
    }

    SimulatedKeyboard* keyboard_;  // cleared when the keyboard goes first

  private:
    HidEventCallback callback_;
    std::deque<HidDeviceEvent> pending_;
    int ownFd_ = -1;
    int epollFd_ = -1;
};

SimulatedKeyboard::SimulatedKeyboard(SimulatedKeyboardOptions options)
    : options_(std::move(options)), start_(std::chrono::steady_clock::now()) {
    HidPathIds ids;
    ids.vid = options_.vid;
    ids.pid = options_.pid;
    ids.interfaceNumber = options_.usbInterface < 0 ? -1 : options_.usbInterface;
    ids.collection = options_.collection < 0 ? -1 : options_.collection;
    path_ = ComposeHidPath(ids, "simulated");
    eventFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (!options_.logPath.empty()) {
        log_ = std::fopen(options_.logPath.c_str(), "a");
        if (!log_)
            std::fprintf(stderr, "keylume: cannot open the simulation log %s: %s\n",
                         options_.logPath.c_str(), std::strerror(errno));
    }
}

SimulatedKeyboard::~SimulatedKeyboard() {
    std::unique_lock guard(mutex_);
    // Release writes that are blocked, and wait until they have left.
    writesStall_ = false;
    stallEnded_.notify_all();
    stallEnded_.wait(guard, [&] { return stalledWrites_ == 0; });
    for (Monitor* monitor : monitors_) monitor->keyboard_ = nullptr;
    monitors_.clear();
    if (log_) std::fclose(log_);
    if (eventFd_ >= 0) ::close(eventFd_);
}

std::vector<std::string> SimulatedKeyboard::EnumeratePaths() {
    std::lock_guard guard(mutex_);
    if (!plugged_) return {};
    return {path_};
}

HidOpenResult SimulatedKeyboard::Open(const std::string& path, uint32_t /*access*/) {
    std::lock_guard guard(mutex_);
    HidOpenResult result;
    if (!plugged_ || path != path_) {
        result.status = HidOpenStatus::NotFound;
        result.error = ENOENT;
    } else if (accessDenied_) {
        result.status = HidOpenStatus::AccessDenied;
        result.error = EACCES;
    } else {
        result.status = HidOpenStatus::Ok;
        result.connection = std::make_shared<Connection>(*this, generation_, nextHandle_++);
    }
    return result;
}

std::optional<HidCaps> SimulatedKeyboard::QueryCaps(const std::string& path) {
    std::lock_guard guard(mutex_);
    if (!plugged_ || path != path_) return std::nullopt;
    HidCaps caps;
    caps.versionNumber = options_.firmwareVersion;
    caps.usagePage = 0xFF00;
    caps.usage = 0x0001;
    caps.outputReportByteLength = 8;
    caps.featureReportByteLength = 8;
    return caps;
}

std::unique_ptr<HidMonitor> SimulatedKeyboard::CreateMonitor(HidEventCallback callback) {
    if (!callback) return nullptr;
    auto monitor = std::make_unique<Monitor>(this, std::move(callback));
    std::lock_guard guard(mutex_);
    monitors_.push_back(monitor.get());
    return monitor;
}

void SimulatedKeyboard::Detach(Monitor* monitor) {
    std::lock_guard guard(mutex_);
    monitors_.erase(std::remove(monitors_.begin(), monitors_.end(), monitor), monitors_.end());
}

void SimulatedKeyboard::Unplug() {
    std::lock_guard guard(mutex_);
    if (!plugged_) return;
    plugged_ = false;
    ++generation_;
    stallEnded_.notify_all();
    Notify(HidDeviceEventKind::Removal);
}

void SimulatedKeyboard::PlugIn() {
    std::lock_guard guard(mutex_);
    if (plugged_) return;
    plugged_ = true;
    Notify(HidDeviceEventKind::Arrival);
}

bool SimulatedKeyboard::IsPluggedIn() const {
    std::lock_guard guard(mutex_);
    return plugged_;
}

void SimulatedKeyboard::RequestUnplugFromSignal() noexcept {
    signalRequest_.store(1);
    SignalEventFd(eventFd_);
}

void SimulatedKeyboard::RequestPlugInFromSignal() noexcept {
    signalRequest_.store(2);
    SignalEventFd(eventFd_);
}

void SimulatedKeyboard::ApplySignalRequests() {
    DrainEventFd(eventFd_);
    switch (signalRequest_.exchange(0)) {
        case 1:
            Unplug();
            break;
        case 2:
            PlugIn();
            break;
        default:
            break;
    }
}

void SimulatedKeyboard::Notify(HidDeviceEventKind kind) {
    const HidDeviceEvent event{kind, path_};
    for (Monitor* monitor : monitors_) monitor->Queue(event);
}

void SimulatedKeyboard::SetFirmwareVersion(uint16_t version) {
    std::lock_guard guard(mutex_);
    options_.firmwareVersion = version;
}

void SimulatedKeyboard::SetFeatureReportsFail(bool fail) {
    std::lock_guard guard(mutex_);
    featureFail_ = fail;
}

void SimulatedKeyboard::SetWritesStall(bool stall) {
    std::lock_guard guard(mutex_);
    writesStall_ = stall;
    if (!stall) stallEnded_.notify_all();
}

void SimulatedKeyboard::SetAccessDenied(bool denied) {
    std::lock_guard guard(mutex_);
    accessDenied_ = denied;
}

void SimulatedKeyboard::SetReplugAfterFactoryReset(bool replug) {
    std::lock_guard guard(mutex_);
    replugAfterReset_ = replug;
}

bool SimulatedKeyboard::HandleSet(uint64_t generation, const uint8_t* data, size_t length) {
    std::lock_guard guard(mutex_);
    if (!plugged_ || generation != generation_ || featureFail_) return false;
    if (!data || length != 8 || data[0] != kReportIdByte) return false;
    SimReport report;
    report.kind = SimReportKind::Set;
    std::copy(data, data + 8, report.bytes.begin());
    Record(report);
    if (data[1] == kLightingCommand && data[2] == 0xFF) {
        if (data[3] == kSideLightTargetByte)
            sideLight_ = SimSideLightState{static_cast<uint8_t>(data[6] & 0x0F),
                                           static_cast<uint8_t>(data[6] >> 4)};
        else
            effect_ = SimEffectState{data[3], data[4], data[5], data[6], data[7]};
    } else if (data[1] == kVersionCommand) {
        pendingReply_ = {kReportIdByte,
                         static_cast<uint8_t>(options_.firmwareVersion >> 8),
                         static_cast<uint8_t>(options_.firmwareVersion & 0xFF),
                         0,
                         0,
                         0,
                         0,
                         0};
    }
    return true;
}

bool SimulatedKeyboard::HandleGet(uint64_t generation, uint8_t* data, size_t length) {
    std::lock_guard guard(mutex_);
    if (!plugged_ || generation != generation_ || featureFail_) return false;
    if (!data || length != 8 || data[0] != kReportIdByte) return false;
    SimReport report;
    report.kind = SimReportKind::Get;
    std::copy(data, data + 8, report.bytes.begin());
    Record(report);
    // Feature report 7 always reads back the version reply.
    pendingReply_ = {kReportIdByte,
                     static_cast<uint8_t>(options_.firmwareVersion >> 8),
                     static_cast<uint8_t>(options_.firmwareVersion & 0xFF),
                     0,
                     0,
                     0,
                     0,
                     0};
    std::copy(pendingReply_.begin(), pendingReply_.end(), data);
    return true;
}

int SimulatedKeyboard::HandleWrite(uint64_t generation, const uint8_t* data, size_t length,
                                   int* error) {
    std::unique_lock guard(mutex_);
    auto fail = [&](int code) {
        if (error) *error = code;
        return -1;
    };
    if (!plugged_ || generation != generation_) return fail(ENODEV);
    if (!data || length == 0 || length > 8) return fail(EINVAL);
    SimReport report;
    report.kind = SimReportKind::Write;
    std::copy(data, data + length, report.bytes.begin());
    Record(report);
    if (writesStall_) {
        ++stalledWrites_;
        stallEnded_.wait(guard, [&] { return !writesStall_ || generation != generation_; });
        --stalledWrites_;
        stallEnded_.notify_all();
        if (generation != generation_) return fail(ENODEV);
    }
    if (length >= 3 && data[1] == kFactoryResetCommand && data[2] == 0xAA) {
        ++factoryResets_;
        if (replugAfterReset_) {
            // The keyboard restarts: it leaves and comes back as a new device.
            plugged_ = false;
            ++generation_;
            Notify(HidDeviceEventKind::Removal);
            plugged_ = true;
            Notify(HidDeviceEventKind::Arrival);
        }
    }
    if (error) *error = 0;
    return static_cast<int>(length);
}

void SimulatedKeyboard::Record(const SimReport& report) {
    reports_.push_back(report);
    if (!log_) return;
    const std::chrono::milliseconds at =
        options_.clock ? options_.clock()
                       : std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - start_);
    const std::string line = FormatLogLine(at, report);
    std::fprintf(log_, "%s\n", line.c_str());
    std::fflush(log_);
}

std::vector<SimReport> SimulatedKeyboard::Reports() const {
    std::lock_guard guard(mutex_);
    return reports_;
}

void SimulatedKeyboard::ClearReports() {
    std::lock_guard guard(mutex_);
    reports_.clear();
}

std::optional<SimEffectState> SimulatedKeyboard::LastEffect() const {
    std::lock_guard guard(mutex_);
    return effect_;
}

std::optional<SimSideLightState> SimulatedKeyboard::LastSideLight() const {
    std::lock_guard guard(mutex_);
    return sideLight_;
}

int SimulatedKeyboard::FactoryResetCount() const {
    std::lock_guard guard(mutex_);
    return factoryResets_;
}

int SimulatedKeyboard::StalledWrites() const {
    std::lock_guard guard(mutex_);
    return stalledWrites_;
}

std::string SimulatedKeyboard::FormatLogLine(std::chrono::milliseconds at,
                                             const SimReport& report) {
    static constexpr const char* kKindNames[] = {"set", "get", "write"};
    std::string line = std::to_string(at.count());
    line += ' ';
    line += kKindNames[static_cast<int>(report.kind)];
    char hex[4];
    for (uint8_t byte : report.bytes) {
        std::snprintf(hex, sizeof hex, " %02X", byte);
        line += hex;
    }
    return line;
}

}  // namespace keylume
