#pragma once
// The process's shared HTTP client and worker pool, put in place by the program at start-up
// (tests install fakes). Set before use, from the main thread; read from any thread.
#include <memory>
#include <string>

#include "platform/net/HttpClient.h"
#include "platform/net/ThreadPool.h"

namespace Platform::Net {

std::shared_ptr<HttpClient> SharedHttpClient();
void SetSharedHttpClient(std::shared_ptr<HttpClient> client);

// Certificate authorities (a PEM file) that every connection of the program trusts in place of
// the system's: the HTTP client made at start-up and each socket. Empty: the system's.
std::string TrustedCaFile();
void SetTrustedCaFile(std::string path);

// Made on first use with a few workers when none was set.
std::shared_ptr<ThreadPool> SharedThreadPool();
void SetSharedThreadPool(std::shared_ptr<ThreadPool> pool);

} // namespace Platform::Net
