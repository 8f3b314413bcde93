// The configuration error dialog as the popup manager shows it.
#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "app/config/CasinoConfig.h"
#include "platform/ui/Text.h"

using namespace DialogTests;
using Assets::Scripts::Config::CasinoConfig;

namespace {

std::string TextAt(Platform::GameObject& root, const std::string& path) {
    Platform::GameObject* object = root.Find(path);
    auto* text = object ? object->GetComponent<Platform::UI::Text>() : nullptr;
    return text ? text->GetText() : "<none>";
}

class ConfigErrorDialogsTest : public DialogFixture {};

TEST_F(ConfigErrorDialogsTest, AMissingGroupOpensOneGenericErrorNamingIt) {
    CasinoConfig::InvalidConfig(&ConfigurationGroups::URL_LINKS);
    ASSERT_TRUE(WaitOpen(DialogName::ERROR_GENERIC));
    auto& dialog = Active(DialogName::ERROR_GENERIC)->Object();
    EXPECT_EQ(TextAt(dialog, "Panel/Title"), "Configuration Error");
    EXPECT_EQ(TextAt(dialog, "Panel/Body"),
              "Sorry! There was an error with url_links. It may help to update Kestro Casino from your devices app store.");

    // While it is open, the next request gets nothing: the player sees the first one only.
    CasinoConfig::InvalidConfig();
    Frames(30);
    EXPECT_EQ(popups->GetActiveDialogCount(), 1);
    EXPECT_EQ(TextAt(Active(DialogName::ERROR_GENERIC)->Object(), "Panel/Body"),
              "Sorry! There was an error with url_links. It may help to update Kestro Casino from your devices app store.");
}

} // namespace
