/*
 * Runs the game-provider calls of the service against the simulator and checks the statuses,
 * tokens and refusals that come back. Each call is given the success and failure callbacks of its
 * own CallOutcome, and Await on that outcome yields the reply. Several calls may be started before
 * the first wait, so an outcome's record is read directly only after that outcome has been
 * awaited.
 */
#include "SimulatorFixture.h"

using namespace Ostrel::GameHub;
using TestSupport::CallOutcome;

namespace {

using S = GameService;

// The key the simulator's gateway accepts when it is started without a setting of its own.
constexpr const char* kGatewayKey = "simulator-gateway-key";

class ProviderPeerTest : public TestSupport::SimulatorFixture {};

TEST_F(ProviderPeerTest, LaunchTokensDependOnTheHashAndTheGame) {
    CallOutcome<S::ThornaxAPI::TokenResponse> thornax;
    CallOutcome<S::EveriToken::EveriGetTokenResponse> everi, everiOther;
    CallOutcome<S::PlayNGoToken::PlayNGoTokenResponse> playngo;
    service.Thornax->GetToken({"h", "qdv-1000"}, thornax.Success(), thornax.Fail());
    service.everiToken->EveriGetToken("ext", "everi-1002", everi.Success(), everi.Fail());
    service.everiToken->EveriGetToken("ext", "everi-1008", everiOther.Success(), everiOther.Fail());
    service.playNGoToken->PlayNGoGetToken("ext", "playngo-1003", playngo.Success(), playngo.Fail());
    EXPECT_EQ(Await(thornax).Status, "ok");
    // rfind with position 0 can match only at the start, so a result of 0 means the prefix is
    // there. A missing token becomes "" and fails the check without an empty optional being read.
    EXPECT_EQ(thornax.record->Token.value_or("").rfind("thx-", 0), 0u);
    EXPECT_EQ(Await(everi).status, "ok");
    // The hash is "ext" in both calls, so the game alone must make the tokens differ.
    EXPECT_NE(Await(everiOther).token, everi.record->token);
    EXPECT_EQ(Await(playngo).token.value_or("").rfind("png-", 0), 0u);
}

TEST_F(ProviderPeerTest, GatewayCallsCarryTheCallersKeyUnderEachBodysSpelling) {
    CallOutcome<S::ThornaxAPI::BalanceResponse> good, wrong;
    CallOutcome<S::ThornaxAPI::CancelResponse> cancel;
    service.Thornax->GetBalance({kGatewayKey, "t", "u", "g", "r1"}, good.Success(), good.Fail());
    service.Thornax->GetBalance({"not-the-key", "t", "u", "g", "r2"}, wrong.Success(), wrong.Fail());
    service.Thornax->Cancel({kGatewayKey, "t", "r3", "u", "g", 4, "timeout"}, cancel.Success(), cancel.Fail());
    EXPECT_EQ(Await(good).Status, "ok");
    EXPECT_EQ(good.record->RequestId, "r1");
    EXPECT_EQ(Await(wrong).Status, "unauthorized") << "a refusal is still a successful reply";
    EXPECT_EQ(Await(cancel).Status, "ok");
}

TEST_F(ProviderPeerTest, SpinIsReportedWithItsNumbers) {
    CallOutcome<S::ThornaxAPI::SpinResponse> spin, bad;
    service.Thornax->Spin({"h", "paid", 500, 3, 10}, spin.Success(), spin.Fail());
    EXPECT_EQ(Await(spin).Status, "ok");
    // Only the fourth value changes, from 3 to 11, which takes it past the 10 after it.
    service.Thornax->Spin({"h", "paid", 500, 11, 10}, bad.Success(), bad.Fail());
    EXPECT_EQ(Await(bad).Status, "rejected");
}

} // namespace
