#pragma once
// The browser's arguments for runs against local test servers: the test host names
// (*.example.test, a name space that no real host uses) are served from the loopback address,
// and a certificate for them is accepted by its key alone. Nothing else changes: other hosts
// resolve and verify as always. Main thread.
#include <optional>
#include <string>
#include <vector>

namespace Platform::WebView {

inline constexpr const char* kTestHostDomain = "example.test";

// The arguments for the certificate in the PEM file, or none with *error set when it cannot
// be read.
std::optional<std::vector<std::string>> TestHostArguments(const std::string& certificatePemFile, std::string* error);

} // namespace Platform::WebView
