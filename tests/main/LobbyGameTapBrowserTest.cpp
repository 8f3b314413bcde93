// A game tapped on the lobby's main row, played by the kestro program in the real browser: the
// lobby's hand-off reaches the web game host, the provider's page comes over https from a test
// host with its road's query, reports ready through the bridge, hears the mute, is pictured, and
// the corner button's Back closes it.
#include "platform/storage/Resources.h"
#include "support/AppSettingsEnv.h"
#include "support/ChildProcess.h"
#include "support/SimulatorAdmin.h"
#include "support/TempFolder.h"
#include "support/TestHostSimulator.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <optional>

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A new player on a fresh device, signed in as a guest, through the tutorial to the lobby.
class LobbyGameTapBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(simulator_.Start()) << simulator_.Error();
        admin_.emplace(simulator_.BaseUrl());
        data_ = temp_.Path() / "data";
        // A current build, so the configuration's minimum version asks for no update.
        temp_.Write("data/device.json", R"({"versionCode": 124})");
        const std::string builtIn = Platform::Resources::LoadText("OstrelConfig").value_or("");
        ASSERT_FALSE(builtIn.empty());
        config_ = temp_.Write("config.json", Replaced(builtIn, "http://127.0.0.1:8780", simulator_.BaseUrl()));
    }

    // Runs the program through to the lobby, then the given commands; its transcript.
    std::string Run(const std::string& commands) {
        auto script = temp_.Write("tap.txt", "lobby await title\n"
                                             "popup await TOS_PP 20\n"
                                             "tap Popups/Foreground/TosPpDialog/Panel/AcceptButton\n"
                                             "lobby await signed-in\n"
                                             "row await 60\n"
                                             "lobby await loaded 60\n"
                                             "popup await LOBBY_FTUE 20\n"
                                             "tutorial next\ntutorial next\ntutorial next\n"
                                             "row watch\n"
                                             "row tap game\n" +
                                                 commands + "quit\n");
        auto result = TestSupport::RunChild({KESTRO_PROGRAM, "--script", script.string(), "--data-dir", data_.string(),
                                             "--config", config_.string(), "--test-hosts", simulator_.CertFile()},
                                            {}, std::chrono::seconds(100));
        EXPECT_TRUE(result.started) << result.errors;
        EXPECT_FALSE(result.timedOut) << result.output;
        return result.output;
    }

    TestSupport::TestHostSimulator simulator_{{"--web-games"}};
    std::optional<TestSupport::SimulatorAdmin> admin_;
    TestSupport::TempFolder temp_;
    TestSupport::AppSettingsEnv settings_;
    std::filesystem::path data_, config_;
};

TEST_F(LobbyGameTapBrowserTest, ATappedGameOpensItsPageWhichReportsReadyHearsTheMuteAndClosesOnBack) {
    const auto picture = temp_.Path() / "game.png";
    const std::string out = Run("game await 60\n"
                                "game mute\n"
                                "wait 1s\n"
                                "game received\n"
                                "web shot " + picture.string() + "\n"
                                "tap LobbyChrome/TopBar/NavButton\n"
                                "wait 0.5s\n"
                                "game received\n"
                                "chrome state\n");

    // The row's first game button asked for its game, and the host built the Everi road on it.
    EXPECT_NE(out.find("event LOAD_GAME_REQUEST \"Fixture Everi\" (web_everi) from main"), std::string::npos) << out;
    const std::string pages = simulator_.PagesOrigin() + "/__games/everi/index.html";
    EXPECT_NE(out.find("game: web_everi is ready at " + pages + " (query keys: lang, token); the bridge is in place"),
              std::string::npos)
        << out;
    bool tokenAsked = false, pageLoaded = false;
    for (const auto& request : admin_->Requests()) {
        if (request.method == "POST" && request.path == "/everi/getToken") tokenAsked = true;
        if (request.path == "/__games/everi/index.html" && request.query &&
            request.query->rfind("lang=en&token=evr-", 0) == 0)
            pageLoaded = true;
    }
    EXPECT_TRUE(tokenAsked);
    EXPECT_TRUE(pageLoaded) << "the page came with the token the launch asked for";

    // The page heard its bet stops once ready and the mute as volume 0, only from the app.
    auto [status, body] = admin_->Call("GET", "/games/received?dialect=everi", "");
    ASSERT_EQ(status, 200);
    auto received = nlohmann::json::parse(body);
    std::vector<std::string> texts;
    for (const auto& entry : received) texts.push_back(entry.at("data").get<std::string>());
    EXPECT_NE(std::find(texts.begin(), texts.end(), R"({"name":"volume","data":{"volume":0}})"), texts.end()) << body;
    EXPECT_NE(out.find("game page received: {\"name\":\"betStops\""), std::string::npos) << out;

    const std::string png = ReadAll(picture);
    ASSERT_GT(png.size(), 24u) << out;
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

    // Back closed the page and the corner button is the lobby's again.
    const auto back = out.find("> tap LobbyChrome/TopBar/NavButton");
    ASSERT_NE(back, std::string::npos) << out;
    EXPECT_NE(out.find("game: no game page is open", back), std::string::npos) << out;
    EXPECT_NE(out.find("chrome: corner logo", back), std::string::npos) << out;
}

TEST_F(LobbyGameTapBrowserTest, APageThatDoesNotLoadEndsInTheErrorDialogAndBackInTheLobby) {
    admin_->Route("GET", "/__games/everi/index.html", TestSupport::SimulatorAnswer::Text("gone", 404));
    const std::string out = Run("game await 60\n"
                                "popup await ERROR_GENERIC 20\n"
                                "dump\n"
                                "popup close ERROR_GENERIC\n"
                                "wait 0.5s\n"
                                "chrome state\n");
    EXPECT_NE(out.find("event LOAD_GAME_REQUEST \"Fixture Everi\" (web_everi) from main"), std::string::npos) << out;
    EXPECT_NE(out.find("game: the launch made no page"), std::string::npos) << out;
    EXPECT_NE(out.find("This game is not currently available to play."), std::string::npos) << out;
    const auto closed = out.find("> popup close ERROR_GENERIC");
    ASSERT_NE(closed, std::string::npos) << out;
    EXPECT_NE(out.find("chrome: corner logo", closed), std::string::npos) << out;
    EXPECT_NE(out.find("chrome: bottom bar shown", closed), std::string::npos) << out;
}

} // namespace
