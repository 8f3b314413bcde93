/*
 * Owns the one store in use, behind a mutex. The lock covers fetching or swapping the pointer, not
 * the store's later use: a pointer from Current is valid only until the store that SetCurrent
 * hands back is destroyed.
 */
#include "platform/storage/LocalSettings.h"

#include <mutex>

namespace Platform {
namespace {

struct CurrentStore {
    std::mutex mutex;
    std::unique_ptr<LocalSettings> settings;
};

CurrentStore& TheCurrent() {
    static CurrentStore current;
    return current;
}

} // namespace

LocalSettings* LocalSettings::Current() {
    auto& c = TheCurrent();
    std::lock_guard lock(c.mutex);
    return c.settings.get();
}

std::unique_ptr<LocalSettings> LocalSettings::SetCurrent(std::unique_ptr<LocalSettings> settings) {
    auto& c = TheCurrent();
    std::lock_guard lock(c.mutex);
    std::swap(c.settings, settings);
    return settings;
}

} // namespace Platform
