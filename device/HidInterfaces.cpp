#include "device/HidInterfaces.h"

#include <cstdio>

namespace keylume {

namespace {

// The HID interface class, as the diagnostic lines name it.
constexpr const char* kHidClassGuid = "4d1e55b2-f16f-11cf-88cb001111000030";

}  // namespace

std::vector<HidInterfaceInfo> FindHidInterfaces(HidBackend& backend, const DeviceFilter& filter) {
    std::vector<HidInterfaceInfo> found;
    if (filter.productIds.empty() && filter.vid <= 0) return found;

    const std::vector<std::string> paths = backend.EnumeratePaths();
    if (paths.empty()) return found;
    std::printf("got classs: guid={%s}\n", kHidClassGuid);

    for (size_t index = 0; index < paths.size(); ++index) {
        std::printf("enum interface: guid={%s} index=%d\n", kHidClassGuid, static_cast<int>(index));
        const std::string& path = paths[index];
        if (path.empty()) {
            std::printf("获取接口信息失败\n");
            continue;
        }
        const std::optional<HidPathIds> ids = ParseHidPath(path);
        if (!ids || !FilterAccepts(filter, *ids)) continue;

        HidInterfaceInfo info;
        info.path = path;
        info.vid = ids->vid;
        info.pid = ids->pid;
        // The probe reads attributes and capabilities; an interface that
        // cannot be probed is listed all the same, with zeros. It reads them
        // from sysfs without opening the node (which a user without the udev
        // rule may not do), so there is no handle to print: 00000000 stands
        // for a probe that worked, ffffffff for one that failed.
        const std::optional<HidCaps> caps = backend.QueryCaps(path);
        std::printf("open dev: %08x\n", caps ? 0u : 0xFFFFFFFFu);
        if (caps) {
            info.versionNumber = caps->versionNumber;
            info.usagePage = caps->usagePage;
            info.usage = caps->usage;
        }
        found.push_back(std::move(info));
    }
    return found;
}

std::unique_ptr<HidMonitor> RegisterHidNotifications(HidBackend& backend,
                                                     HidEventCallback callback) {
    if (!callback) return nullptr;
    return backend.CreateMonitor(std::move(callback));
}

}  // namespace keylume
