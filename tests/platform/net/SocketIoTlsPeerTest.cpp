/*
 * Runs the Socket.IO client over TLS against a server in a separate process and checks which
 * server certificates it accepts. A table row picks the certificate and key the server presents
 * and the CA file the client trusts. The single test body starts the server, connects, and then
 * follows the accepted or the refused path. An accepted connection has to carry an echo round
 * trip; a refused one has to report its cause without the server seeing a connection.
 */
#include <gtest/gtest.h>

#include "SocketIoTestSupport.h"
#include "support/PeerProcess.h"

namespace Platform::Net {
namespace {

using namespace SocketIoTest;

// Member pointers let the table name fields of the certificate set, which the test body fetches
// only when it runs.
struct TlsCase {
    const char* name;
    std::string Certificates::*cert;
    std::string Certificates::*key;
    bool trusted;
    const char* cause = ""; // named in the error of a refused certificate
    std::string Certificates::*trustedCa = &Certificates::CaFile;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes.
void PrintTo(const TlsCase& c, std::ostream* os) { *os << c.name; }

class SocketIoTlsPeerTest : public ::testing::TestWithParam<TlsCase> {};

TEST_P(SocketIoTlsPeerTest, AcceptsOnlyATrustedCertificateForTheHost) {
    const auto& certs = TestCertificates();
    ASSERT_TRUE(certs.Error.empty()) << certs.Error;
    const auto& c = GetParam();
    TestSupport::PeerProcess server("socketio-server.js", {"--port", "0", "--tls", certs.*c.cert, certs.*c.key});
    ASSERT_TRUE(server.Start()) << server.Error();

    Recorder recorder;
    auto options = FastOptions();
    options.CaFile = certs.*c.trustedCa;
    // A refused certificate then ends in one failed attempt, not a series of retries.
    options.Reconnection = false;
    SocketIoClient client("https://127.0.0.1:" + std::to_string(server.Port()), options);
    recorder.Attach(client, {"echo"});
    client.Connect();

    if (c.trusted) {
        ASSERT_TRUE(recorder.WaitFor("connect")) << server.Output();
        client.Emit("cmd", {{{"op", "emit"}, {"event", "echo"}, {"args", {"over tls"}}}});
        EXPECT_TRUE(recorder.WaitFor("echo [\"over tls\"]"));
    } else {
        ASSERT_TRUE(recorder.WaitForPrefix("error ")) << server.Output();
        // The error has to be the first recorded line, with the cause right after the general
        // text, as in "certificate verify failed: certificate has expired".
        EXPECT_NE(recorder.Lines()[0].find(std::string("certificate verify failed: ") + c.cause), std::string::npos)
            << recorder.Lines()[0];
        EXPECT_EQ(recorder.Count("connect"), 0);
        EXPECT_EQ(CountLines(server.Output(), "CONNECTION 1"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Certificates, SocketIoTlsPeerTest,
    ::testing::Values(TlsCase{"SignedByTheTestCa", &Certificates::GoodCert, &Certificates::GoodKey, true},
                      TlsCase{"SelfSigned", &Certificates::SelfCert, &Certificates::SelfKey, false,
                              "self-signed certificate"},
                      TlsCase{"ForAnotherHostName", &Certificates::WrongNameCert, &Certificates::WrongNameKey, false,
                              "IP address mismatch"},
                      TlsCase{"Expired", &Certificates::ExpiredCert, &Certificates::ExpiredKey, false,
                              "certificate has expired"},
                      TlsCase{"FromAnUnknownAuthority", &Certificates::GoodCert, &Certificates::GoodKey, false,
                              "unable to get local issuer certificate", &Certificates::OtherCaFile}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Platform::Net
