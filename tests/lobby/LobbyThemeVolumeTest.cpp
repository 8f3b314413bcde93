// The lobby music volume read from the themes reply's data text.
#include <gtest/gtest.h>

#include "lobby/LobbyManager.h"

namespace {

// withReply tells a missing reply from a reply whose data is missing; both have no data here. The
// name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct VolumeCase {
    const char* name;
    std::optional<std::string> data;
    bool withReply;
    int volume;
};

class LobbyThemeVolumeTest : public ::testing::TestWithParam<VolumeCase> {};

// ThemeVolumeOf is called on the class with a reply built here, so no lobby or simulator has to
// run.
TEST_P(LobbyThemeVolumeTest, IsTheDatasVolumeOrTheDefault) {
    const auto& c = GetParam();
    std::optional<LobbyManager::ThemesResponse> reply;
    if (c.withReply) {
        reply.emplace();
        reply->data = c.data;
    }
    EXPECT_EQ(LobbyManager::ThemeVolumeOf(reply), c.volume);
}

// 12 is the default, given when there is no usable object or the volume is no number from 0 to
// 100: 250 and -5 both give 12, not the nearest bound. An object without a volume gives 0 instead.
// Fractions are rounded, 20.6 to 21, and numbers written as text count, also when the quotes are
// escaped.
INSTANTIATE_TEST_SUITE_P(
    Replies, LobbyThemeVolumeTest,
    ::testing::Values(VolumeCase{"no_reply", std::nullopt, false, 12}, VolumeCase{"no_data", std::nullopt, true, 12},
                      VolumeCase{"number", R"({"volume": 30})", true, 30},
                      VolumeCase{"text", R"({"volume": "45"})", true, 45},
                      VolumeCase{"fraction", R"({"volume": 20.6})", true, 21},
                      VolumeCase{"zero", R"({"volume": 0})", true, 0},
                      VolumeCase{"above_100", R"({"volume": 250})", true, 12},
                      VolumeCase{"negative", R"({"volume": -5})", true, 12},
                      VolumeCase{"not_json", "volume=30", true, 12},
                      VolumeCase{"not_an_object", "[30]", true, 12},
                      VolumeCase{"no_volume", R"({"music": "x"})", true, 0},
                      VolumeCase{"escaped", R"({\"volume\": 80})", true, 80},
                      VolumeCase{"escaped_text", R"({\"volume\": \"65\"})", true, 65},
                      VolumeCase{"escape_breaks_it", R"({"volume": "8\"0"})", true, 12},
                      VolumeCase{"huge", R"({"volume": 1e300})", true, 12},
                      VolumeCase{"too_deep", std::string(300, '[') + std::string(300, ']'), true, 12}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
