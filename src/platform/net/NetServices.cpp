/*
 * Keeps the process-wide client, pool and CA path behind one mutex. Getters return copies, so a
 * caller's client or pool stays alive after a setter replaces it.
 */
#include "platform/net/NetServices.h"

#include <mutex>

namespace Platform::Net {
namespace {
std::mutex g_mutex;
std::shared_ptr<HttpClient> g_client;
std::shared_ptr<ThreadPool> g_pool;
std::string g_caFile;
} // namespace

std::shared_ptr<HttpClient> SharedHttpClient() {
    std::lock_guard lock(g_mutex);
    return g_client;
}

void SetSharedHttpClient(std::shared_ptr<HttpClient> client) {
    std::lock_guard lock(g_mutex);
    g_client = std::move(client);
}

std::string TrustedCaFile() {
    std::lock_guard lock(g_mutex);
    return g_caFile;
}

void SetTrustedCaFile(std::string path) {
    std::lock_guard lock(g_mutex);
    g_caFile = std::move(path);
}

std::shared_ptr<ThreadPool> SharedThreadPool() {
    std::lock_guard lock(g_mutex);
    // Made under the lock, so two first callers get the same pool; after a null is set, the next
    // call makes a new one.
    if (!g_pool) g_pool = std::make_shared<ThreadPool>(4);
    return g_pool;
}

void SetSharedThreadPool(std::shared_ptr<ThreadPool> pool) {
    std::lock_guard lock(g_mutex);
    g_pool = std::move(pool);
}

} // namespace Platform::Net
