/*
 * Converts between the identity text of a HID interface,
 * "hid#vid_VVVV&pid_PPPP[&rev_RRRR][&mi_II][&colCC]#node", and its numeric ids, and decides
 * whether those ids pass a DeviceFilter. ParseHidPath reads the ids with one shared regex, and
 * FilterAccepts compares them with a filter such as the one MakeDeviceFilter builds from the
 * settings. ComposeHidPath writes the text back in lowercase, with the node after the last '#',
 * where HidPathNode finds it again. An optional part that is absent parses as -1, and a negative
 * id is left out when composing.
 */
#include "device/HidPath.h"

#include <algorithm>
#include <cstdio>
#include <regex>

#include "settings/AppConfig.h"

namespace keylume {

namespace {

// Groups 1 and 2: vid and pid, 4: rev (unused), 6: interface, 8: collection.
const std::regex& HidPathPattern() {
    // Built once, on first use. regex_search does not anchor the pattern, so any prefix before
    // "hid#" is allowed, and the case of letters does not matter.
    static const std::regex pattern(
        R"(hid#vid_([\da-zA-Z]{4})&pid_([\da-zA-Z]{4})(&rev_([\da-zA-Z]{4}))?)"
        R"((&mi_([\da-zA-Z]{2}))?(&col([\da-zA-Z]{2}))?)",
        std::regex::ECMAScript | std::regex::icase | std::regex::optimize);
    return pattern;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The group's text as hex up to the first non-hex character; -1 when the
// group did not take part in the match.
template <typename SubMatch>
int GroupValue(const SubMatch& group) {
    if (!group.matched) return -1;
    int value = 0;
    // The groups may hold letters past 'f', and the first such letter ends the value: "12g4" gives
    // 0x12, which is 18.
    for (auto it = group.first; it != group.second; ++it) {
        const int digit = HexDigit(*it);
        if (digit < 0) break;
        value = value * 16 + digit;
    }
    return value;
}

}  // namespace

DeviceFilter MakeDeviceFilter(const AppConfig& config) {
    DeviceFilter filter;
    filter.vid = config.vid;
    if (config.pid != 0) filter.productIds.push_back(config.pid);
    filter.interfaceNumber = config.usbInterface;
    filter.collection = config.subdevice;
    return filter;
}

std::optional<HidPathIds> ParseHidPath(std::string_view path) {
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_search(path.begin(), path.end(), match, HidPathPattern())) return std::nullopt;
    HidPathIds ids;
    ids.vid = GroupValue(match[1]);
    ids.pid = GroupValue(match[2]);
    ids.interfaceNumber = GroupValue(match[6]);
    ids.collection = GroupValue(match[8]);
    return ids;
}

// A filter value of -1 accepts any value, a non-negative value accepts only itself, and any other
// negative value accepts nothing.
bool FilterFieldAccepts(int filterValue, int pathValue) {
    if (filterValue == -1) return true;
    if (filterValue >= 0) return filterValue == pathValue;
    return false;
}

bool FilterAccepts(const DeviceFilter& filter, const HidPathIds& ids) {
    if (!filter.productIds.empty() && std::find(filter.productIds.begin(), filter.productIds.end(),
                                                ids.pid) == filter.productIds.end())
        return false;
    // A vid of zero or below sets no vendor limit, just as an empty product list sets no product
    // limit.
    if (filter.vid > 0 && filter.vid != ids.vid) return false;
    return FilterFieldAccepts(filter.interfaceNumber, ids.interfaceNumber) &&
           FilterFieldAccepts(filter.collection, ids.collection);
}

// Example: vid 0x1234, pid 0x5678, interface 2, collection 1 and node "/dev/hidraw3" give
// "hid#vid_1234&pid_5678&mi_02&col01#/dev/hidraw3". The masks keep each field at its fixed width.
std::string ComposeHidPath(const HidPathIds& ids, std::string_view node) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "hid#vid_%04x&pid_%04x", ids.vid & 0xFFFF,
                  ids.pid & 0xFFFF);
    std::string text = buffer;
    if (ids.interfaceNumber >= 0) {
        std::snprintf(buffer, sizeof buffer, "&mi_%02x", ids.interfaceNumber & 0xFF);
        text += buffer;
    }
    if (ids.collection >= 0) {
        std::snprintf(buffer, sizeof buffer, "&col%02x", ids.collection & 0xFF);
        text += buffer;
    }
    text += '#';
    text += node;
    return text;
}

std::string_view HidPathNode(std::string_view path) {
    const size_t hash = path.rfind('#');
    return hash == std::string_view::npos ? path : path.substr(hash + 1);
}

}  // namespace keylume
