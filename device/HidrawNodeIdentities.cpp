/*
 * Keeps, for each device node, the identity texts it had while present, and hands them back once
 * when it is removed. When no texts were kept, it falls back to a text rebuilt from the udev
 * device path.
 */
#include "device/HidrawNodeIdentities.h"

#include <optional>

#include "device/HidPath.h"
#include "device/LinuxHidBackend.h"

namespace keylume {

void HidrawNodeIdentities::Add(const std::string& node, std::vector<std::string> texts) {
    // Empty texts also drop an entry left from before, so a later removal does not report a stale
    // identity.
    if (texts.empty())
        known_.erase(node);
    else
        known_[node] = std::move(texts);
}

std::vector<std::string> HidrawNodeIdentities::Remove(const std::string& node,
                                                      const std::string& devpath) {
    std::vector<std::string> texts;
    if (auto it = known_.find(node); it != known_.end()) {
        texts = std::move(it->second);
        known_.erase(it);
        return texts;
    }
    if (std::optional<HidPathIds> ids = HidPathIdsFromDevpath(devpath))
        texts.push_back(ComposeHidPath(*ids, node));
    return texts;
}

}  // namespace keylume
