/*
 * Checks a recorder that keeps SDK calls in memory and appends them as JSON lines to an outbox
 * file, and the attribution component that starts through such a recorder. The fixture points the
 * app data folder at a temporary one before the test body runs, so a recorder built there writes
 * its outbox where OutboxLines can read it back. Memory and file are checked separately, since
 * they have different limits and clearing one leaves the other. The component test relies on
 * static SDK state that outlives a test, so it resets that state at both ends.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/log/Log.h"
#include "platform/sdk/Adjust.h"
#include "platform/sdk/SdkRecorder.h"
#include "platform/engine/GameObject.h"
#include "platform/storage/AppData.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace {

using Platform::Sdk::SdkRecorder;
using Json = nlohmann::ordered_json;

// googletest builds a new fixture object for each test, so the folder starts empty and the log
// capture starts fresh.
class SdkRecorderTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override { Platform::AppData::SetPath(folder.Path()); }
    // The empty path drops the choice while the folder still exists, because members are destroyed
    // only after TearDown.
    void TearDown() override { Platform::AppData::SetPath({}); }

    // Parsing throws on a line that is not complete JSON, so a call split over two lines fails the
    // test. A file that cannot be opened gives an empty list.
    std::vector<Json> OutboxLines(const std::string& name) const {
        std::vector<Json> lines;
        std::ifstream in(folder.Path() / name);
        for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
        return lines;
    }

    TestSupport::TempFolder folder;
    Platform::Log::Capture log;
};

TEST_F(SdkRecorderTest, EveryCallIsKeptAndAppendedAsOneJsonLine) {
    SdkRecorder recorder("test-outbox.jsonl");
    // 5000000000 is above 2147483647, the largest 32-bit int, so it comes back intact only if
    // numbers keep 64 bits.
    recorder.Record("first", Json::array({"a", 5000000000LL, true, nullptr}));
    // The key z comes before a on purpose: the order of insertion must survive, where sorted keys
    // would give a first.
    recorder.Record("second", Json::array({Json{{"z", 1}, {"a", 2}}}));
    recorder.Clear();
    recorder.Record("third");
    EXPECT_EQ(recorder.MethodNames(), std::vector<std::string>{"third"});
    auto lines = OutboxLines("test-outbox.jsonl");
    // A fatal check, because the lines below index entries 0 to 2.
    ASSERT_EQ(lines.size(), 3u) << "clearing the memory keeps what was sent";
    EXPECT_EQ(lines[0].dump(), R"({"call":"first","args":["a",5000000000,true,null]})");
    EXPECT_EQ(lines[1].dump(), R"({"call":"second","args":[{"z":1,"a":2}]})");
    EXPECT_EQ(lines[2].dump(), R"({"call":"third","args":[]})");
}

// The lines carry the SDKs' keys and tokens: nobody but the user reads the outbox.
TEST_F(SdkRecorderTest, TheOutboxIsReadableByItsOwnerOnly) {
    SdkRecorder recorder("test-outbox.jsonl");
    recorder.Record("init", Json::array({"secret-token"}));
    const auto perms = std::filesystem::status(recorder.OutboxPath()).permissions();
    using P = std::filesystem::perms;
    // The mask covers the group and others bits, octal 077. A mode of 0600 leaves nothing under
    // it, while 0640 would leave 0040 and fail.
    EXPECT_EQ(perms & (P::group_all | P::others_all), P::none);
    EXPECT_NE(perms & P::owner_read, P::none);
}

// A long run keeps a window of the newest calls in memory, and each outbox moves aside at its
// limit, so neither grows with the run.
TEST_F(SdkRecorderTest, MemoryKeepsTheNewestCallsAndTheOutboxRotatesAtItsLimit) {
    // The window is 3 calls and the file limit 200 bytes.
    SdkRecorder recorder("test-outbox.jsonl", 3, 200);
    // A line such as the one for call10 takes 49 characters and a line end, so four of them fill
    // the 200 bytes exactly and 40 calls force several rotations.
    for (int i = 0; i < 40; ++i) recorder.Record("call" + std::to_string(i), Json::array({std::string(20, 'x')}));
    EXPECT_EQ(recorder.MethodNames(), (std::vector<std::string>{"call37", "call38", "call39"}));
    EXPECT_EQ(recorder.CallsNamed("call0").size(), 0u);
    ASSERT_EQ(recorder.Calls().size(), 3u);

    const auto current = OutboxLines("test-outbox.jsonl");
    const auto older = OutboxLines("test-outbox.jsonl.1");
    EXPECT_LE(std::filesystem::file_size(recorder.OutboxPath()), 200u);
    EXPECT_LE(std::filesystem::file_size(recorder.RotatedOutboxPath()), 200u);
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(older.empty());
    EXPECT_EQ(current.back()["call"], "call39") << "the newest line is kept";
    // The two files hold the newest lines in order, without a gap.
    std::vector<std::string> calls;
    for (const auto& line : older) calls.push_back(line["call"]);
    for (const auto& line : current) calls.push_back(line["call"]);
    // Counts back from the newest call. If the files held 8 lines together, the first would have
    // to be call32 (40 - 8 + 0) and the last call39 (40 - 8 + 7).
    for (std::size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(calls[i], "call" + std::to_string(40 - calls.size() + i));
    EXPECT_FALSE(log.Contains(Platform::Log::Level::Error, "outbox"));
}

// An outbox that cannot be written is reported by its name alone; the call is still kept.
TEST_F(SdkRecorderTest, AnOutboxThatCannotBeWrittenIsReportedWithoutTheLine) {
    // A folder under the outbox's name makes opening it for writing fail whatever rights the test
    // runs with.
    std::filesystem::create_directories(folder.Path() / "test-outbox.jsonl");
    SdkRecorder recorder("test-outbox.jsonl");
    recorder.Record("Init", Json::array({"secret-app-key"}));
    EXPECT_EQ(recorder.MethodNames(), std::vector<std::string>{"Init"});
    EXPECT_TRUE(log.Contains(Platform::Log::Level::Error, "SDK outbox: cannot append to"));
    EXPECT_FALSE(log.Contains("secret-app-key"));
}

TEST_F(SdkRecorderTest, BrokenUtf8DoesNotLoseTheLine) {
    SdkRecorder recorder("test-outbox.jsonl");
    // The byte 0xFF cannot occur in UTF-8, and the JSON library throws on it by default when
    // dumping. The literal is split so that b is not read as a further hex digit.
    recorder.Record("bad", Json::array({std::string("a\xff" "b")}));
    auto lines = OutboxLines("test-outbox.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    // Parsing the line at all is the main check; how the bad byte is written is left open.
    EXPECT_EQ(lines[0]["call"], "bad");
    EXPECT_EQ(recorder.Calls().size(), 1u);
}

TEST_F(SdkRecorderTest, AnUnwritableOutboxIsLoggedWithoutTheArguments) {
    std::filesystem::create_directories(folder.Path() / "blocked-outbox.jsonl"); // a folder in its place
    SdkRecorder recorder("blocked-outbox.jsonl");
    recorder.Record("start", Json::array({"s3cr3t-key"}));
    EXPECT_EQ(recorder.Calls().size(), 1u);
    // The message has to name the file, so that a failing outbox can be told from others.
    EXPECT_TRUE(log.Contains(Platform::Log::Level::Error, "blocked-outbox.jsonl"));
    EXPECT_FALSE(log.Contains("s3cr3t-key"));
}

TEST_F(SdkRecorderTest, TheAttributionComponentStartsByItselfOnlyWhenNotSetToStartManually) {
    Platform::Sdk::AdjustSdk::Reset();
    // The fields keep their defaults here, so a count of 0 shows that a component nobody has
    // configured does not start.
    auto* manual = Platform::GameObject::Create("Manual")->AddComponent<Platform::Sdk::AdjustComponent>();
    (void)manual;
    EXPECT_EQ(Platform::Sdk::AdjustSdk::StartCount(), 0);
    auto* object = Platform::GameObject::Create("Auto");
    // The object is switched off before the component is added, so the fields below are set before
    // it first becomes active.
    object->SetActive(false);
    auto* automatic = object->AddComponent<Platform::Sdk::AdjustComponent>();
    automatic->startManually = false;
    automatic->appToken = "tok";
    object->SetActive(true);
    // Switching off and on again must not start the SDK a second time; the count stays at 1.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(Platform::Sdk::AdjustSdk::StartCount(), 1);
    EXPECT_EQ(Platform::Sdk::AdjustSdk::Recorder().Calls()[0].args[0]["appToken"], "tok");
    // Leaves no start count or recorded calls behind for a later test in the same process.
    Platform::Sdk::AdjustSdk::Reset();
}

} // namespace
