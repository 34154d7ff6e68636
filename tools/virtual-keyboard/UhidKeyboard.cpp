/*
 * Presents a virtual USB HID keyboard to Linux through /dev/uhid, using the report descriptor from
 * VirtualKeyboardDescriptor, and answers the kernel's requests on a background thread. Create
 * opens the device, sends UHID_CREATE2 and then starts Answer. Destroy signals an eventfd to stop
 * that thread, joins it, then sends UHID_DESTROY and closes both descriptors. Answer keeps feature
 * get and set requests and output reports that use report ID 0x07, storing them in reports_ under
 * mutex_ and waking waiters. Reports and WaitForReports read that list from other threads.
 */
#include "tools/virtual-keyboard/UhidKeyboard.h"

#include <fcntl.h>
#include <linux/uhid.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "tools/virtual-keyboard/VirtualKeyboardDescriptor.h"

namespace keylume {

namespace {

constexpr uint8_t kVendorReportId = 0x07;

const char* KindName(UhidKeyboard::Kind kind) {
    switch (kind) {
        case UhidKeyboard::Kind::Set:
            return "set";
        case UhidKeyboard::Kind::Get:
            return "get";
        case UhidKeyboard::Kind::Output:
            return "output";
    }
    return "?";
}

}  // namespace

UhidKeyboard::UhidKeyboard(UhidKeyboardOptions options) : options_(std::move(options)) {}

UhidKeyboard::~UhidKeyboard() {
    Destroy();
}

// The uhid interface takes whole events, so anything short of a full uhid_event counts as a
// failure.
bool UhidKeyboard::Send(const void* event) {
    return ::write(fd_, event, sizeof(uhid_event)) == static_cast<ssize_t>(sizeof(uhid_event));
}

bool UhidKeyboard::Create() {
    // Calling Create on a keyboard that already exists returns true and changes nothing.
    if (fd_ >= 0) return true;
    fd_ = ::open("/dev/uhid", O_RDWR | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = std::string("/dev/uhid: ") + std::strerror(errno);
        return false;
    }
    uhid_event event{};
    event.type = UHID_CREATE2;
    // snprintf cuts the name to fit the field and always ends it with a NUL.
    std::snprintf(reinterpret_cast<char*>(event.u.create2.name), sizeof event.u.create2.name, "%s",
                  options_.name.c_str());
    std::snprintf(reinterpret_cast<char*>(event.u.create2.phys), sizeof event.u.create2.phys, "%s",
                  options_.phys.c_str());
    event.u.create2.rd_size = sizeof kVirtualKeyboardDescriptor;
    event.u.create2.bus = 0x03;  // BUS_USB
    event.u.create2.vendor = options_.vid;
    event.u.create2.product = options_.pid;
    event.u.create2.version = options_.firmwareVersion;
    std::memcpy(event.u.create2.rd_data, kVirtualKeyboardDescriptor,
                sizeof kVirtualKeyboardDescriptor);
    // The descriptor is closed and reset, so a later Create starts again from the open.
    if (!Send(&event)) {
        error_ = std::string("creating the uhid device: ") + std::strerror(errno);
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    stopFd_ = ::eventfd(0, EFD_CLOEXEC);
    // The thread starts only once fd_ and stopFd_ are both set, since Answer polls both.
    thread_ = std::thread([this] { Answer(); });
    return true;
}

void UhidKeyboard::Destroy() {
    // Does nothing for a keyboard that was never created or is already destroyed; the destructor
    // relies on this.
    if (fd_ < 0) return;
    const uint64_t one = 1;
    // Writing 1 makes the eventfd readable, which wakes the poll in Answer. Joining before
    // UHID_DESTROY and close means the thread never reads a closed descriptor.
    [[maybe_unused]] ssize_t n = ::write(stopFd_, &one, sizeof one);
    if (thread_.joinable()) thread_.join();
    uhid_event event{};
    event.type = UHID_DESTROY;
    Send(&event);
    ::close(fd_);
    ::close(stopFd_);
    fd_ = stopFd_ = -1;
}

void UhidKeyboard::Answer() {
    pollfd fds[2] = {{fd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    for (;;) {
        // An interrupted poll is retried; any other poll error ends the thread.
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // A stop signal ends the loop even when device input is waiting alongside it.
        if (fds[1].revents) return;
        uhid_event event{};
        if (::read(fd_, &event, sizeof event) <= 0) continue;
        uhid_event reply{};
        Received report{};
        bool record = false;
        if (event.type == UHID_GET_REPORT) {
            reply.type = UHID_GET_REPORT_REPLY;
            reply.u.get_report_reply.id = event.u.get_report.id;
            if (event.u.get_report.rnum == kVendorReportId &&
                event.u.get_report.rtype == UHID_FEATURE_REPORT) {
                // The reply is eight bytes: the report ID, then the firmware version's high and
                // low bytes, then zeros. Version 0x0123 gives 07 01 23 00 00 00 00 00. The
                // recorded entry holds only the report ID.
                const uint8_t answer[8] = {kVendorReportId,
                                           static_cast<uint8_t>(options_.firmwareVersion >> 8),
                                           static_cast<uint8_t>(options_.firmwareVersion & 0xFF)};
                reply.u.get_report_reply.size = sizeof answer;
                std::memcpy(reply.u.get_report_reply.data, answer, sizeof answer);
                report = {Kind::Get, {kVendorReportId}};
                record = true;
            } else {
                // Every get request is answered; any report other than the vendor feature report
                // is answered with EIO.
                reply.u.get_report_reply.err = EIO;
            }
            Send(&reply);
        } else if (event.type == UHID_SET_REPORT) {
            reply.type = UHID_SET_REPORT_REPLY;
            reply.u.set_report_reply.id = event.u.set_report.id;
            const auto& set = event.u.set_report;
            if (set.rnum == kVendorReportId && set.rtype == UHID_FEATURE_REPORT) {
                // The stored bytes are the set data exactly as sent, including its leading report
                // ID.
                report = {Kind::Set, std::vector<uint8_t>(set.data, set.data + set.size)};
                record = true;
            } else {
                reply.u.set_report_reply.err = EIO;
            }
            Send(&reply);
        } else if (event.type == UHID_OUTPUT) {
            // Output reports need no reply. Only those whose first byte is the vendor ID are kept.
            const auto& output = event.u.output;
            if (output.rtype == UHID_OUTPUT_REPORT && output.size > 0 &&
                output.data[0] == kVendorReportId) {
                report = {Kind::Output,
                          std::vector<uint8_t>(output.data, output.data + output.size)};
                record = true;
            }
        }
        if (!record) continue;
        // Each kept report becomes one flushed line, for example "set 07 01 02".
        if (options_.log) {
            std::fprintf(options_.log, "%s", KindName(report.kind));
            for (uint8_t byte : report.bytes) std::fprintf(options_.log, " %02X", byte);
            std::fprintf(options_.log, "\n");
            std::fflush(options_.log);
        }
        std::lock_guard guard(mutex_);
        reports_.push_back(std::move(report));
        received_.notify_all();
    }
}

std::vector<UhidKeyboard::Received> UhidKeyboard::Reports() const {
    std::lock_guard guard(mutex_);
    return reports_;
}

// True once at least count reports exist in total since creation, not since this call. False when
// timeoutMs passes first.
bool UhidKeyboard::WaitForReports(size_t count, int timeoutMs) const {
    std::unique_lock guard(mutex_);
    return received_.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                              [&] { return reports_.size() >= count; });
}

}  // namespace keylume
