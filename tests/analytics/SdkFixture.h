/*
 * Puts process-wide state into a known condition before a test and restores it afterwards. The
 * device, the app data path and the SDK recorders are static, so a derived fixture that overrides
 * SetUp or TearDown has to call the one here.
 */
#pragma once
// A manual-clock engine, a fresh app data folder for the SDK outboxes, a log capture and clean
// SDK stand-ins, for the analytics tests.
#include <string>
#include <vector>

#include "platform/device/DeviceInfo.h"
#include "platform/log/Log.h"
#include "platform/sdk/Adjust.h"
#include "platform/sdk/LeanplumSdk.h"
#include "platform/sdk/NativeClassBridge.h"
#include "platform/storage/AppData.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace AnalyticsTests {

class SdkFixture : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        Platform::AppData::SetPath(folder.Path());
        savedDevice_ = Platform::DeviceInfo::Current();
        ResetSdks();
    }
    void TearDown() override {
        ResetSdks();
        Platform::DeviceInfo::SetCurrent(savedDevice_);
        Platform::AppData::SetPath({});
    }

    // Also usable in the middle of a test, to start another round with empty recorders.
    static void ResetSdks() {
        Platform::Sdk::LeanplumSdk::Reset();
        Platform::Sdk::AdjustSdk::Reset();
        Platform::Sdk::NativeClassBridge::Reset();
    }

    // Changes one field of the current device and stores it back. TearDown restores the saved
    // device.
    void SetPlatform(const std::string& platform) {
        auto device = Platform::DeviceInfo::Current();
        device.platform = platform;
        Platform::DeviceInfo::SetCurrent(device);
    }

    // The outbox file's lines.
    std::vector<std::string> OutboxLines(const std::string& fileName) const {
        // A line counts once its newline is written: "a\nb" yields only "a".
        std::vector<std::string> lines;
        std::string text = TestSupport::ReadBytes(folder.Path() / fileName), line;
        for (char c : text) {
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        return lines;
    }

    TestSupport::TempFolder folder;
    Platform::Log::Capture log;

private:
    Platform::DeviceInfo savedDevice_;
};

} // namespace AnalyticsTests
