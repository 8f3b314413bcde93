// The platform's notices as a script delivers them, and how commands with secrets are echoed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/core/OstrelManager.h"
#include "main/PlatformCommands.h"
#include "main/ScriptDriver.h"
#include "platform/log/Log.h"
#include "support/EngineFixture.h"

using namespace Kestro;
using namespace Platform;
using Ostrel::Core::OstrelManager;

namespace {

// Writes down every platform notice it hears.
class NoticeProbe : public Component {
public:
    std::vector<std::string> heard;

protected:
    void OnFocusChanged(bool focused) override { heard.push_back(focused ? "focus on" : "focus off"); }
    void OnPauseChanged(bool paused) override { heard.push_back(paused ? "paused" : "resumed"); }
    void OnLowMemory() override { heard.push_back("low memory"); }
    void OnDeepLinkActivated(const std::string& url) override { heard.push_back("link " + url); }
};

// Plain object whose methods are bound to the root's events and to a native command. It writes
// through a pointer to the test's vector, which must outlive each notice delivered.
struct RootListener {
    std::vector<std::string>* heard;
    void Paused(bool paused) { heard->push_back(paused ? "root paused" : "root resumed"); }
    void Memory() { heard->push_back("root memory"); }
    // Only the arguments arrive here, not the command's name. dump() without an indent writes them
    // compactly, so [1,"a"] is noted as: native [1,"a"].
    void Command(const nlohmann::json& args) { heard->push_back("native " + args.dump()); }
};

// Puts the root manager and a probe component into one engine, so a test can compare what each of
// them hears from the same script line. Run collects the transcript in out, while the captured log
// holds what is reported there instead of being printed.
class PlatformCommandsTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        RegisterPlatformScriptCommands();
        root = GameObject::Create("OstrelManager")->AddComponent<OstrelManager>();
        probe = GameObject::Create("Probe")->AddComponent<NoticeProbe>();
        // One frame passes before the test begins, so both components are part of the running
        // scene when the first notice arrives.
        Frames(1);
    }

    // Runs the script to its end, within a frame limit.
    void Run(const std::string& script) {
        ScriptDriver driver;
        std::string error;
        ASSERT_TRUE(ScriptDriver::Parse(script, driver, error)) << error;
        // These commands wait for nothing outside the engine, so a cap of 60 frames is enough and
        // no sleep is needed.
        for (int i = 0; i < 60 && !driver.Finished(); ++i) {
            Frames(1);
            driver.Advance(engine, [this](const std::string& line) { out.push_back(line); });
        }
        ASSERT_TRUE(driver.Finished());
    }

    OstrelManager* root = nullptr;
    NoticeProbe* probe = nullptr;
    std::vector<std::string> out;
    Log::Capture log;
};

TEST_F(PlatformCommandsTest, EachNoticeReachesTheComponentsAndTheRoot) {
    std::vector<std::string> rootHeard;
    RootListener listener{&rootHeard};
    root->OnApplicationPauseEvent.Add({&listener, &RootListener::Paused});
    root->OnLowMemoryWarning.Add({&listener, &RootListener::Memory});
    root->RegisterNativeToEngineCommandHandler("hello", {&listener, &RootListener::Command});

    // The link and the native command contain braces, quotes and colons, so both must be taken as
    // the rest of the line and not be split.
    Run("focus lost\nfocus regained\npause\nresume\nmemory-warning\n"
        "deeplink https://play.example/?deeplinking={\"store\":1}\n"
        "native {\"cmd\":\"hello\",\"args\":[1,\"a\"]}\n");

    // The order is compared along with the content. The native command is missing from this list
    // because it goes to the root's handler alone.
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"focus off", "focus on", "paused", "resumed", "low memory",
                                                      "link https://play.example/?deeplinking={\"store\":1}"}));
    // Focus changes and the link do not appear because the listener was not added for them.
    EXPECT_EQ(rootHeard, (std::vector<std::string>{"root paused", "root resumed", "root memory", "native [1,\"a\"]"}));
    EXPECT_EQ(engine.AbsoluteURL(), "https://play.example/?deeplinking={\"store\":1}");
    EXPECT_TRUE(log.Contains(Log::Level::Warning, "Memory warning received."));
    EXPECT_EQ(out.front(), "> focus lost");
}

TEST_F(PlatformCommandsTest, MistakesAreExplainedAndChangeNothing) {
    Run("focus maybe\npause now\ndeeplink\nnative\nnative not json\n");
    EXPECT_TRUE(probe->heard.empty());
    // "focus maybe" and "pause now" each begin with a valid command word, so the engine's state is
    // checked as well as the notices.
    EXPECT_TRUE(engine.Focused());
    EXPECT_FALSE(engine.Paused());
    // Four mistakes are answered with a usage line below their echo. The last echo stands alone,
    // because text that is not JSON counts as a given argument and its failure goes to the log.
    EXPECT_EQ(out, (std::vector<std::string>{"> focus maybe", "  usage: focus lost | focus regained", "> pause now",
                                             "  usage: pause", "> deeplink", "  usage: deeplink URL", "> native",
                                             "  usage: native {\"cmd\":\"name\",\"args\":[...]}", "> native not json"}));
    // A broken native command is the root's to report, once, without ending the script.
    EXPECT_EQ(log.Messages(Log::Level::Exception).size(), 1u);
}

TEST_F(PlatformCommandsTest, ASecretInACommandIsShortenedInTheTranscript) {
    std::vector<std::string> given;
    ScriptDriver::RegisterExtension(
        "vault-open", [&](const std::string& args, const ScriptDriver::Output&) {
            given.push_back(args);
            // A default Step lets the script go on to its next line, which the four echoed
            // commands below depend on.
            return ScriptDriver::Step{};
        },
        ScriptDriver::SecretAfter("connect"));
    // The four lines cover a secret at the end, a secret with a word after it, another subcommand,
    // and "connect" with nothing to shorten.
    Run("vault-open connect 0123456789abcdef\nvault-open connect 0123456789abcdef now\nvault-open state\n"
        "vault-open connect\n");
    // Of the sixteen characters only the last four remain, so 0123456789abcdef is echoed as
    // ****cdef, and the word after it is kept.
    EXPECT_EQ(out, (std::vector<std::string>{"> vault-open connect ****cdef", "> vault-open connect ****cdef now",
                                             "> vault-open state", "> vault-open connect"}));
    EXPECT_EQ(given.front(), "connect 0123456789abcdef") << "the command itself gets the whole secret";
    for (const auto& line : out) EXPECT_EQ(line.find("0123456789"), std::string::npos) << line;
}

} // namespace
