// Sign-in steps whose answers arrive in an order the test picks: overlapping loads of the
// player's data, a sign-in that outruns the configuration, and terms without a current version.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

#include "AppFixture.h"
#include "platform/net/FakeHttpClient.h"
#include "server/api/KeyValueStoreAPI.h"
#include "ui/dialogs/TosPpDialogController.h"

namespace AppTests {
namespace {

using Platform::Net::FakeHttpClient;
using Platform::Net::HttpCompletion;
using Platform::Net::HttpRequest;
using Platform::Net::HttpResponse;
using KeyValueStoreAPI = Ostrel::GameHub::GameService::KeyValueStoreAPI;

// Records every request and keeps it until the test answers it, in any order.
class HeldHttpClient : public Platform::Net::HttpClient {
public:
    // The path and a copy of the body are recorded before the request is moved into waiting_,
    // since afterwards request is in a moved-from state. done is not called here, so the caller
    // gets no answer until Answer() picks the request.
    void Send(HttpRequest request, HttpCompletion done) override {
        std::lock_guard lock(mutex_);
        bodies_.emplace_back(FakeHttpClient::PathOf(request.url), request.body);
        waiting_.push_back({std::move(request), std::move(done)});
    }
    // Answers the oldest (or the newest) waiting request of the path; false when none waits.
    bool Answer(const std::string& path, int status, const std::string& body, bool newest = false) {
        // The request is taken out of waiting_ under the lock, but its completion runs after the
        // lock is released. A completion may send the next request, and Send() takes the same
        // non-recursive mutex, so calling it under the lock could deadlock.
        Held held;
        {
            std::lock_guard lock(mutex_);
            auto match = [&](const Held& h) { return FakeHttpClient::PathOf(h.request.url) == path; };
            // base() of a reverse iterator points one place past the element it found. With paths
            // [A, B, A] and a newest search for A the match is index 2, base() gives 3 and the
            // step back gives 2 again. When nothing matches, base() of rend() is begin(), so
            // begin() means none here, while a match at index 0 gives 1.
            auto it = newest ? std::find_if(waiting_.rbegin(), waiting_.rend(), match).base()
                             : std::find_if(waiting_.begin(), waiting_.end(), match);
            if (newest) {
                if (it == waiting_.begin()) return false;
                --it;
            } else if (it == waiting_.end()) {
                return false;
            }
            held = std::move(*it);
            waiting_.erase(it);
        }
        HttpResponse response;
        response.statusCode = status;
        response.body = body;
        held.done(std::move(response));
        return true;
    }
    size_t Waiting(const std::string& path) const {
        std::lock_guard lock(mutex_);
        return std::count_if(waiting_.begin(), waiting_.end(),
                             [&](const Held& h) { return FakeHttpClient::PathOf(h.request.url) == path; });
    }
    // The bodies of every request sent to the path so far.
    std::vector<std::string> Bodies(const std::string& path) const {
        // bodies_ is never trimmed, so answered requests count too, in the order they were sent.
        // Waiting(), in contrast, stops counting a request once it is answered.
        std::lock_guard lock(mutex_);
        std::vector<std::string> bodies;
        for (const auto& [p, body] : bodies_)
            if (p == path) bodies.push_back(body);
        return bodies;
    }

private:
    struct Held {
        HttpRequest request;
        HttpCompletion done;
    };
    mutable std::mutex mutex_;
    std::vector<Held> waiting_;
    std::vector<std::pair<std::string, std::string>> bodies_;
};

constexpr const char* kUserData = "/getalluserdata";
constexpr const char* kOneKey = "/getuserdata";

// Three shapes of the version entry: nullopt leaves the key out, the text "null" becomes a JSON
// null, and other text goes in as a string, so "3" and "three" both arrive as strings. An empty
// optional compares unequal to "null" and falls through both branches.
std::string TermsGroups(const std::optional<std::string>& version) {
    nlohmann::json data = nlohmann::json::array({{{"Key", "title"}, {"Value", "Terms"}},
                                                 {{"Key", "main_message"}, {"Value", "Please read."}}});
    if (version == "null")
        data.push_back({{"Key", "version"}, {"Value", nullptr}});
    else if (version)
        data.push_back({{"Key", "version"}, {"Value", *version}});
    return nlohmann::json::array({{{"_id", "tos_pp"}, {"Name", "tos_pp"}, {"Data", data}}}).dump();
}

std::string Values(const std::vector<std::pair<std::string, std::string>>& pairs) {
    // Starts as an explicit empty array, so Values({}) answers {"msg":"ok","values":[]}; a default
    // json would be written as null.
    nlohmann::json values = nlohmann::json::array();
    for (const auto& [key, value] : pairs) values.push_back({{"key", key}, {"value", value}});
    return nlohmann::json{{"msg", "ok"}, {"values", values}}.dump();
}

class SignInOrderTest : public AppFixture {
protected:
    // UserDataDict is static and outlives a test, so it is emptied here and in TearDown(). The
    // held client is installed before MakeApp(), so the new app's requests wait for the test from
    // the start.
    void SetUp() override {
        asset.MachineIconServer = "https://icons.test/";
        AppFixture::SetUp();
        UseHttpClient(held);
        KeyValueStoreAPI::UserDataDict.clear();
        MakeApp();
        Frames(1);
    }
    void TearDown() override {
        KeyValueStoreAPI::UserDataDict.clear();
        AppFixture::TearDown();
    }
    // Waits until a request of the path is on its way, then answers it.
    bool Answer(const std::string& path, int status, const std::string& body, bool newest = false) {
        if (!RunUntil([&] { return held->Waiting(path) > 0; }, 300)) return false;
        const bool answered = held->Answer(path, status, body, newest);
        Frames(2);
        return answered;
    }
    void FetchConfig() {
        app->FetchServerConfig([this] { pair.push_back("success"); },
                               [this](const std::string& m) { pair.push_back("fail " + m); });
    }
    bool AnswerConfig(const std::optional<std::string>& version) {
        const bool answered = Answer("/config/group/all", 200, TermsGroups(version));
        // The groups this answer lacks said so.
        popups->CloseActiveDialogsByName(DialogName::ERROR_GENERIC, true);
        Frames(2);
        return answered;
    }
    void SignInAsGuest() {
        app->AuthenticateAsGuest([this] { outcome.push_back("success"); },
                                 [this](const std::string& m) { outcome.push_back("fail " + m); });
    }
    // The connection check and "/auth/v4", answered.
    bool UpToTheDataLoad() {
        return Answer("/hc/index.html", 200, "<html/>") &&
               Answer("/auth/v4", 200, R"({"userid":"player-7","hmac":"session-7","errorCode":0})");
    }
    // Writes of the key to the server.
    std::vector<std::string> Written(const std::string& key) const {
        std::vector<std::string> values;
        for (const auto& body : held->Bodies("/setuserdata")) {
            auto json = nlohmann::json::parse(body, nullptr, false);
            if (json.is_object() && json.value("key", "") == key) values.push_back(json.value("value", ""));
        }
        return values;
    }

    int Reports(const std::string& call) const {
        const auto calls = analytics.Calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), "fin_api_call " + call));
    }

    std::shared_ptr<HeldHttpClient> held = std::make_shared<HeldHttpClient>();
    std::vector<std::string> outcome;
};

TEST_F(SignInOrderTest, AnOlderDataAnswerArrivingLastReplacesNothing) {
    app->FetchUserData();
    app->FetchUserData();
    ASSERT_TRUE(RunUntil([&] { return held->Waiting(kUserData) == 2; }));
    ASSERT_TRUE(Answer(kUserData, 200, Values({{"settings.audio", "1"}, {"gdpr.email.consent", "true"}}), true));
    ASSERT_TRUE(RunUntil([&] { return app->IsUserDataLoaded(); }));
    ASSERT_TRUE(Answer(kUserData, 200, Values({{"settings.audio", "0"}, {"gdpr.email.consent", "false"}})));
    // The newer load was answered first with audio "1", then the older one with "0". Both have to
    // be reported before the values are checked; otherwise the test could pass only because the
    // older answer was still on its way.
    ASSERT_TRUE(RunUntil([&] { return Reports("user_key_store 1") == 2; }));
    EXPECT_EQ(KeyValueStoreAPI::UserDataDict["settings.audio"], "1");
    EXPECT_EQ(KeyValueStoreAPI::UserDataDict["gdpr.email.consent"], "true");
    EXPECT_TRUE(app->IsUserDataLoaded());
}

TEST_F(SignInOrderTest, AnOlderDataLoadsFailureDoesNotFailTheSignIn) {
    FetchConfig();
    ASSERT_TRUE(AnswerConfig("3"));
    app->FetchUserData();
    SignInAsGuest();
    ASSERT_TRUE(UpToTheDataLoad());
    ASSERT_TRUE(RunUntil([&] { return held->Waiting(kUserData) == 2; }));
    // Without the newest flag the older request gets the 500: the load started before the sign-in.
    // The sign-in's own load is still waiting, so outcome has to stay empty.
    ASSERT_TRUE(Answer(kUserData, 500, R"({"msg":"the older load failed"})"));
    ASSERT_TRUE(RunUntil([&] { return Reports("user_key_store 0 the older load failed") == 1; }));
    Frames(3);
    EXPECT_TRUE(outcome.empty()) << outcome.front();
    ASSERT_TRUE(Answer(kUserData, 200, Values({})));
    // An answer without a value means the account has no stored terms version, so the dialog
    // opens, and the sign-in stays unanswered until the terms are accepted.
    EXPECT_TRUE(Answer(kOneKey, 200, R"({"msg":"ok"})")) << "the sign-in goes on to the terms";
    EXPECT_TRUE(RunUntil([&] { return IsOpen(DialogName::TOS_PP); }));
    EXPECT_TRUE(outcome.empty());
}

TEST_F(SignInOrderTest, TheTermsDecisionWaitsForTheConfiguration) {
    FetchConfig();
    SignInAsGuest();
    ASSERT_TRUE(UpToTheDataLoad());
    ASSERT_TRUE(Answer(kUserData, 200, Values({})));
    ASSERT_TRUE(RunUntil([&] { return app->IsUserDataLoaded(); }));
    Frames(30);
    EXPECT_EQ(held->Waiting(kOneKey), 0u) << "no terms read before the configuration";
    ASSERT_TRUE(AnswerConfig("3"));
    ASSERT_TRUE(Answer(kOneKey, 200, R"({"msg":"ok"})"));
    EXPECT_TRUE(RunUntil([&] { return IsOpen(DialogName::TOS_PP); }));
    EXPECT_EQ(held->Waiting("/me"), 0u);
    EXPECT_TRUE(outcome.empty());
    EXPECT_EQ(pair, (std::vector<std::string>{"success"}));
}

TEST_F(SignInOrderTest, AConfigurationThatNeverArrivesTakesItsFailureRoad) {
    FetchConfig();
    SignInAsGuest();
    ASSERT_TRUE(UpToTheDataLoad());
    ASSERT_TRUE(Answer(kUserData, 200, Values({})));
    ASSERT_TRUE(RunUntil([&] { return app->IsUserDataLoaded(); }));
    Frames(3);
    // The two steps lie either side of the limit: one second short of CONFIG_WAIT_SECONDS nobody
    // has been answered, and two more seconds pass it by one. Then the configuration's caller and
    // the sign-in each fail once with a text of their own.
    Away(App::CONFIG_WAIT_SECONDS - 1);
    Frames(2);
    EXPECT_TRUE(outcome.empty());
    EXPECT_TRUE(pair.empty());
    Away(2);
    Frames(2);
    EXPECT_EQ(pair, (std::vector<std::string>{std::string("fail ") + App::CONFIG_TIMEOUT_TEXT}));
    EXPECT_EQ(outcome, (std::vector<std::string>{std::string("fail ") + App::NO_CONFIG_TEXT}));
    EXPECT_EQ(held->Waiting(kOneKey), 0u);
    EXPECT_FALSE(IsOpen(DialogName::TOS_PP));
}

struct UnknownVersionCase {
    const char* name;
    std::optional<std::string> version; // nothing: the group lacks the key
    int localVersion;                  // the version this device accepted; 0: none stored
};

class TermsWithoutAVersionTest : public SignInOrderTest, public ::testing::WithParamInterface<UnknownVersionCase> {};

TEST_P(TermsWithoutAVersionTest, AreShownAndNoVersionIsWritten) {
    const auto& c = GetParam();
    // Zero writes nothing, so that the setting is really absent; the last check reads it with a
    // default of 0 and so compares equal in that case too.
    if (c.localVersion) Platform::LocalSettings::Current()->SetInt(App::PRIVACY_VERSION_INT, c.localVersion);
    FetchConfig();
    ASSERT_TRUE(AnswerConfig(c.version));
    SignInAsGuest();
    ASSERT_TRUE(UpToTheDataLoad());
    ASSERT_TRUE(Answer(kUserData, 200, Values({})));
    // The account has accepted version 3 in every case, and the device up to version 4, yet
    // neither counts while the configuration's version is unknown.
    ASSERT_TRUE(Answer(kOneKey, 200, R"({"msg":"ok","value":"3"})"));
    ASSERT_TRUE(RunUntil([&] { return IsOpen(DialogName::TOS_PP); })) << "an unknown version is never accepted";
    EXPECT_TRUE(Written("settings.tos.Version").empty());

    auto* terms = popups->GetActiveDialog(DialogName::TOS_PP);
    Frames(30);
    terms->OnActionButtonClicked(static_cast<int>(TosPpDialogController::ActionButtons::Accept));
    EXPECT_TRUE(RunUntil([&] { return held->Waiting("/me") > 0; })) << "the chain goes on";
    // Accepting lets the chain go on to "/me", but there is no version to record, so neither the
    // version nor the date reaches the server and the device keeps what it had.
    EXPECT_TRUE(Written("settings.tos.Version").empty());
    EXPECT_TRUE(Written("settings.tos.LastAcceptDate").empty());
    EXPECT_EQ(Platform::LocalSettings::Current()->GetInt(App::PRIVACY_VERSION_INT, 0), c.localVersion);
}

INSTANTIATE_TEST_SUITE_P(Cases, TermsWithoutAVersionTest,
                         ::testing::Values(UnknownVersionCase{"no_key_nothing_accepted", std::nullopt, 0},
                                           UnknownVersionCase{"no_key_newer_device", std::nullopt, 4},
                                           UnknownVersionCase{"unreadable", "three", 3},
                                           UnknownVersionCase{"null", "null", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace AppTests
