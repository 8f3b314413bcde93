// The session's server spin report against the simulator's hub, which refuses a spin numbered 0.
#include "games/session/MachineManager.h"
#include "server/api/SimulatorFixture.h"

namespace {

using S = Ostrel::GameHub::GameService;
using TestSupport::CallOutcome;

// Builds the session's spin request for a wager, sends it through the game-hub service to the
// simulator, and checks both the answer and the body that arrived.
class SpinReportTest : public TestSupport::SimulatorFixture {};

TEST_F(SpinReportTest, TheHubAcceptsTheSessionsReportOfARound) {
    const auto request = MachineManager::SpinReportFor("hash.ext", 250);
    EXPECT_EQ(request.Hash, "hash.ext");
    EXPECT_EQ(request.SpinType, "basic");
    CallOutcome<S::ThornaxAPI::SpinResponse> spin;
    service.Thornax->Spin(request, spin.Success(), spin.Fail());
    EXPECT_EQ(Await(spin).Status, "ok");
    // The last recorded request must be the spin, so nothing may be sent in between. A missing
    // spinnumber reads as 0 and fails the check below.
    const auto sent = nlohmann::json::parse(admin->Requests().back().body);
    EXPECT_EQ(sent.value("wager", 0), 250);
    EXPECT_EQ(sent.value("spinnumber", 0), 1);
}

} // namespace
