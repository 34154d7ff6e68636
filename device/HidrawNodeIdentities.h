#pragma once

#include <map>
#include <string>
#include <vector>

namespace keylume {

// The identity texts of the hidraw nodes present, kept by the hot-plug monitor:
// when a node is removed, sysfs no longer describes it.
class HidrawNodeIdentities {
  public:
    // Remembers the texts of a node that arrived or was present at the start.
    // Empty texts (sysfs not ready yet, for example) remember nothing.
    void Add(const std::string& node, std::vector<std::string> texts);

    // What the removal of `node` reports: the remembered texts, or else one text
    // built from the device path alone (vid, pid and interface, no collection);
    // empty when that path names no HID device either.
    std::vector<std::string> Remove(const std::string& node, const std::string& devpath);

  private:
    std::map<std::string, std::vector<std::string>> known_;  // node -> identity texts
};

}  // namespace keylume
