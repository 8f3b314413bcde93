/*
 * Runs profile and e-mail dialog tests against a simulator process shared by the whole suite,
 * while each test gets its own app, settings and analytics tap. SetUp swaps in process-wide
 * settings and provider factories, builds the popups, then signs in a guest and loads its profile
 * before the test body starts. Tests open dialogs and check the outcome from three sides: the
 * dialog shown, the simulator's request log and player record, and the captured analytics.
 * TearDown closes the dialogs and destroys the app before putting the swapped globals back.
 */
#include "ProfileFixture.h"

#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/storage/LocalSettings.h"
#include "platform/storage/MemoryLocalSettings.h"
#include "platform/ui/Text.h"
#include "ui/dialogs/ErrorGenericDialog.h"
#include "ui/dialogs/PopupSceneSetup.h"
#include "ui/dialogs/SystemDialogTemplates.h"
#include "ui/profile/EmailInputDialog.h"
#include "ui/profile/PlayerProfileDialog.h"
#include "ui/profile/ProfileTemplates.h"

namespace ProfileTests {

void ProfileFixture::SetUpTestSuite() {
    simulator = std::make_unique<TestSupport::PeerProcess>("simulator.js", std::vector<std::string>{"--port", "0"});
    if (!simulator->Start()) GTEST_FAIL() << simulator->Error();
}

void ProfileFixture::TearDownTestSuite() { simulator.reset(); }

void ProfileFixture::SetUp() {
    ASSERT_TRUE(simulator && simulator->Port() > 0);
    Platform::Log::SetDefaultSinkEnabled(false);
    admin = std::make_unique<TestSupport::SimulatorAdmin>(simulator->BaseUrl());
    admin->Reset();
    previousSettings_ = Platform::LocalSettings::SetCurrent(std::make_unique<Platform::MemoryLocalSettings>());
    previousFactories_ = Morrowgate::KestroCasino::AppProviderFactories::Current();
    Morrowgate::KestroCasino::AppProviderFactories factories;
    // Reads the marketing member when called, so the app and the test share one recorder. The
    // lambda holds this, so it must not stay installed after the fixture is gone.
    factories.makeMarketingProvider = [this](const auto&, const std::string&) { return marketing; };
    Morrowgate::KestroCasino::AppProviderFactories::Set(factories);
    analytics = std::make_unique<TestSupport::AnalyticsTap>();
    StartRoot(simulator->BaseUrl());
    UseHttpClient(std::make_shared<Platform::Net::CurlHttpClient>());
    SystemDialogTemplates::Register(engine);
    ProfileTemplates::Register(engine);
    popups = PopupSceneSetup::Build({.extraEntries = ProfileTemplates::Entries(), .withLoadingScreen = false});
    App::Initialize();
    app = App::Instance();
    ASSERT_NE(app, nullptr);
    Frames(1);

    // A guest session the simulator issued, and the profile it answers for it.
    std::optional<std::string> hash;
    // hash stays unset until a callback runs. Both a missing answer and an error store "", which
    // ends the wait below and then fails the non-empty check.
    app->GameService()->User->AuthGuest(
        [&](const auto&, const auto& answer) { hash = answer ? answer->Hmac.value_or("") : ""; },
        [&](const auto&, const std::string& m) {
            ADD_FAILURE() << m;
            hash = "";
        });
    ASSERT_TRUE(RunUntil([&] { return hash.has_value(); }));
    ASSERT_FALSE(hash->empty());
    app->SetAuthHash(*hash);
    bool fetched = false;
    app->FetchMe([&] { fetched = true; }, [&](const std::string& m) { ADD_FAILURE() << m; });
    ASSERT_TRUE(RunUntil([&] { return fetched; }));
    ASSERT_TRUE(app->UserInfo());
    playerId = app->UserInfo()->ID.value_or("");
    // Drops events from startup and sign-in, so Reports covers only what the test itself causes.
    analytics->Clear();
}

// GoogleTest calls this even when an assertion cut SetUp short, so popups and app may still be
// null.
void ProfileFixture::TearDown() {
    if (popups) popups->CloseAllActiveDialogs(true);
    Frames(2);
    if (app) app->Object().Destroy();
    Frames(1);
    analytics.reset();
    Morrowgate::KestroCasino::AppProviderFactories::Set(previousFactories_);
    Platform::LocalSettings::SetCurrent(std::move(previousSettings_));
    GameServiceFixture::TearDown();
    Platform::Log::SetDefaultSinkEnabled(true);
}

// Returns null when no such dialog is active after two frames, or when it has another type.
PlayerProfileDialog* ProfileFixture::OpenProfile() {
    popups->CreatePopup(DialogName::PLAYER_PROFILE, {.skipAnim = true});
    Frames(2);
    return dynamic_cast<PlayerProfileDialog*>(popups->GetActiveDialog(DialogName::PLAYER_PROFILE));
}

EmailInputDialog* ProfileFixture::OpenEmail() {
    popups->CreatePopup(DialogName::EMAIL_INPUT, {.skipAnim = true});
    Frames(2);
    return dynamic_cast<EmailInputDialog*>(popups->GetActiveDialog(DialogName::EMAIL_INPUT));
}

// count is a total over the simulator's log, not a number of new requests: if the path was already
// hit once, waiting for one more takes count 2.
void ProfileFixture::Drain(const std::string& path, int count) {
    ASSERT_TRUE(RunUntil([&] { return RequestsTo(path) >= count; }));
    // Long enough for the answer to cross loopback and reach the main thread.
    RunUntil([] { return false; }, 150);
}

std::string ProfileFixture::ErrorShown() const {
    auto* dialog = dynamic_cast<ErrorGenericDialog*>(popups->GetActiveDialog(DialogName::ERROR_GENERIC));
    // A dialog that is still closing counts as none. A missing text field shows as "?", so an
    // absent title gives "?|Body".
    if (!dialog || dialog->IsClosing()) return "";
    return (dialog->titleText ? dialog->titleText->GetText() : "?") + "|" +
           (dialog->bodyText ? dialog->bodyText->GetText() : "?");
}

void ProfileFixture::CloseError() {
    popups->CloseActiveDialogsByName(DialogName::ERROR_GENERIC, true);
    Frames(2);
}

nlohmann::json ProfileFixture::PlayerOnServer() const {
    auto [status, body] = admin->Call("GET", "/players/" + playerId, "");
    EXPECT_EQ(status, 200);
    // Parsing without exceptions turns a malformed body into a discarded JSON value instead of
    // throwing.
    return nlohmann::json::parse(body, nullptr, false);
}

int ProfileFixture::RequestsTo(const std::string& path) const {
    int count = 0;
    for (const auto& request : admin->Requests())
        if (request.path == path) ++count;
    return count;
}

std::vector<std::string> ProfileFixture::Reports(const std::string& name) const {
    std::vector<std::string> out;
    for (const auto& line : analytics->Publisher()) {
        auto fields = TestSupport::AnalyticsTap::Fields(line);
        if (fields.empty() || fields[0] != name) continue;
        std::string text = fields[0];
        // Keeps at most three fields after the name: a,b,c,d,e becomes "a|b|c|d", and a,b stays
        // "a|b".
        for (size_t i = 1; i < 4 && i < fields.size(); ++i) text += "|" + fields[i];
        out.push_back(text);
    }
    return out;
}

} // namespace ProfileTests
