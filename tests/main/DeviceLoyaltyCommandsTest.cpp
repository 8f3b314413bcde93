// The device and loyalty script commands: what they print and what the device ones change.
#include <gtest/gtest.h>

#include <algorithm>

#include "main/DeviceCommands.h"
#include "main/LoyaltyCommands.h"
#include "main/ScriptDriver.h"
#include "platform/device/Permissions.h"
#include "platform/engine/GameObject.h"
#include "rewards/loyalty/LoyaltyController.h"
#include "support/EngineFixture.h"

using namespace Kestro;

namespace {

// Runs scripts on the bare engine, without the application, so a test adds the objects it needs.
class DeviceLoyaltyCommandsTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        RegisterDeviceScriptCommands();
        RegisterLoyaltyScriptCommands();
        // Permissions are process-wide, so they are reset before each test and again after it.
        Platform::Device::ResetPermissionsForTests();
    }
    void TearDown() override { Platform::Device::ResetPermissionsForTests(); }

    // Finished is asked before each frame, so a script that ends early uses no more frames. One
    // that waits needs a higher frameLimit, or the last assertion fails.
    void Run(const std::string& script, int frameLimit = 60) {
        ScriptDriver driver;
        std::string error;
        ASSERT_TRUE(ScriptDriver::Parse(script, driver, error)) << error;
        for (int i = 0; i < frameLimit && !driver.Finished(); ++i) {
            Frames(1);
            driver.Advance(engine, [this](const std::string& line) { out.push_back(line); });
        }
        ASSERT_TRUE(driver.Finished());
    }
    // Compares whole lines, so an expected text must include the two leading spaces.
    bool Printed(const std::string& line) const { return std::find(out.begin(), out.end(), line) != out.end(); }

    std::vector<std::string> out;
};

TEST_F(DeviceLoyaltyCommandsTest, DevicePermissionsShowRequestsAndGrants) {
    Platform::Device::RequestPermission("android.permission.POST_NOTIFICATIONS");
    // The first listing shows the request still without a grant, the second shows only CAMERA
    // granted. Switching the prompts to grant therefore leaves the earlier request as it was, and
    // the bare grant at the end prints the usage.
    Run("device permissions\ndevice grant android.permission.CAMERA\ndevice prompts grant\ndevice permissions\n"
        "device grant\n");
    EXPECT_TRUE(Printed("  device: permissions requested: android.permission.POST_NOTIFICATIONS"));
    EXPECT_TRUE(Printed("  device: permissions granted: none"));
    EXPECT_TRUE(Printed("  device: permissions granted: android.permission.CAMERA"));
    EXPECT_TRUE(Printed("  usage: device permissions | device grant PERMISSION | device prompts grant|refuse"));
    // Asked again, because the new answer applies to requests made after the switch.
    Platform::Device::RequestPermission("android.permission.POST_NOTIFICATIONS");
    EXPECT_TRUE(Platform::Device::IsPermissionGranted("android.permission.POST_NOTIFICATIONS"))
        << "prompts answered with a grant from now on";
}

TEST_F(DeviceLoyaltyCommandsTest, LoyaltyPrintsTheControllersStateAndWaitsForTheInformation) {
    Run("loyalty\n");
    EXPECT_TRUE(Printed("  loyalty: no loyalty controller")) << "the command makes no controller of its own";

    auto* loyalty = Platform::GameObject::Create("LoyaltyController")
                        ->AddComponent<Morrowgate::KestroCasino::LoyaltyController>();
    // Gives the new controller a frame before the script looks for it.
    Frames(1);
    out.clear();
    // Nothing answers the controller here, so the await runs its full 0.1 s and reports it; the
    // frame limit is doubled to leave room for that.
    Run("loyalty\nloyalty await 0.1\n", 120);
    EXPECT_TRUE(Printed("  loyalty: no answer, information incomplete, 0 tiers"));
    EXPECT_TRUE(Printed("  loyalty: the information did not arrive within 0.1 s"));
    loyalty->Object().Destroy();
    Frames(1);
}

} // namespace
