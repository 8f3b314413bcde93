// The libcurl client against the simulator over HTTPS with a test certificate authority.
#include "CompletionProbe.h"
#include "platform/net/CurlHttpClient.h"
#include "support/PeerProcess.h"
#include "support/SimulatorAdmin.h"
#include "support/TestCertificates.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace NetTest {
namespace {

using namespace Platform::Net;

// Gives each test its own certificates and its own HTTPS simulator with one page to fetch. The
// steps in SetUp depend on each other: the certificate files must exist before the server starts,
// and the address is known only once it has started.
class CurlHttpClientTlsPeerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(certificates_.Create()) << certificates_.Error();
        // Port 0 asks for a free port; the one really used is read back below.
        peer_ = std::make_unique<TestSupport::PeerProcess>(
            "simulator.js",
            std::vector<std::string>{"--port", "0", "--tls", certificates_.ServerCertFile(),
                                     certificates_.ServerKeyFile()});
        ASSERT_TRUE(peer_->Start()) << peer_->Error();
        base_ = "https://127.0.0.1:" + std::to_string(peer_->Port());
        // Built late because it needs the final address, and it must trust the same test authority
        // to reach the simulator over HTTPS.
        admin_.emplace(base_, certificates_.CaFile());
        admin_->Route("GET", "/hc/index.html", TestSupport::SimulatorAnswer::Text("<html>ok</html>"));
    }

    // Makes a new client for each call, since the authority file is fixed at construction. No
    // connection from an earlier call can then hide a failed certificate check.
    HttpResponse Fetch(const std::string& caFile, const std::string& base) {
        CurlHttpClientSettings settings;
        settings.caFile = caFile;
        CurlHttpClient client(settings);
        CompletionProbe probe;
        client.Send({HttpVerb::Get, base + "/hc/index.html"}, probe.Callback());
        EXPECT_TRUE(probe.WaitFor(1));
        client.Shutdown();
        EXPECT_EQ(probe.Count(), 1u);
        auto responses = probe.Responses();
        return responses.empty() ? HttpResponse{} : responses.front();
    }

    // Members are destroyed from last to first, so the server object goes before the certificates
    // it was started with.
    TestSupport::TestCertificates certificates_;
    std::unique_ptr<TestSupport::PeerProcess> peer_;
    std::string base_;
    std::optional<TestSupport::SimulatorAdmin> admin_;
};

TEST_F(CurlHttpClientTlsPeerTest, TrustedTestAuthorityIsAccepted) {
    // The certificate has to match both the numeric address and the host name, so each is fetched.
    for (const std::string& base :
         {base_, "https://localhost:" + std::to_string(peer_->Port())}) {
        SCOPED_TRACE(base);
        auto response = Fetch(certificates_.CaFile(), base);
        EXPECT_EQ(response.kind, HttpResultKind::Success) << response.errorMessage;
        EXPECT_EQ(response.statusCode, 200);
        EXPECT_EQ(response.body, "<html>ok</html>");
    }
}

TEST_F(CurlHttpClientTlsPeerTest, UntrustedCertificateIsRefusedBeforeAnyRequest) {
    struct Case {
        const char* name;
        std::string caFile;
    };
    const Case cases[] = {
        {"another authority", certificates_.OtherCaFile()},
        {"the system's authorities", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto response = Fetch(c.caFile, base_);
        // A failed TLS handshake counts as a connection error with status 0, as no HTTP answer was
        // received.
        EXPECT_EQ(response.kind, HttpResultKind::ConnectionError) << response.errorMessage;
        EXPECT_FALSE(response.errorMessage.empty());
        EXPECT_EQ(response.statusCode, 0);
    }
    // Asked once after both cases, so a request that got through in either of them would show up
    // here.
    EXPECT_TRUE(admin_->Requests().empty());
}

} // namespace
} // namespace NetTest
