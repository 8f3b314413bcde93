// The player, configuration, key-value and privacy families against the simulator.
#include "server/api/FamilyPeerFixture.h"

using TestSupport::CallOutcome;

namespace {

// The fixture supplies the service, the SignIn helper and an admin handle that lists the requests
// the simulator received.
class PlayerApiPeerTest : public TestSupport::FamilyPeerFixture {};

// Follows one player from sign-in to profile, checking both the decoded records and the requests
// as the server saw them.
TEST_F(PlayerApiPeerTest, GuestSignInThenProfileOfTheSamePlayer) {
    auto auth = SignIn();
    // Both members are optional and are dereferenced or compared below, so the test ends here if
    // either is missing.
    ASSERT_TRUE(auth.Hmac && auth.UserId);
    EXPECT_EQ(auth.ErrorCode, 0);

    CallOutcome<GS::UserAPI::UserInfoResponse> me;
    service.User->Me(*auth.Hmac, me.Success(), me.Fail());
    Await(me);
    ASSERT_TRUE(me.record && me.record->User) << me.failure;
    EXPECT_EQ(me.record->User->ID, auth.UserId);
    EXPECT_GT(me.record->User->Coins, 0);
    ASSERT_TRUE(me.record->User->Devices);
    ASSERT_EQ(me.record->User->Devices->size(), 1u);

    auto requests = admin->Requests();
    // The sign-in and the profile call, in that order. The list is taken before the further
    // sign-ins at the end, which would otherwise add to the count.
    ASSERT_EQ(requests.size(), 2u);
    auto signInBody = nlohmann::json::parse(requests[0].body);
    EXPECT_EQ(me.record->User->Devices->at(0).DeviceId.at(0).Type, signInBody["platform"].get<std::string>())
        << "the server keeps the device the sign-in described";
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[1].path, "/me");
    EXPECT_EQ(requests[1].body, "");

    // These two run last on purpose: the first passes the known id and has to get it back, the
    // second passes none and has to get a different one.
    EXPECT_EQ(SignIn(auth.UserId).UserId, auth.UserId) << "the cached user id signs in as the same player";
    EXPECT_NE(SignIn().UserId, auth.UserId) << "no user id is a new guest, whatever the device";
}

// An error reply has to reach the fail callback exactly once, with the server's own text as its
// message.
TEST_F(PlayerApiPeerTest, ProfileWithAnUnknownSessionFailsWithTheServersMessage) {
    CallOutcome<GS::UserAPI::UserInfoResponse> me;
    service.User->Me("not-a-session", me.Success(), me.Fail());
    Await(me);
    EXPECT_EQ(me.failures, 1);
    EXPECT_EQ(me.failure, "Invalid session");
}

// Sends an accepted and a refused nickname for the same player. Both come back through the success
// callback and differ only in errorCode, so a caller has to look at the code and not just at which
// callback ran.
TEST_F(PlayerApiPeerTest, ProfileUpdatesAnswerWithTheirErrorCode) {
    auto auth = SignIn();
    CallOutcome<GS::UserAPI::NicknameResponse> good, bad;
    service.User->UpdateNickname({auth.Hmac, "Lucky7"}, good.Success(), good.Fail());
    service.User->UpdateNickname({auth.Hmac, "x"}, bad.Success(), bad.Fail());
    Await(good);
    Await(bad);
    ASSERT_TRUE(good.record && bad.record);
    EXPECT_EQ(good.record->errorCode, 0);
    EXPECT_NE(bad.record->errorCode, 0) << "a refused update is a business failure in a successful reply";

    // Read after both updates have been answered, so it also shows that the refused "x" did not
    // replace "Lucky7".
    CallOutcome<GS::UserAPI::UserInfoResponse> me;
    service.User->Me(*auth.Hmac, me.Success(), me.Fail());
    Await(me);
    EXPECT_EQ(me.record->User->Nickname, "Lucky7");
}

// Takes one key through its whole life: set, read, listed, deleted and gone. Each step is awaited
// before the next because it relies on what the previous one left on the server.
TEST_F(PlayerApiPeerTest, KeyValueStoreKeepsValuesPerPlayer) {
    auto auth = SignIn();
    GS::KeyValueStoreAPI::UserData data;
    data.Key = "data.tutorial";
    data.Value = "1";
    data.Hash = auth.Hmac;
    CallOutcome<GS::KeyValueStoreAPI::SetUserDataResponse> set;
    service.KeyValueStore->SetUserData(data, set.Success(), set.Fail());
    Await(set);
    EXPECT_EQ(set.record->Msg, "ok");

    CallOutcome<GS::KeyValueStoreAPI::UserDataResponse> get;
    service.KeyValueStore->GetUserData({auth.Hmac, "data.tutorial"}, get.Success(), get.Fail());
    Await(get);
    EXPECT_EQ(get.record->Value, "1");

    CallOutcome<GS::KeyValueStoreAPI::AllUserDataResponse> all;
    service.KeyValueStore->GetAllUserData(*auth.Hmac, all.Success(), all.Fail());
    Await(all);
    ASSERT_TRUE(all.record && all.record->Values);
    // A new guest starts with no stored values, so the one just set is the only entry.
    ASSERT_EQ(all.record->Values->size(), 1u);
    EXPECT_EQ(all.record->Values->at(0).Key, "data.tutorial");

    CallOutcome<GS::StatusResponse> removed;
    service.KeyValueStore->DeleteUserData({auth.Hmac, "data.tutorial"}, removed.Success(), removed.Fail());
    Await(removed);
    EXPECT_EQ(removed.record->Msg, "ok");

    CallOutcome<GS::KeyValueStoreAPI::AllUserDataResponse> empty;
    service.KeyValueStore->GetAllUserData(*auth.Hmac, empty.Success(), empty.Fail());
    Await(empty);
    // After the last key is deleted the list is still sent, but empty. A missing list would fail
    // here.
    EXPECT_TRUE(empty.record->Values && empty.record->Values->empty());
}

TEST_F(PlayerApiPeerTest, ConfigurationGroupsLoadAndAreFoundByName) {
    // The success callback of this call carries no record, so a flag and a text stand in for a
    // CallOutcome.
    bool loaded = false;
    std::string failure;
    service.Config->FetchConfigGroups([&] { loaded = true; }, [&](const std::string& text) { failure = text; });
    // Waits for either result, so a failure ends the wait at once and its text is shown by the
    // next line.
    ASSERT_TRUE(RunUntil([&] { return loaded || !failure.empty(); }));
    ASSERT_TRUE(loaded) << failure;
    // The lookup takes no callback and answers from the groups the fetch has loaded, which is why
    // it has to come after the wait.
    auto rva = service.Config->GetConfigGroupByName(GS::ConfigAPI::REWARDED_VIDEO_DETAILS);
    ASSERT_TRUE(rva && rva->Data);
    EXPECT_TRUE(rva->Id);
    bool hasSessionLimit = false;
    for (const auto& kv : *rva->Data) hasSessionLimit |= kv.Key == GS::ConfigAPI::REWARDED_VIDEO_MAX_ADS_SESSION;
    EXPECT_TRUE(hasSessionLimit);

    CallOutcome<GS::ConfigAPI::GroupSearchResponse> search;
    // Page 1 with one group per page, so the reply may hold a single group however many match.
    service.Config->GroupSearch("mobile", 1, 1, search.Success(), search.Fail());
    Await(search);
    ASSERT_TRUE(search.record && search.record->Groups);
    EXPECT_EQ(search.record->Groups->size(), 1u);
}

TEST_F(PlayerApiPeerTest, ConsentsAreStoredAndReadBack) {
    auto auth = SignIn();
    GS::GDPRAPI::SetUserConsentRequest request;
    request.Hash = auth.Hmac;
    request.consents.emplace_back(std::chrono::system_clock::now(), "email", true);
    CallOutcome<GS::GDPRAPI::SetUserConsentResponse> set;
    service.GDPR->SetUserConsents(request, set.Success(), set.Fail());
    Await(set);
    EXPECT_EQ(set.record->message, "ok");

    CallOutcome<GS::GDPRAPI::GetUserConsentResponse> get;
    service.GDPR->GetUserConsents({auth.Hmac}, get.Success(), get.Fail());
    Await(get);
    ASSERT_EQ(get.record->consents.size(), 1u);
    EXPECT_EQ(get.record->consents[0].ConsentType, "email");
    EXPECT_TRUE(get.record->consents[0].Answer);
    // Compared with the time held in the request, so precision lost while writing, storing or
    // reading it back would show as a difference.
    EXPECT_EQ(get.record->consents[0].Timestamp, request.consents[0].Timestamp);
}

} // namespace
