#pragma once
// The platform log: info, warning, error and exception lines, sent to every registered sink.
// Any thread may write; sinks are called under the log's lock, in registration order.
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Log {

enum class Level { Info, Warning, Error, Exception };

std::string_view LevelName(Level level);

struct Entry {
    Level level;
    std::string message;
};

using Sink = std::function<void(const Entry&)>;

// Removes its sink when destroyed.
class SinkHandle {
public:
    SinkHandle() = default;
    explicit SinkHandle(int id) : id_(id) {}
    SinkHandle(SinkHandle&& other) noexcept : id_(other.id_) { other.id_ = 0; }
    SinkHandle& operator=(SinkHandle&& other) noexcept;
    SinkHandle(const SinkHandle&) = delete;
    SinkHandle& operator=(const SinkHandle&) = delete;
    ~SinkHandle();
    void Reset();

private:
    int id_ = 0;
};

[[nodiscard]] SinkHandle AddSink(Sink sink);

// The sink used when no other is registered writes to standard error; this switches it.
void SetDefaultSinkEnabled(bool enabled);

void Write(Level level, std::string message);
void Info(std::string message);
void Warning(std::string message);
void Error(std::string message);
void Exception(const std::exception& error);
void Exception(const std::exception_ptr& error);
// The error's own text; "unknown error" for an empty handle or one that is no std::exception.
std::string Describe(const std::exception_ptr& error);

// Keeps every entry written while it lives; for tests and the script driver.
class Capture {
public:
    Capture();
    std::vector<Entry> Entries() const;
    std::vector<std::string> Messages(Level level) const;
    bool Contains(std::string_view fragment) const;
    bool Contains(Level level, std::string_view fragment) const;
    void Clear();

private:
    struct State;
    std::shared_ptr<State> state_;
    SinkHandle handle_;
};

} // namespace Platform::Log
