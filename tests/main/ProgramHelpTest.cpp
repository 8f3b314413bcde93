#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "main/ProgramOptions.h"
#include "main/ScriptDriver.h"
#include "main/Wiring.h"

using namespace Kestro;

namespace {

// The program's help lists the script commands from the table they register with.
class ProgramHelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterScriptCommands();
        usage = UsageText();
    }

    // The help's line for one form of a word, without its description.
    static std::string LineOf(const std::string& word, const ScriptDriver::Form& form) {
        return "    " + word + (form.arguments.empty() ? "" : " " + form.arguments);
    }

    std::string usage;
};

TEST_F(ProgramHelpTest, EveryCommandTheScriptKnowsIsListedWithItsArguments) {
    const auto words = ScriptDriver::Words();
    // The areas the program's commands come from, and the built-in words.
    for (const char* expected : {"wait", "tap", "dump", "quit", "lobby", "popup", "app", "catalogue", "social",
                                 "title", "sdk", "ads", "connection", "socket", "request", "config", "focus",
                                 "deeplink", "native", "process"})
        EXPECT_NE(std::find(words.begin(), words.end(), expected), words.end()) << expected;

    for (const auto& word : words) {
        const auto forms = ScriptDriver::FormsOf(word);
        EXPECT_FALSE(forms.empty()) << word << " is registered without help";
        for (const auto& form : forms) {
            EXPECT_FALSE(form.does.empty()) << word << " " << form.arguments;
            EXPECT_NE(usage.find(LineOf(word, form)), std::string::npos) << word << " " << form.arguments;
        }
        // What the help lists is what a script may use (a built-in word may still refuse its
        // arguments).
        ScriptDriver driver;
        std::string error;
        ScriptDriver::Parse(word + " x", driver, error);
        EXPECT_EQ(error.find("unknown command"), std::string::npos) << error;
    }
    EXPECT_EQ(usage.find("Undocumented"), std::string::npos) << usage;
    ScriptDriver driver;
    std::string error;
    EXPECT_FALSE(ScriptDriver::Parse("no-such-command", driver, error));
}

TEST_F(ProgramHelpTest, ListsEachFormOnItsOwnLineGroupedByArea) {
    EXPECT_NE(usage.find("  --script FILE"), std::string::npos);
    for (const char* group : {"  Script:\n", "  Server:\n", "  Application and dialogs:\n", "  Platform:\n",
                              "  SDK stand-ins:\n", "  Lobby:\n"})
        EXPECT_NE(usage.find(group), std::string::npos) << group;
    EXPECT_NE(usage.find("    popup await DIALOG_NAME [SECONDS]"), std::string::npos);
    EXPECT_NE(usage.find("    ads sdk interstitial load fail CODE [DESCRIPTION...]"), std::string::npos);
    // A word's forms sit together under its area.
    const size_t area = usage.find("  Lobby:\n");
    const size_t first = usage.find("    lobby await");
    const size_t second = usage.find("    lobby watch");
    EXPECT_LT(area, first);
    EXPECT_LT(first, second);
}

TEST_F(ProgramHelpTest, WordWithoutHelpIsListedAsUndocumented) {
    ScriptDriver::RegisterExtension("zz-undocumented", [](const std::string&, const ScriptDriver::Output&) {
        return ScriptDriver::Step{};
    });
    const std::string help = ScriptDriver::CommandsHelp();
    EXPECT_NE(help.find("  Undocumented:\n    zz-undocumented ..."), std::string::npos) << help;
    EXPECT_TRUE(ScriptDriver::FormsOf("zz-undocumented").empty());
    // Registered again with help, it moves to its area and keeps its place.
    ScriptDriver::RegisterExtension("zz-undocumented", {"Lobby", {{"now", "a test word"}}},
                                    [](const std::string&, const ScriptDriver::Output&) { return ScriptDriver::Step{}; });
    EXPECT_EQ(ScriptDriver::CommandsHelp().find("Undocumented"), std::string::npos);
    EXPECT_EQ(ScriptDriver::FormsOf("zz-undocumented").size(), 1u);
}

} // namespace
