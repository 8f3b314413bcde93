#pragma once
// The process's shared HTTP client and worker pool, put in place by the program at start-up
// (tests install fakes). Set before use, from the main thread; read from any thread.
#include <memory>

#include "platform/net/HttpClient.h"
#include "platform/net/ThreadPool.h"

namespace Platform::Net {

std::shared_ptr<HttpClient> SharedHttpClient();
void SetSharedHttpClient(std::shared_ptr<HttpClient> client);

// Made on first use with a few workers when none was set.
std::shared_ptr<ThreadPool> SharedThreadPool();
void SetSharedThreadPool(std::shared_ptr<ThreadPool> pool);

} // namespace Platform::Net
