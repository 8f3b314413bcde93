#include "platform/webview/TestHosts.h"

#include <cstdio>
#include <memory>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

namespace Platform::WebView {
namespace {

// Base64 of the SHA-256 of the certificate's public key info, as the browser names a key.
std::string KeyHash(X509* cert) {
    unsigned char* der = nullptr;
    // Given a null pointer, OpenSSL allocates the buffer itself, so it has to be released with
    // OPENSSL_free, on the failed hash as well.
    int length = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(cert), &der);
    if (length <= 0) return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    const bool hashed = EVP_Digest(der, static_cast<size_t>(length), digest, &digestLength, EVP_sha256(), nullptr) == 1;
    OPENSSL_free(der);
    if (!hashed) return {};
    // Base64 takes 4 characters per 3 bytes, rounded up: 32 bytes give 4 * 11 = 44.
    // EVP_EncodeBlock also writes a closing zero, which falls on the string's own terminator.
    std::string out(4 * ((digestLength + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), digest, static_cast<int>(digestLength));
    out.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return out;
}

} // namespace

std::optional<std::vector<std::string>> TestHostArguments(const std::string& certificatePemFile, std::string* error) {
    // `error` may be null; the reason is then dropped.
    auto fail = [&](const std::string& why) -> std::optional<std::vector<std::string>> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(certificatePemFile.c_str(), "r"), &std::fclose);
    if (!file) return fail("cannot open " + certificatePemFile);
    std::unique_ptr<X509, void (*)(X509*)> cert(PEM_read_X509(file.get(), nullptr, nullptr, nullptr), &X509_free);
    if (!cert) return fail(certificatePemFile + " holds no PEM certificate");
    const std::string hash = KeyHash(cert.get());
    if (hash.empty()) return fail("the key of " + certificatePemFile + " cannot be read");
    return std::vector<std::string>{std::string("--host-resolver-rules=MAP *.") + kTestHostDomain + " 127.0.0.1",
                                    "--ignore-certificate-errors-spki-list=" + hash};
}

} // namespace Platform::WebView
