#include <gtest/gtest.h>

#include "main/FrameLoop.h"
#include "main/ProgramOptions.h"
#include "main/ScriptDriver.h"
#include "platform/ui/Button.h"
#include "support/EngineFixture.h"

using namespace Kestro;
using namespace Platform;

namespace {

struct OptionCase {
    std::vector<std::string> args;
    std::string error; // a fragment of the error, empty for none
};

class ProgramOptionsTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(ProgramOptionsTest, ParsesOrExplains) {
    auto r = ParseOptions(GetParam().args);
    if (GetParam().error.empty())
        EXPECT_EQ(r.error, "");
    else
        EXPECT_NE(r.error.find(GetParam().error), std::string::npos) << r.error;
}

INSTANTIATE_TEST_SUITE_P(CommandLines, ProgramOptionsTest, ::testing::Values(
    OptionCase{{}, ""},
    OptionCase{{"--config", "c.json", "--data-dir", "/tmp/x", "--frames", "5", "--seconds", "1.5"}, ""},
    OptionCase{{"--ca-file", "ca.pem"}, ""},
    OptionCase{{"--ca-file"}, "needs a value"},
    OptionCase{{"--test-hosts", "hosts.pem"}, ""},
    OptionCase{{"--test-hosts"}, "needs a value"},
    OptionCase{{"--frames"}, "needs a value"},
    OptionCase{{"--frames", "-1"}, "whole number"},
    OptionCase{{"--frames", "5x"}, "whole number"},
    OptionCase{{"--seconds", "soon"}, "number of seconds"},
    // A limit that is not a number would never be reached.
    OptionCase{{"--seconds", "nan"}, "number of seconds"},
    OptionCase{{"--seconds", "inf"}, "number of seconds"},
    OptionCase{{"--seconds", "1e400"}, "number of seconds"},
    OptionCase{{"--frames", "99999999999999999999"}, "whole number"},
    OptionCase{{"--what"}, "unknown option"}));

TEST(ProgramOptionsValues, KeepsWhatWasGiven) {
    auto r = ParseOptions({"--script", "s.txt", "--frames", "12", "--seconds", "2.5"});
    EXPECT_EQ(r.options.scriptFile, "s.txt");
    EXPECT_EQ(r.options.frames, 12);
    EXPECT_EQ(r.options.seconds, 2.5);
    EXPECT_TRUE(ParseOptions({"--help"}).options.help);
    EXPECT_EQ(ParseOptions({"--ca-file", "test-ca.pem"}).options.caFile, "test-ca.pem");
    EXPECT_EQ(ParseOptions({"--test-hosts", "hosts.pem"}).options.testHostsCert, "hosts.pem");
}


class ScriptDriverTest : public TestSupport::EngineFixture {
protected:
    std::vector<std::string> out;
    ScriptDriver::Output Sink() {
        return [this](const std::string& s) { out.push_back(s); };
    }
};

TEST_F(ScriptDriverTest, RejectsMistakesBeforeRunning) {
    ScriptDriver d;
    std::string error;
    EXPECT_FALSE(ScriptDriver::Parse("print hi\nwait soon\n", d, error));
    EXPECT_NE(error.find("line 2"), std::string::npos);
    EXPECT_FALSE(ScriptDriver::Parse("jump\n", d, error));
    EXPECT_FALSE(ScriptDriver::Parse("tap\n", d, error));
    // Waits that would never end.
    for (const char* wait : {"wait infs", "wait nans", "wait inf", "wait 1e400s", "wait 99999999999999999999", "wait -1"}) {
        EXPECT_FALSE(ScriptDriver::Parse(std::string(wait) + "\n", d, error)) << wait;
        EXPECT_NE(error.find("wait needs a number"), std::string::npos) << wait << ": " << error;
    }
    EXPECT_TRUE(ScriptDriver::Parse("wait 1e6\nwait 3600s\n", d, error)) << error;
}

TEST_F(ScriptDriverTest, ATapThatNobodyHearsSaysSo) {
    auto* root = GameObject::Create("Root");
    GameObject::Create("Silent", root)->AddComponent<UI::Button>();
    ScriptDriver d;
    std::string error;
    ASSERT_TRUE(ScriptDriver::Parse("tap Root/Silent\n", d, error)) << error;
    for (int i = 0; i < 5 && out.empty(); ++i) {
        Frames(1, 0.125);
        d.Advance(engine, Sink());
    }
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], "> tap Root/Silent (nothing to tap there)");
}

TEST_F(ScriptDriverTest, WaitsTapsDumpsAndQuits) {
    auto* root = GameObject::Create("Root");
    auto* button = GameObject::Create("Play", root)->AddComponent<UI::Button>();
    int taps = 0;
    button->AddListener([&] { ++taps; });
    ScriptDriver d;
    std::string error;
    ASSERT_TRUE(ScriptDriver::Parse("# comment\n\nprint hello\nwait 3\ntap Root/Play\ntap Root/Gone\ndump\nwait 0.5s\nquit\nprint never\n", d, error)) << error;
    // Frames by hand on the manual clock, 0.125 s each.
    long long frames = 0;
    while (!engine.QuitRequested() && frames < 100) {
        Frames(1, 0.125);
        ++frames;
        d.Advance(engine, Sink());
    }
    EXPECT_EQ(taps, 1);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0], "hello");
    EXPECT_EQ(out[1], "> tap Root/Play");
    EXPECT_EQ(out[2], "> tap Root/Gone (nothing to tap there)");
    EXPECT_EQ(out[3], "> visible objects\nRoot @960,540 100x100\n  Root/Play @960,540 100x100 [button]\n");
    EXPECT_EQ(out[4], "> quit");
    EXPECT_EQ(frames, 8) << "wait 3 ends on frame 4, half a second later is frame 8";
    EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(ScriptDriverTest, FrameLoopStopsAtItsFrameLimit) {
    FrameLimits limits{7, std::nullopt, 60, false};
    EXPECT_EQ(RunFrameLoop(engine, limits, nullptr, Sink()), 7);
    EXPECT_EQ(engine.FrameCount(), 7);
}

} // namespace

namespace {

TEST_F(ScriptDriverTest, ExtensionsRunWhenReachedAndMayWaitWithinALimit) {
    bool answered = false;
    int runs = 0;
    ScriptDriver::RegisterExtension("ask", [&](const std::string& args, const ScriptDriver::Output& output) {
        ++runs;
        answered = false;
        output("asked " + args);
        ScriptDriver::Step step;
        step.doneWhen = [&] { return answered; };
        step.timeoutSeconds = 1;
        return step;
    });
    ScriptDriver d;
    std::string error;
    ASSERT_TRUE(ScriptDriver::Parse("ask first\nprint after first\nask second\nprint after second\n", d, error)) << error;
    Frames(1, 0.25);
    d.Advance(engine, Sink());
    EXPECT_EQ(out, (std::vector<std::string>{"> ask first", "asked first"}));
    Frames(1, 0.25);
    d.Advance(engine, Sink());
    EXPECT_EQ(out.size(), 2u) << "still waiting for the answer";
    EXPECT_FALSE(d.Finished());
    answered = true;
    Frames(1, 0.25);
    d.Advance(engine, Sink());
    for (int i = 0; i < 6; ++i) {
        Frames(1, 0.25);
        d.Advance(engine, Sink());
    }
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(out, (std::vector<std::string>{"> ask first", "asked first", "after first", "> ask second", "asked second",
                                             "(no answer in time)", "after second"}));
}

} // namespace
