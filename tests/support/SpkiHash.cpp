/*
 * Reads a certificate from a PEM file, encodes its public key as DER, hashes that with SHA-256 and
 * returns the hash as Base64 text.
 */
#include "support/SpkiHash.h"

#include <cstdio>
#include <memory>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

namespace TestSupport {

std::string SpkiHash(const std::string& certificatePemFile) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(certificatePemFile.c_str(), "r"), &std::fclose);
    if (!file) return {};
    std::unique_ptr<X509, void (*)(X509*)> cert(PEM_read_X509(file.get(), nullptr, nullptr, nullptr), &X509_free);
    if (!cert) return {};
    // Starting from null makes i2d_X509_PUBKEY allocate the buffer, which is then ours to release
    // with OPENSSL_free.
    unsigned char* der = nullptr;
    int length = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(cert.get()), &der);
    if (length <= 0) return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    bool hashed = EVP_Digest(der, static_cast<size_t>(length), digest, &digestLength, EVP_sha256(), nullptr) == 1;
    OPENSSL_free(der);
    if (!hashed) return {};
    // Base64 gives 4 characters for each started group of 3 bytes: 32 bytes make 44.
    std::string out(4 * ((digestLength + 2) / 3), '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), digest, static_cast<int>(digestLength));
    out.resize(static_cast<size_t>(written));
    return out;
}

} // namespace TestSupport
