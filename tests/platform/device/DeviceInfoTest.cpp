/*
 * Checks how a device description is put together: measured or fixed defaults first, then the
 * members of a JSON settings file laid over them. A member with an unusable value costs one
 * warning and keeps its default, while text that can't be accepted as a whole costs one warning
 * and changes nothing. The app's memory is measured anew on each call, so comparisons copy that
 * one value across before testing for equality. The current description is static state, which the
 * test that changes it puts back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/device/DeviceInfo.h"
#include "platform/log/Log.h"
#include "support/TempFolder.h"

namespace {

using Platform::DeviceInfo;
using Platform::Log::Capture;
using Platform::Log::Level;

// The app's own memory moves between two measurements; everything else must match exactly.
DeviceInfo WithAppMemory(DeviceInfo info, int appMemoryMb) {
    info.appMemoryMb = appMemoryMb;
    return info;
}

TEST(DeviceInfoTest, DefaultsDescribeThisMachine) {
    const DeviceInfo info = DeviceInfo::Defaults();
    EXPECT_EQ(info.packageName, "com.morrowgate.kestrocasino");
    EXPECT_EQ(info.versionName, "1.0.0");
    EXPECT_EQ(info.versionCode, 1);
    EXPECT_EQ(info.manufacturer, "Generic");
    EXPECT_EQ(info.model, "Headless Linux");
    // With a start position of 0, rfind can only match at the very beginning, which makes this a
    // prefix test.
    EXPECT_EQ(info.operatingSystem.rfind("Linux ", 0), 0u) << info.operatingSystem;
    EXPECT_EQ(info.platform, "Android") << "the stand-in poses as the phone the app is built for";
    EXPECT_GT(info.totalMemoryMb, 0);
    EXPECT_GT(info.appMemoryMb, 0);
    EXPECT_LE(info.appMemoryMb, info.totalMemoryMb);
    ASSERT_EQ(info.deviceId.size(), 16u);
    EXPECT_EQ(info.deviceId.find_first_not_of("0123456789abcdef"), std::string::npos) << info.deviceId;
    EXPECT_EQ(DeviceInfo::Defaults().deviceId, info.deviceId) << "the id must be stable";
}

// One settings file and its outcome: expect turns the defaults into the description that loading
// should give, and warnings is the exact number logged.
struct FileCase {
    const char* name;
    const char* json;
    std::function<void(DeviceInfo&)> expect; // applied to the defaults
    int warnings;
};

TEST(DeviceInfoTest, FileMembersOverrideTheDefaults) {
    // The "wrong types" case names ten members and only versionName is usable, hence 9 warnings;
    // null, a negative size and a fraction count as unusable too. An unknown member, as in the
    // first case, is skipped without a warning.
    const FileCase cases[] = {
        {"every member",
         R"({"packageName":"com.example.app","versionName":"2.3.4","versionCode":1234,
             "manufacturer":"Amazon","deviceId":"0123456789abcdef","totalMemoryMb":3072,
             "appMemoryMb":256,"model":"KFTRWI","operatingSystem":"Android OS 11 / API-30",
             "platform":"Linux","unknown":[1,2]})",
         [](DeviceInfo& d) {
             // Filled by position, so these values must follow the declaration order of
             // DeviceInfo's members, which differs from the order in the JSON.
             d = {"com.example.app", "2.3.4", 1234, "Amazon", "0123456789abcdef", 3072, 256, "KFTRWI",
                  "Android OS 11 / API-30", "Linux"};
         },
         0},
        {"one member", R"({"model":"Pixel 7"})", [](DeviceInfo& d) { d.model = "Pixel 7"; }, 0},
        {"wrong types",
         R"({"versionCode":"12","model":5,"totalMemoryMb":-1,"appMemoryMb":1.5,
             "deviceId":null,"versionName":"9.9","manufacturer":["x"],"packageName":{},
             "operatingSystem":99999999999,"platform":7})",
         [](DeviceInfo& d) { d.versionName = "9.9"; }, 9},
        {"not an object", R"(["model"])", [](DeviceInfo&) {}, 1},
        {"not JSON", R"({"model": )", [](DeviceInfo&) {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::TempFolder temp;
        Capture log;
        DeviceInfo loaded = DeviceInfo::LoadFile(temp.Write("device.json", c.json));
        DeviceInfo expected = DeviceInfo::Defaults();
        c.expect(expected);
        // Only the case that sets 256 has its app memory compared exactly. The search looks for
        // that literal text, so changing the number in the JSON alone would quietly turn the exact
        // check off.
        if (std::string(c.json).find("appMemoryMb\":256") == std::string::npos)
            expected.appMemoryMb = loaded.appMemoryMb;
        EXPECT_EQ(loaded, expected);
        EXPECT_EQ(static_cast<int>(log.Messages(Level::Warning).size()), c.warnings);
    }
}

TEST(DeviceInfoTest, MissingFileGivesTheDefaultsQuietly) {
    TestSupport::TempFolder temp;
    Capture log;
    DeviceInfo loaded = DeviceInfo::LoadFile(temp.Path() / "absent.json");
    EXPECT_EQ(loaded, WithAppMemory(DeviceInfo::Defaults(), loaded.appMemoryMb));
    EXPECT_TRUE(log.Entries().empty());
}

TEST(DeviceInfoTest, AFolderInPlaceOfTheFileGivesTheDefaults) {
    TestSupport::TempFolder temp;
    std::filesystem::create_directories(temp.Path() / "device.json");
    Capture log;
    DeviceInfo loaded = DeviceInfo::LoadFile(temp.Path() / "device.json");
    EXPECT_EQ(loaded, WithAppMemory(DeviceInfo::Defaults(), loaded.appMemoryMb));
    // Unlike an absent file, which logs nothing, a path that exists but can't be read as a file
    // leaves one entry.
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST(DeviceInfoTest, CurrentIsTheDefaultsUntilSet) {
    DeviceInfo first = DeviceInfo::Current();
    EXPECT_EQ(first, WithAppMemory(DeviceInfo::Defaults(), first.appMemoryMb));

    DeviceInfo amazon = first;
    amazon.manufacturer = "Amazon";
    DeviceInfo::SetCurrent(amazon);
    EXPECT_EQ(DeviceInfo::Current(), amazon);
    // The EXPECT checks above don't end the test on failure, so this restore is still reached and
    // later tests don't see the Amazon description.
    DeviceInfo::SetCurrent(first);
}

} // namespace

namespace {

TEST(DeviceInfoTest, SettingsTextOutsideTheLimitsOfOutsideJsonGivesTheDefaults) {
    // The length of 21 keeps the zero byte and the brace after the 19 characters of a valid
    // object; without it the string would stop at the zero and be accepted. The others hold a
    // number too large for a double and arrays nested 300 deep.
    const std::string texts[] = {
        std::string("{\"model\":\"Pixel 7\"}\0{", 21),
        R"({"model":"Pixel 7","totalMemoryMb":1e999})",
        R"({"model":"Pixel 7","x":)" + std::string(300, '[') + std::string(300, ']') + "}",
    };
    for (const auto& text : texts) {
        Capture log;
        DeviceInfo read = DeviceInfo::FromJsonText(text);
        // Each text also carries a usable model, so finding the default model shows that the whole
        // text was turned down, not just the offending member.
        EXPECT_EQ(read.model, DeviceInfo::Defaults().model);
        EXPECT_EQ(log.Messages(Level::Warning).size(), 1u);
    }
}

} // namespace
