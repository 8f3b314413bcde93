#pragma once
// The Base64 SHA-256 of a certificate's public key (its SubjectPublicKeyInfo), the form a
// browser takes to trust one test key; empty when the file cannot be read.
#include <string>

namespace TestSupport {

std::string SpkiHash(const std::string& certificatePemFile);

} // namespace TestSupport
