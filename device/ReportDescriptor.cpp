#include "device/ReportDescriptor.h"

#include <algorithm>
#include <map>
#include <utility>

namespace keylume {

namespace {

enum ItemType { kMain = 0, kGlobal = 1, kLocal = 2 };

// Main item tags.
constexpr int kInput = 0x8, kOutput = 0x9, kFeature = 0xB, kCollection = 0xA, kEndCollection = 0xC;
// Global item tags.
constexpr int kUsagePage = 0x0, kReportSize = 0x7, kReportId = 0x8, kReportCount = 0x9, kPush = 0xA,
              kPop = 0xB;
// Local item tags.
constexpr int kUsage = 0x0, kUsageMinimum = 0x1;

struct GlobalState {
    uint32_t usagePage = 0;
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    uint32_t reportId = 0;
};

// Bits per (kind, report id) of the collection being read.
using ReportBits = std::map<std::pair<int, uint32_t>, uint64_t>;

uint16_t LongestReport(const ReportBits& bits, int kind) {
    uint64_t longest = 0;
    bool any = false;
    for (const auto& [key, count] : bits) {
        if (key.first != kind) continue;
        any = true;
        longest = std::max(longest, (count + 7) / 8);
    }
    // The report id byte counts as well, as in the HID capability record.
    return any ? static_cast<uint16_t>(std::min<uint64_t>(longest + 1, 0xFFFF)) : 0;
}

}  // namespace

std::vector<TopLevelCollection> ParseTopLevelCollections(const uint8_t* descriptor, size_t length) {
    std::vector<TopLevelCollection> result;
    if (!descriptor) return result;

    GlobalState global;
    std::vector<GlobalState> stack;
    bool haveUsage = false;
    uint32_t usage = 0;
    int depth = 0;
    TopLevelCollection current;
    ReportBits bits;

    size_t pos = 0;
    while (pos < length) {
        const uint8_t prefix = descriptor[pos];
        if (prefix == 0xFE) {  // long item: size, tag, data
            if (pos + 2 >= length) break;
            pos += 3 + descriptor[pos + 1];
            continue;
        }
        const size_t size = (prefix & 3) == 3 ? 4 : (prefix & 3);
        if (pos + 1 + size > length) break;
        uint32_t value = 0;
        for (size_t i = 0; i < size; ++i) value |= uint32_t(descriptor[pos + 1 + i]) << (8 * i);
        const int type = (prefix >> 2) & 3;
        const int tag = prefix >> 4;
        pos += 1 + size;

        if (type == kGlobal) {
            switch (tag) {
                case kUsagePage:
                    global.usagePage = value;
                    break;
                case kReportSize:
                    global.reportSize = value;
                    break;
                case kReportCount:
                    global.reportCount = value;
                    break;
                case kReportId:
                    global.reportId = value;
                    break;
                case kPush:
                    stack.push_back(global);
                    break;
                case kPop:
                    if (!stack.empty()) {
                        global = stack.back();
                        stack.pop_back();
                    }
                    break;
                default:
                    break;
            }
        } else if (type == kLocal) {
            if ((tag == kUsage || tag == kUsageMinimum) && !haveUsage) {
                haveUsage = true;
                // A four-byte usage carries its own usage page in the upper half.
                usage = size == 4 ? value : (global.usagePage << 16) | (value & 0xFFFF);
            }
        } else if (type == kMain) {
            if (tag == kCollection) {
                if (depth == 0) {
                    current = TopLevelCollection{};
                    current.usagePage =
                        static_cast<uint16_t>(haveUsage ? usage >> 16 : global.usagePage);
                    current.usage = static_cast<uint16_t>(haveUsage ? usage & 0xFFFF : 0);
                    bits.clear();
                }
                ++depth;
            } else if (tag == kEndCollection) {
                if (depth > 0 && --depth == 0) {
                    current.inputReportByteLength = LongestReport(bits, kInput);
                    current.outputReportByteLength = LongestReport(bits, kOutput);
                    current.featureReportByteLength = LongestReport(bits, kFeature);
                    result.push_back(current);
                }
            } else if ((tag == kInput || tag == kOutput || tag == kFeature) && depth > 0) {
                bits[{tag, global.reportId}] += uint64_t(global.reportSize) * global.reportCount;
            }
            // Local items last until the next main item.
            haveUsage = false;
            usage = 0;
        }
    }
    return result;
}

}  // namespace keylume
