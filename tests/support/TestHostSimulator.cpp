/*
 * Starts the simulator as a child process with the shared test certificate and prepares the
 * browser arguments that belong to it. Start takes the certificates, then the arguments, then the
 * process, and the first step that fails leaves its message in error_.
 */
#include "support/TestHostSimulator.h"

#include <memory>

#include "platform/webview/TestHosts.h"
#include "support/TestCertificates.h"

namespace TestSupport {

TestHostSimulator::TestHostSimulator(std::vector<std::string> extraArgs) : extraArgs_(std::move(extraArgs)) {}

// A failed first attempt is remembered, not repeated: later calls return null with the same
// message.
TestCertificates* TestHostSimulator::Certificates(std::string& error) {
    // Made on first use and removed with their folder at the end of the program.
    static std::unique_ptr<TestCertificates> made;
    static bool created = false;
    if (!made) {
        made = std::make_unique<TestCertificates>();
        created = made->Create();
    }
    if (!created) {
        error = "test certificates: " + made->Error();
        return nullptr;
    }
    return made.get();
}

bool TestHostSimulator::Start() {
    auto* certificates = Certificates(error_);
    if (!certificates) return false;
    auto arguments = Platform::WebView::TestHostArguments(certificates->TestHostsCertFile(), &error_);
    if (!arguments) return false;
    browserArguments_ = *arguments;
    std::vector<std::string> args{"--port", "0", "--test-hosts", certificates->TestHostsCertFile(),
                                  certificates->TestHostsKeyFile()};
    args.insert(args.end(), extraArgs_.begin(), extraArgs_.end());
    // The peer is made only here, so Port() gives 0 and BaseUrl() an empty string before this
    // point.
    peer_.emplace("simulator.js", std::move(args));
    if (!peer_->Start()) {
        error_ = peer_->Error();
        return false;
    }
    return true;
}

std::string TestHostSimulator::PagesOrigin() const {
    return std::string("https://games.") + Platform::WebView::kTestHostDomain + ":" + std::to_string(Port());
}

// Returns a reference, so the failure case needs a string that outlives the call. This may itself
// make the certificates if nothing has asked for them yet.
const std::string& TestHostSimulator::CertFile() const {
    static const std::string none;
    std::string ignored;
    auto* certificates = Certificates(ignored);
    return certificates ? certificates->TestHostsCertFile() : none;
}

} // namespace TestSupport
