// The script driver's chrome command, against the chrome as the lobby scene builds it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lobby/chrome/ChromeFixture.h"
#include "lobby/chrome/NavButtonWidget.h"
#include "lobby/chrome/NewsTicker.h"
#include "main/ChromeCommands.h"
#include "main/ScriptDriver.h"

namespace {

// Collects what the script prints; the events and the chrome parts come from the base fixture.
class ChromeCommands : public ChromeTests::ChromeFixture {
protected:
    std::vector<std::string> out;

    void RunScript(const std::string& text) {
        Kestro::RegisterChromeScriptCommands();
        Kestro::ScriptDriver script;
        std::string error;
        ASSERT_TRUE(Kestro::ScriptDriver::Parse(text, script, error)) << error;
        auto sink = [this](const std::string& line) { out.push_back(line); };
        // Holds the last answer of Advance, so the check after the loop fails only when 600 frames
        // were not enough.
        bool running = true;
        for (int frame = 0; frame < 600 && running; ++frame) {
            running = script.Advance(engine, sink);
            Frames(1);
        }
        EXPECT_FALSE(running) << "the script did not end";
    }
    // Matches anywhere in a line, so the expected texts can leave out the indent and the rest of
    // the line.
    bool Printed(const std::string& fragment) const {
        for (const auto& line : out)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }
};

TEST_F(ChromeCommands, PostsTheScreensEventsAndShowsTheCornerButtonFollowing) {
    // The two posts stack home and then back on the logo, giving logo>home>back. The tap posts
    // NAVIGATION_BACK and takes the top state off, and after the half second the second state line
    // shows logo>home.
    RunScript("chrome watch\nchrome post SUBMENU_OPENED\nchrome post WEBVIEW_OPENED\nchrome state\n"
              "tap LobbyChrome/TopBar/NavButton\nwait 0.5s\nchrome state\nchrome post BLOCK_INTERACTION on\n"
              "chrome watch off\n");
    EXPECT_TRUE(Printed("chrome: corner back (logo>home>back) anim idle-back"));
    EXPECT_TRUE(Printed("event NAVIGATION_BACK"));
    EXPECT_TRUE(Printed("chrome: corner home (logo>home) anim idle-home"));
    EXPECT_TRUE(Printed("event BLOCK_INTERACTION true script"));
}

TEST_F(ChromeCommands, ShowsTheHeadlinesInRowOrder) {
    NewsTicker::NewsResponse a, b;
    a.Headline = "First";
    b.Headline = "Second";
    // Calls the success handler directly, so the headlines arrive without a request.
    parts.newsTicker->OnNewsSuccess({a, b});
    RunScript("chrome state\n");
    EXPECT_TRUE(Printed("chrome: news [First] [Second] x "));
}

struct BadCase {
    const char* script;
    const char* printed;
};

class ChromeCommandErrors : public ChromeCommands, public ::testing::WithParamInterface<BadCase> {};

// A stack of one state means that the refused command did not move the corner button either.
TEST_P(ChromeCommandErrors, SaysWhatIsWrongAndPostsNothing) {
    RunScript(GetParam().script);
    EXPECT_TRUE(Printed(GetParam().printed)) << GetParam().script;
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(parts.navButton->stateStack.size(), 1u);
}

// The cases cover an event the command does not post, an argument on an event that takes none, a
// missing or unknown on|off, and a wrong subcommand. All of them parse, since RunScript asserts
// that; the message comes when the command runs.
INSTANTIATE_TEST_SUITE_P(Cases, ChromeCommandErrors, ::testing::Values(
    BadCase{"chrome post NAVIGATION_HOME\n", "cannot post NAVIGATION_HOME"},
    BadCase{"chrome post SUBMENU_OPENED on\n", "cannot post SUBMENU_OPENED on"},
    BadCase{"chrome post BLOCK_INTERACTION\n", "BLOCK_INTERACTION takes on|off"},
    BadCase{"chrome post SET_SALE_STATUS maybe\n", "SET_SALE_STATUS takes on|off"},
    BadCase{"chrome\n", "usage: chrome"},
    BadCase{"chrome state now\n", "usage: chrome"}));

} // namespace
