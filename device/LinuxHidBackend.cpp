/*
 * Implements the HID backend on Linux. libudev enumerates hidraw nodes, reads their ids, version
 * and report descriptor from sysfs, and delivers hot-plug events; hidapi opens the node and
 * carries the reports. Each path handed out is an identity text from ComposeHidPath that ends in
 * the device node, one text per top-level collection. Open and QueryCaps take the node back with
 * HidPathNode, and QueryCaps picks the collection from the text. The monitor keeps a
 * HidrawNodeIdentities snapshot, filled when it is created and on each arrival, so that removals
 * report the same texts as arrivals.
 */
#include "device/LinuxHidBackend.h"

#include <fcntl.h>
#include <hidapi.h>
#include <libudev.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>

#include "device/HidPath.h"
#include "device/HidrawNodeIdentities.h"
#include "device/ReportDescriptor.h"

namespace keylume {

namespace {

// Reads the whole file; a file that cannot be opened gives an empty vector.
std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

udev_device* HidParent(udev_device* hidraw) {
    return udev_device_get_parent_with_subsystem_devtype(hidraw, "hid", nullptr);
}

// vid and pid from the HID parent's HID_ID ("0003:00004B4C:00000001").
bool ReadHidId(udev_device* hid, int& vid, int& pid) {
    const char* id = udev_device_get_property_value(hid, "HID_ID");
    if (!id) return false;
    unsigned bus = 0, vendor = 0, product = 0;
    // All three fields must parse, and the masks keep vid and pid to 16 bits.
    if (std::sscanf(id, "%x:%x:%x", &bus, &vendor, &product) != 3) return false;
    vid = static_cast<int>(vendor & 0xFFFF);
    pid = static_cast<int>(product & 0xFFFF);
    return true;
}

// The USB interface number, or the N of a HID_PHYS ending in "/inputN" for a
// device without a USB parent; -1 when neither is there.
int ReadInterfaceNumber(udev_device* hid) {
    // bInterfaceNumber is read as hex, so the sysfs text "0a" gives 10.
    if (udev_device* usbInterface =
            udev_device_get_parent_with_subsystem_devtype(hid, "usb", "usb_interface")) {
        if (const char* number = udev_device_get_sysattr_value(usbInterface, "bInterfaceNumber"))
            return static_cast<int>(std::strtol(number, nullptr, 16));
    }
    if (const char* phys = udev_device_get_property_value(hid, "HID_PHYS")) {
        const std::string text = phys;
        const size_t at = text.rfind("/input");
        // At least one character must follow "/input", and only digits may: "usb-x/input1" gives
        // 1, while "usb-x/input1b" gives nothing.
        if (at != std::string::npos && at + 6 < text.size()) {
            char* end = nullptr;
            const long number = std::strtol(text.c_str() + at + 6, &end, 10);
            if (end && *end == '\0' && number >= 0) return static_cast<int>(number);
        }
    }
    return -1;
}

uint16_t ReadVersion(udev_device* hid) {
    if (udev_device* usb =
            udev_device_get_parent_with_subsystem_devtype(hid, "usb", "usb_device")) {
        if (const char* bcd = udev_device_get_sysattr_value(usb, "bcdDevice"))
            return static_cast<uint16_t>(std::strtoul(bcd, nullptr, 16));
    }
    return 0;
}

std::vector<TopLevelCollection> ReadCollections(udev_device* hid) {
    const char* syspath = udev_device_get_syspath(hid);
    if (!syspath) return {};
    const std::vector<uint8_t> descriptor =
        ReadFileBytes(std::string(syspath) + "/report_descriptor");
    return ParseTopLevelCollections(descriptor.data(), descriptor.size());
}

void EnsureHidapi() {
    // call_once makes hid_init run a single time even when several backends are constructed
    // concurrently.
    static std::once_flag once;
    std::call_once(once, [] { hid_init(); });
}

// Each connection takes the next value from this shared atomic counter as its HandleValue.
std::atomic<uint32_t> nextHandle{0x10};

// An open hidraw node. Feature reports and writes go through separate hidapi
// handles, each with its own lock: hidapi keeps per-handle error state, and a
// write blocked in the kernel must not hold up feature reports.
class LinuxConnection : public HidConnection {
  public:
    LinuxConnection(hid_device* features, hid_device* writes)
        : features_(features), writes_(writes), handle_(nextHandle++) {}
    // The connection owns both hidapi handles and closes them when the last shared_ptr to it is
    // released.
    ~LinuxConnection() override {
        hid_close(features_);
        hid_close(writes_);
    }
    bool SetFeature(const uint8_t* data, size_t length) override {
        std::lock_guard guard(featureLock_);
        return hid_send_feature_report(features_, data, length) >= 0;
    }
    bool GetFeature(uint8_t* data, size_t length) override {
        std::lock_guard guard(featureLock_);
        return hid_get_feature_report(features_, data, length) >= 0;
    }
    int Write(const uint8_t* data, size_t length, int* error) override {
        std::lock_guard guard(writeLock_);
        // errno is cleared first so that a failure is not blamed on an older error; a failure that
        // leaves errno at 0 is reported as EIO.
        errno = 0;
        const int written = hid_write(writes_, data, length);
        if (written < 0 && error) *error = errno ? errno : EIO;
        return written;
    }
    uint32_t HandleValue() const override { return handle_; }

  private:
    std::mutex featureLock_;
    std::mutex writeLock_;
    hid_device* features_;
    hid_device* writes_;
    const uint32_t handle_;
};

}  // namespace

namespace {

bool AllHex(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c)) != 0;
    });
}

// "BBBB:VVVV:PPPP.NNNN", the name of a HID device.
bool IsHidDeviceName(std::string_view part) {
    // Example: "0003:1234:5678.0009" has 19 characters, with the separators at positions 4, 9 and
    // 14.
    return part.size() == 19 && part[4] == ':' && part[9] == ':' && part[14] == '.' &&
           AllHex(part.substr(0, 4)) && AllHex(part.substr(5, 4)) && AllHex(part.substr(10, 4)) &&
           AllHex(part.substr(15, 4));
}

// "1-1.4:1.2", a USB interface: port path, colon, configuration.interface.
std::optional<int> UsbInterfaceOf(std::string_view part) {
    const size_t colon = part.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    const std::string_view port = part.substr(0, colon);
    if (port.find('-') == std::string_view::npos ||
        !std::all_of(port.begin(), port.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.';
        }))
        return std::nullopt;
    const std::string_view rest = part.substr(colon + 1);
    const size_t dot = rest.find('.');
    // The part after the dot must hold one to three digits. In "1-1.4:1.2" the port is "1-1.4",
    // the rest is "1.2" and the interface is 2. A part whose port has no '-', such as
    // "pci0000:00", is not an interface.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 >= rest.size() ||
        rest.size() - dot > 4)
        return std::nullopt;
    const std::string_view number = rest.substr(dot + 1);
    if (!std::all_of(number.begin(), number.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    return std::stoi(std::string(number));
}

}  // namespace

std::optional<HidPathIds> HidPathIdsFromDevpath(const std::string& devpath) {
    HidPathIds ids;
    size_t start = 0;
    // Walks the '/'-separated parts in order. The last USB interface seen before the HID device
    // name is kept, and the name itself gives vid and pid. Example:
    // ".../1-1.4/1-1.4:1.2/0003:1234:5678.0009/hidraw/hidraw3" gives interface 2, vid 0x1234 and
    // pid 0x5678. The collection is not set here.
    while (start <= devpath.size()) {
        size_t end = devpath.find('/', start);
        if (end == std::string::npos) end = devpath.size();
        const std::string_view part = std::string_view(devpath).substr(start, end - start);
        if (IsHidDeviceName(part)) {
            ids.vid = static_cast<int>(std::stoul(std::string(part.substr(5, 4)), nullptr, 16));
            ids.pid = static_cast<int>(std::stoul(std::string(part.substr(10, 4)), nullptr, 16));
            return ids;
        }
        if (std::optional<int> number = UsbInterfaceOf(part)) ids.interfaceNumber = *number;
        start = end + 1;
    }
    return std::nullopt;
}

std::vector<std::string> HidrawIdentityTexts(udev_device* hidraw) {
    const char* node = udev_device_get_devnode(hidraw);
    // The HID parent carries the ids; without it, or without a device node, an empty list is
    // returned.
    udev_device* hid = hidraw ? HidParent(hidraw) : nullptr;
    if (!node || !hid) return {};
    HidPathIds ids;
    if (!ReadHidId(hid, ids.vid, ids.pid)) return {};
    ids.interfaceNumber = ReadInterfaceNumber(hid);
    const size_t collections = ReadCollections(hid).size();
    std::vector<std::string> texts;
    // As on other systems, a node with a single collection carries no
    // collection part; with several, each is listed with its 1-based number.
    if (collections <= 1) {
        texts.push_back(ComposeHidPath(ids, node));
        return texts;
    }
    // Example: three collections give three texts, ending in col01, col02 and col03, all with the
    // same vid, pid, interface and node. Zero collections take the single-text branch above.
    for (size_t i = 0; i < collections; ++i) {
        ids.collection = static_cast<int>(i + 1);
        texts.push_back(ComposeHidPath(ids, node));
    }
    return texts;
}

class LinuxHidBackend::Monitor : public HidMonitor {
  public:
    // udev_ref gives the monitor its own reference to the context, independent of the backend's
    // reference, and the destructor releases it.
    Monitor(udev* context, udev_monitor* monitor, HidEventCallback callback,
            HidrawNodeIdentities known)
        : udev_(udev_ref(context)),
          monitor_(monitor),
          callback_(std::move(callback)),
          known_(std::move(known)) {}
    ~Monitor() override {
        udev_monitor_unref(monitor_);
        udev_unref(udev_);
    }
    int Fd() const override { return udev_monitor_get_fd(monitor_); }
    void Dispatch() override {
        // Drains every queued event; on the non-blocking socket the receive returns null once none
        // is left, so Dispatch does not wait.
        while (udev_device* device = udev_monitor_receive_device(monitor_)) {
            Handle(device);
            // Handle must not keep the device pointer, because it is released here.
            udev_device_unref(device);
        }
    }

  private:
    void Handle(udev_device* device) {
        const char* action = udev_device_get_action(device);
        const char* node = udev_device_get_devnode(device);
        if (!action || !node) return;
        const std::string action_text = action;
        if (action_text == "add") {
            std::vector<std::string> texts = HidrawIdentityTexts(device);
            // Add takes its argument by value, so texts is copied and stays usable for the
            // callbacks. A node that sysfs could not describe is forgotten and announces nothing.
            known_.Add(node, texts);
            for (const std::string& text : texts) callback_({HidDeviceEventKind::Arrival, text});
        } else if (action_text == "remove") {
            // The node is gone from sysfs: use what was known of it.
            const char* devpath = udev_device_get_devpath(device);
            // An empty devpath makes the fallback find no ids, so a node that was never known
            // reports nothing.
            for (const std::string& text : known_.Remove(node, devpath ? devpath : ""))
                callback_({HidDeviceEventKind::Removal, text});
        }
    }

    udev* udev_;
    udev_monitor* monitor_;
    HidEventCallback callback_;
    HidrawNodeIdentities known_;
};

// udev_new may fail. Each method that uses udev_ checks it first, and the destructor only unrefs a
// context it actually got.
LinuxHidBackend::LinuxHidBackend(std::string monitorSource)
    : udev_(udev_new()), monitorSource_(std::move(monitorSource)) {
    EnsureHidapi();
}

LinuxHidBackend::~LinuxHidBackend() {
    if (udev_) udev_unref(udev_);
}

namespace {

// Calls `visit` with every hidraw device, in udev's enumeration order.
template <typename Visit>
void ForEachHidraw(udev* context, Visit visit) {
    if (!context) return;
    udev_enumerate* enumerate = udev_enumerate_new(context);
    if (!enumerate) return;
    udev_enumerate_add_match_subsystem(enumerate, "hidraw");
    udev_enumerate_scan_devices(enumerate);
    udev_list_entry* entry;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate)) {
        udev_device* device =
            udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
        if (!device) continue;
        visit(device);
        udev_device_unref(device);
    }
    udev_enumerate_unref(enumerate);
}

}  // namespace

std::vector<std::string> LinuxHidBackend::EnumeratePaths() {
    std::vector<std::string> paths;
    ForEachHidraw(udev_, [&](udev_device* device) {
        std::vector<std::string> texts = HidrawIdentityTexts(device);
        // The empty text keeps the node's place in the list; FindHidInterfaces reports it and
        // skips it.
        if (texts.empty()) texts.emplace_back();  // a node sysfs could not describe
        for (std::string& text : texts) paths.push_back(std::move(text));
    });
    return paths;
}

HidOpenResult LinuxHidBackend::Open(const std::string& path, uint32_t /*access*/) {
    HidOpenResult result;
    const std::string node(HidPathNode(path));
    // A plain open first, to tell a missing node from one this user may not open.
    const int fd = ::open(node.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        result.error = errno;
        if (errno == EACCES || errno == EPERM)
            result.status = HidOpenStatus::AccessDenied;
        else if (errno == ENOENT || errno == ENODEV || errno == ENXIO)
            result.status = HidOpenStatus::NotFound;
        else
            result.status = HidOpenStatus::Failed;
        return result;
    }
    ::close(fd);
    hid_device* features = hid_open_path(node.c_str());
    // Two handles are opened on the same node, one for feature reports and one for writes. The
    // second is only tried when the first opened, and a first handle left alone is closed again.
    hid_device* writes = features ? hid_open_path(node.c_str()) : nullptr;
    if (!writes) {
        if (features) hid_close(features);
        result.status = HidOpenStatus::Failed;
        result.error = errno ? errno : EIO;
        return result;
    }
    result.connection = std::make_shared<LinuxConnection>(features, writes);
    result.status = HidOpenStatus::Ok;
    return result;
}

std::optional<HidCaps> LinuxHidBackend::QueryCaps(const std::string& path) {
    if (!udev_) return std::nullopt;
    const std::string node(HidPathNode(path));
    const size_t slash = node.rfind('/');
    const std::string sysname = slash == std::string::npos ? node : node.substr(slash + 1);
    udev_device* hidraw = udev_device_new_from_subsystem_sysname(udev_, "hidraw", sysname.c_str());
    if (!hidraw) return std::nullopt;
    std::optional<HidCaps> caps;
    if (udev_device* hid = HidParent(hidraw)) {
        const std::vector<TopLevelCollection> collections = ReadCollections(hid);
        const std::optional<HidPathIds> ids = ParseHidPath(path);
        // The collection comes from the path's col part; a path without one, or with col00, uses
        // the first. Example: col02 on a node with one collection exceeds the count and gives no
        // caps, as does any node whose descriptor yields no collection.
        const int number = ids && ids->collection > 0 ? ids->collection : 1;
        if (number <= static_cast<int>(collections.size())) {
            const TopLevelCollection& collection = collections[number - 1];
            caps = HidCaps{};
            caps->versionNumber = ReadVersion(hid);
            caps->usagePage = collection.usagePage;
            caps->usage = collection.usage;
            caps->inputReportByteLength = collection.inputReportByteLength;
            caps->outputReportByteLength = collection.outputReportByteLength;
            caps->featureReportByteLength = collection.featureReportByteLength;
        }
    }
    udev_device_unref(hidraw);
    return caps;
}

std::unique_ptr<HidMonitor> LinuxHidBackend::CreateMonitor(HidEventCallback callback) {
    if (!udev_ || !callback) return nullptr;
    // The source name is passed to libudev unchanged and selects which netlink event stream the
    // monitor hears.
    udev_monitor* monitor = udev_monitor_new_from_netlink(udev_, monitorSource_.c_str());
    if (!monitor) return nullptr;
    if (udev_monitor_filter_add_match_subsystem_devtype(monitor, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor) < 0) {
        udev_monitor_unref(monitor);
        return nullptr;
    }
    // libudev sockets are non-blocking already; make sure of it for Dispatch.
    const int fd = udev_monitor_get_fd(monitor);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    // What is present now, so that its removal can be told with its full identity.
    HidrawNodeIdentities known;
    // The snapshot is taken after receiving is enabled, so a node added in the meantime may be
    // both in it and announced. Add simply replaces that node's texts.
    ForEachHidraw(udev_, [&](udev_device* device) {
        if (const char* node = udev_device_get_devnode(device))
            known.Add(node, HidrawIdentityTexts(device));
    });
    // The monitor takes ownership of the udev monitor and holds its own reference to the context.
    return std::make_unique<Monitor>(udev_, monitor, std::move(callback), std::move(known));
}

}  // namespace keylume
