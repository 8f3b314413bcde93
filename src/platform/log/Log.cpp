/*
 * Passes each log entry to the registered sinks, or to stderr when there are none and the default
 * output is enabled. One mutex guards the sink list, the id counter and the default flag, so
 * writing and registering may happen on different threads. A SinkHandle keeps its sink registered
 * until it is reset, overwritten or destroyed, and Capture is built on such a handle.
 */
#include "platform/log/Log.h"

#include <cstdio>
#include <mutex>

namespace Platform::Log {
namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::pair<int, Sink>> sinks;
    int nextId = 1;
    bool defaultEnabled = true;
};

// Built on first use, so logging works even during the static initialisation of other sources.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

void RemoveSink(int id) {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.sinks, [id](const auto& s) { return s.first == id; });
}

} // namespace

std::string_view LevelName(Level level) {
    switch (level) {
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
    case Level::Exception: return "exception";
    }
    // Reached only by a value outside the enum. Each result is a literal and so ends in a NUL,
    // which the %s in Write relies on.
    return "?";
}

SinkHandle& SinkHandle::operator=(SinkHandle&& other) noexcept {
    if (this != &other) {
        // Removes the sink held so far, which would otherwise stay registered with no handle to
        // remove it.
        Reset();
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

SinkHandle::~SinkHandle() { Reset(); }

void SinkHandle::Reset() {
    if (id_ != 0) RemoveSink(id_);
    id_ = 0;
}

SinkHandle AddSink(Sink sink) {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    // Ids start at 1, which leaves 0 to mark a handle that holds no sink.
    int id = r.nextId++;
    r.sinks.emplace_back(id, std::move(sink));
    return SinkHandle(id);
}

void SetDefaultSinkEnabled(bool enabled) {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.defaultEnabled = enabled;
}

void Write(Level level, std::string message) {
    auto& r = TheRegistry();
    Entry entry{level, std::move(message)};
    // Held while the sinks run, so a sink must not log, add or remove a sink on the same thread:
    // the mutex is not recursive.
    std::lock_guard lock(r.mutex);
    if (r.sinks.empty()) {
        if (r.defaultEnabled)
            std::fprintf(stderr, "[%s] %s\n", LevelName(level).data(), entry.message.c_str());
        return;
    }
    for (auto& [id, sink] : r.sinks) sink(entry);
}

void Info(std::string message) { Write(Level::Info, std::move(message)); }
void Warning(std::string message) { Write(Level::Warning, std::move(message)); }
void Error(std::string message) { Write(Level::Error, std::move(message)); }
void Exception(const std::exception& error) { Write(Level::Exception, error.what()); }

void Exception(const std::exception_ptr& error) { Write(Level::Exception, Describe(error)); }

std::string Describe(const std::exception_ptr& error) {
    // Rethrowing a null exception_ptr is undefined, so it is answered first.
    if (!error) return "unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

struct Capture::State {
    mutable std::mutex mutex;
    std::vector<Entry> entries;
};

Capture::Capture() : state_(std::make_shared<State>()) {
    // The sink shares ownership of the state and does not refer to the Capture itself, so its
    // target does not depend on that object's address or lifetime.
    handle_ = AddSink([state = state_](const Entry& e) {
        std::lock_guard lock(state->mutex);
        state->entries.push_back(e);
    });
}

std::vector<Entry> Capture::Entries() const {
    std::lock_guard lock(state_->mutex);
    // Returns a copy, so callers can go through the entries without the lock while other threads
    // keep logging.
    return state_->entries;
}

std::vector<std::string> Capture::Messages(Level level) const {
    std::vector<std::string> out;
    for (auto& e : Entries())
        if (e.level == level) out.push_back(e.message);
    return out;
}

bool Capture::Contains(std::string_view fragment) const {
    for (auto& e : Entries())
        if (e.message.find(fragment) != std::string::npos) return true;
    return false;
}

bool Capture::Contains(Level level, std::string_view fragment) const {
    for (auto& e : Entries())
        if (e.level == level && e.message.find(fragment) != std::string::npos) return true;
    return false;
}

void Capture::Clear() {
    std::lock_guard lock(state_->mutex);
    state_->entries.clear();
}

} // namespace Platform::Log
