/*
 * Test doubles for the HID layer: a backend that returns the paths, capabilities and open outcomes
 * a test sets, and a connection that records each report it is handed and answers with a preset
 * reply or error. Each successful Open makes a fresh FakeConnection and keeps it in `connection`,
 * so a test reaches the connection the device uses through the backend. Write can be held until
 * Release, which lets tests stall a write past a time-out; the connection's mutex guards its
 * fields, since a write may run on another thread.
 */
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "device/HidBackend.h"

namespace keylume::testing {

// A connection whose answers a test sets, recording what it was asked.
class FakeConnection : public HidConnection {
  public:
    bool SetFeature(const uint8_t* data, size_t length) override {
        std::lock_guard guard(mutex);
        sets.emplace_back(data, data + length);
        return featureOk;
    }
    bool GetFeature(uint8_t* data, size_t length) override {
        std::lock_guard guard(mutex);
        gets.emplace_back(data, data + length);
        // Copies only as many bytes as both the buffer and the reply hold; the rest of the buffer
        // is left as sent.
        for (size_t i = 0; i < length && i < reply.size(); ++i) data[i] = reply[i];
        return featureOk;
    }
    int Write(const uint8_t* data, size_t length, int* error) override {
        std::unique_lock guard(mutex);
        writes.emplace_back(data, data + length);
        // Tests set blockWrites directly and clear it through Release; the wait holds the write
        // inside the call until then.
        released.wait(guard, [&] { return !blockWrites; });
        if (writeError != 0) {
            *error = writeError;
            return -1;
        }
        return static_cast<int>(length);
    }
    // A fixed handle, which the diagnostic lines print as 00001234.
    uint32_t HandleValue() const override { return 0x1234; }

    void Release() {
        std::lock_guard guard(mutex);
        blockWrites = false;
        released.notify_all();
    }

    std::mutex mutex;
    std::condition_variable released;
    bool featureOk = true;
    bool blockWrites = false;
    int writeError = 0;
    std::vector<uint8_t> reply;
    std::vector<std::vector<uint8_t>> sets, gets, writes;
};

// Interfaces with set paths, capabilities and open outcomes.
class FakeHidBackend : public HidBackend {
  public:
    std::vector<std::string> EnumeratePaths() override {
        ++enumerations;
        return paths;
    }
    HidOpenResult Open(const std::string& path, uint32_t access) override {
        opened.push_back(path);
        lastAccess = access;
        HidOpenResult result;
        auto it = openStatus.find(path);
        // A path with no set outcome opens successfully, even one not in `paths`.
        result.status = it == openStatus.end() ? HidOpenStatus::Ok : it->second;
        if (result.status == HidOpenStatus::Ok) {
            connection = std::make_shared<FakeConnection>();
            result.connection = connection;
        }
        return result;
    }
    std::optional<HidCaps> QueryCaps(const std::string& path) override {
        auto it = caps.find(path);
        if (it == caps.end()) return std::nullopt;
        return it->second;
    }
    std::unique_ptr<HidMonitor> CreateMonitor(HidEventCallback) override { return nullptr; }

    std::vector<std::string> paths;
    std::map<std::string, HidCaps> caps;
    std::map<std::string, HidOpenStatus> openStatus;
    int enumerations = 0;
    std::vector<std::string> opened;
    uint32_t lastAccess = 0;
    std::shared_ptr<FakeConnection> connection;  // the latest one opened
};

}  // namespace keylume::testing
