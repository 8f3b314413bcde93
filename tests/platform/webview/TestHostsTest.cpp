// The browser arguments of the test host names: the loopback mapping of *.example.test only, and
// the key of the given certificate as the one to accept; an unreadable certificate is an error.
#include "platform/webview/TestHosts.h"
#include "support/SpkiHash.h"
#include "support/TempFolder.h"
#include "support/TestCertificates.h"

#include <gtest/gtest.h>

namespace {

using Platform::WebView::TestHostArguments;

// Compares the whole argument list, so an additional argument or a changed order fails the test
// too. The expected key hash is computed by the test support code from the same certificate file.
TEST(TestHostsTest, MapsOnlyTheTestHostsAndAcceptsTheCertificatesKey) {
    TestSupport::TestCertificates certificates;
    ASSERT_TRUE(certificates.Create()) << certificates.Error();
    std::string error;
    auto arguments = TestHostArguments(certificates.TestHostsCertFile(), &error);
    ASSERT_TRUE(arguments) << error;
    EXPECT_EQ(*arguments, (std::vector<std::string>{
                              "--host-resolver-rules=MAP *.example.test 127.0.0.1",
                              "--ignore-certificate-errors-spki-list=" + TestSupport::SpkiHash(certificates.TestHostsCertFile())}));
    // Another certificate names another key.
    auto other = TestHostArguments(certificates.ServerCertFile(), &error);
    ASSERT_TRUE(other);
    // Index 1 is the argument with the key hash. It has to follow the file passed in, or a fixed
    // hash would go unnoticed.
    EXPECT_NE((*other)[1], (*arguments)[1]);
}

// Each bad file must give no arguments and an error that names its path, so the cause can be found
// from the message alone.
TEST(TestHostsTest, AFileThatHoldsNoCertificateIsAnError) {
    TestSupport::TempFolder temp;
    TestSupport::TestCertificates certificates;
    ASSERT_TRUE(certificates.Create()) << certificates.Error();
    struct Case {
        std::string file;
        std::string error;
    };
    // A missing file gets its own message. The others open but yield no certificate: the key file
    // holds a private key instead, and cut.pem has a BEGIN line without its END line.
    const std::vector<Case> cases{
        {(temp.Path() / "missing.pem").string(), "cannot open " + (temp.Path() / "missing.pem").string()},
        {temp.Write("empty.pem", "").string(), (temp.Path() / "empty.pem").string() + " holds no PEM certificate"},
        {certificates.TestHostsKeyFile(), certificates.TestHostsKeyFile() + " holds no PEM certificate"},
        {temp.Write("cut.pem", "-----BEGIN CERTIFICATE-----\nMIIB\n").string(),
         (temp.Path() / "cut.pem").string() + " holds no PEM certificate"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so text left by an earlier one cannot satisfy the comparison.
        std::string error;
        EXPECT_FALSE(TestHostArguments(c.file, &error)) << c.file;
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
