#pragma once
// Makes a throw-away certificate authority with a server certificate for 127.0.0.1 and
// localhost, a certificate of that authority for another host name only, an expired one of that
// authority for 127.0.0.1, and a self-signed one,
// with the openssl command, in a temporary folder removed on destruction.
#include <string>

namespace TestSupport {

class TestCertificates {
public:
    TestCertificates();
    ~TestCertificates();
    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;

    // False (with Error() set) when openssl failed.
    bool Create();

    const std::string& CaFile() const { return caFile_; }
    // A second authority that signed nothing here: trusting it must not trust the server.
    const std::string& OtherCaFile() const { return otherCaFile_; }
    const std::string& ServerCertFile() const { return serverCert_; }
    const std::string& ServerKeyFile() const { return serverKey_; }
    // From the test authority, for "other.example" only.
    const std::string& WrongNameCertFile() const { return wrongNameCert_; }
    const std::string& WrongNameKeyFile() const { return wrongNameKey_; }
    // Self-signed for 127.0.0.1.
    const std::string& SelfSignedCertFile() const { return selfCert_; }
    const std::string& SelfSignedKeyFile() const { return selfKey_; }
    // From the test authority for 127.0.0.1 and localhost, already expired.
    const std::string& ExpiredCertFile() const { return expiredCert_; }
    const std::string& ExpiredKeyFile() const { return expiredKey_; }
    // From the test authority for the test host names *.example.test.
    const std::string& TestHostsCertFile() const { return testHostsCert_; }
    const std::string& TestHostsKeyFile() const { return testHostsKey_; }
    const std::string& Folder() const { return dir_; }
    const std::string& Error() const { return error_; }

private:
    bool Run(const std::string& what, std::initializer_list<std::string> args);
    bool MakeAuthority(const std::string& name, const std::string& cert, const std::string& key);
    bool Issue(const std::string& name, const std::string& altNames, const std::string& cert, const std::string& key,
               const std::string& days = "2");

    std::string dir_, caFile_, caKey_, otherCaFile_, otherCaKey_, serverCert_, serverKey_;
    std::string wrongNameCert_, wrongNameKey_, selfCert_, selfKey_, expiredCert_, expiredKey_;
    std::string testHostsCert_, testHostsKey_;
    std::string error_;
};

} // namespace TestSupport
