/*
 * Builds a set of keys and certificates by running the openssl command in a fresh folder. Create
 * fixes the file paths first, because the later steps read them, then runs a chain that stops at
 * the first failure: two authorities, four certificates signed by the first of them, and a
 * self-signed one. Each command goes through Run, which waits for the child process and turns a
 * failure into the text in error_. The destructor deletes the folder with the keys in it.
 */
#include "support/TestCertificates.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves this declaration to the program; it is used to give openssl the test's own
// environment.
extern char** environ;

namespace TestSupport {

TestCertificates::TestCertificates() = default;

TestCertificates::~TestCertificates() {
    // dir_ stays empty until mkdtemp has succeeded, so an object without a folder removes nothing.
    if (!dir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
}

// Returns true only when openssl started, exited normally and gave code 0. The what text completes
// the sentence "openssl failed to ...".
bool TestCertificates::Run(const std::string& what, std::initializer_list<std::string> args) {
    std::vector<std::string> argv{"openssl"};
    argv.insert(argv.end(), args);
    std::vector<char*> raw;
    // The pointers lead into the strings of argv, so argv must not change from here until the
    // spawn. The null that follows marks the end of the list.
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);

    std::string log = dir_ + "/openssl.log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // If openssl reads its standard input, it meets the end of the file instead of waiting for
    // someone to type.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // This must follow the opening of the log, since it copies whatever standard output is at that
    // moment.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    int spawned = posix_spawnp(&pid, "openssl", &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // The order matters: after a failed spawn there is no child to wait for. A child ended by a
    // signal fails the WIFEXITED test and counts as an error too.
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::ifstream in(log);
        std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        error_ = "openssl failed to " + what + ": " + output;
        return false;
    }
    return true;
}

bool TestCertificates::MakeAuthority(const std::string& name, const std::string& cert,
                                     const std::string& key) {
    return Run("make " + name,
               {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=" + name,
                "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                "keyUsage=critical,keyCertSign,cRLSign"});
}

bool TestCertificates::Issue(const std::string& name, const std::string& altNames, const std::string& cert,
                             const std::string& key, const std::string& days) {
    std::string csr = dir_ + "/" + name + ".csr";
    std::string extensions = dir_ + "/" + name + ".ext";
    {
        // The inner block closes the stream, so the extensions are on disk before openssl reads
        // them.
        std::ofstream ext(extensions);
        ext << "subjectAltName=" << altNames << "\n"
            << "basicConstraints=CA:FALSE\n"
               "keyUsage=critical,digitalSignature,keyEncipherment\n"
               "extendedKeyUsage=serverAuth\n";
    }
    return Run("make the " + name + " request",
               {"req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key,
                "-out", csr, "-subj", "/CN=" + name}) &&
           Run("sign the " + name + " certificate",
               {"x509", "-req", "-in", csr, "-CA", caFile_, "-CAkey", caKey_, "-CAcreateserial", "-out", cert,
                "-days", days, "-extfile", extensions});
}

bool TestCertificates::Create() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestro-certs-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        error_ = "could not make a temporary folder";
        return false;
    }
    dir_ = pattern;
    caFile_ = dir_ + "/ca.pem";
    caKey_ = dir_ + "/ca.key";
    otherCaFile_ = dir_ + "/other-ca.pem";
    otherCaKey_ = dir_ + "/other-ca.key";
    serverCert_ = dir_ + "/server.pem";
    serverKey_ = dir_ + "/server.key";
    wrongNameCert_ = dir_ + "/wrongname.pem";
    wrongNameKey_ = dir_ + "/wrongname.key";
    selfCert_ = dir_ + "/self.pem";
    selfKey_ = dir_ + "/self.key";
    expiredCert_ = dir_ + "/expired.pem";
    expiredKey_ = dir_ + "/expired.key";
    testHostsCert_ = dir_ + "/example-test.pem";
    testHostsKey_ = dir_ + "/example-test.key";
    return MakeAuthority("Kestro Test CA", caFile_, caKey_) &&
           MakeAuthority("Kestro Other CA", otherCaFile_, otherCaKey_) &&
           Issue("localhost", "IP:127.0.0.1,DNS:localhost", serverCert_, serverKey_) &&
           Issue("other.example", "DNS:other.example", wrongNameCert_, wrongNameKey_) &&
           Issue("example.test", "DNS:*.example.test,DNS:example.test", testHostsCert_, testHostsKey_) &&
           // Ends a day before it starts, so it is expired from the first moment.
           Issue("expired", "IP:127.0.0.1,DNS:localhost", expiredCert_, expiredKey_, "-1") &&
           Run("make the self-signed certificate",
               {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                selfKey_, "-out", selfCert_, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                "subjectAltName=IP:127.0.0.1"});
}

} // namespace TestSupport
