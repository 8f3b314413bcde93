// The holiday lights cycle every half second, pause over a game page and hide without art.
#include <gtest/gtest.h>

#include "LobbyFixture.h"
#include "platform/ui/Image.h"
#include "ui/dialogs/WebGameHost.h"

using namespace LobbyTests;
using Morrowgate::KestroCasino::WebGameHost;

namespace {

// A host that answers from one flag whether a game page is open. The lights routine holds its next
// step on that answer, so a test pauses and resumes the cycle by flipping the flag.
class GamePage : public WebGameHost {
public:
    bool open = false;
    bool IsReturnToLobbyPossible() const override { return open; }
    void HideGamePage(float) override {}
    void ShowGamePage(float) override {}
};

class LobbyHolidayLightsTest : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        if (HasFatalFailure()) return;
        StartLobby();
        Frames(2);
        lobby->webviewHelper = &page;
        lights = Platform::GameObject::Create("Lights");
    }
    void TearDown() override {
        // The controller lets go of this fixture's page before the base tear-down destroys the
        // controller.
        if (lobby) lobby->webviewHelper = nullptr;
        LobbyFixture::TearDown();
    }
    // Only the first image starts enabled, so three lights read "100". Without sprites the images
    // exist but have no art, which is the case that must hide the parent object.
    void AddLights(int count, bool withSprites) {
        for (int i = 0; i < count; ++i) {
            auto* image = Platform::GameObject::Create("Light" + std::to_string(i), lights)->AddComponent<Platform::UI::Image>();
            if (withSprites) image->SetSprite(Platform::UI::Sprite::Create("light", 10, 10));
            image->SetEnabled(i == 0);
            lobby->holidayLights.lightsList.push_back(image);
        }
        lobby->holidayLights.lightsObject = lights;
    }
    // Which light is on, as "010".
    std::string Lit() const {
        std::string lit;
        for (auto* image : lobby->holidayLights.lightsList) lit += image->Enabled() ? '1' : '0';
        return lit;
    }
    GamePage page;
    Platform::GameObject* lights = nullptr;
};

TEST_F(LobbyHolidayLightsTest, ThreeLightsCycleAndPauseOverAGame) {
    AddLights(3, true);
    lobby->StartRoutine(lobby->PlayHolidayLights());
    std::vector<std::string> seen{Lit()};
    for (int i = 0; i < 4; ++i) {
        // Ten frames of 0.05 s make 0.5 s, one step of the cycle; the third step wraps back to
        // "100".
        Frames(10, 0.05);
        seen.push_back(Lit());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"100", "010", "001", "100", "010"}));
    page.open = true;
    Frames(10, 0.05); // the step under way ends; the next waits for the page
    const auto paused = Lit();
    // Two seconds would be four steps, and four steps over three lights end one light further on,
    // so a cycle that kept running could not pass as paused.
    Frames(40, 0.05);
    EXPECT_EQ(Lit(), paused) << "no change while a game page is open";
    page.open = false;
    Frames(12, 0.05);
    EXPECT_NE(Lit(), paused);
    EXPECT_TRUE(lights->ActiveSelf());
}

TEST_F(LobbyHolidayLightsTest, WithoutArtTheLightsHide) {
    AddLights(2, false);
    // No frame runs before the check, so the hiding must happen while StartRoutine itself runs the
    // first part of the routine.
    auto handle = lobby->StartRoutine(lobby->PlayHolidayLights());
    EXPECT_FALSE(lights->ActiveSelf());
    EXPECT_TRUE(handle.IsRunning()) << "the routine still runs";
    lobby->StopRoutine(handle);
    lobby->holidayLights.lightsList.clear();
    // Shown again so that the second hiding can only come from the empty list.
    lights->SetActive(true);
    handle = lobby->StartRoutine(lobby->PlayHolidayLights());
    Frames(1);
    EXPECT_FALSE(lights->ActiveSelf());
    EXPECT_FALSE(handle.IsRunning()) << "an empty list ends it";
}

} // namespace
