#pragma once
// The framework's logging facade over the platform log (info, warning, error, exception lines).
// Messages with values are composite format texts ("{0} of {1}"); with no values a message is
// written unchanged, braces and all, and so is a format text that does not fit its values.
// Callable from any thread, like the platform log.
#include "framework/text/CompositeFormat.h"
#include "platform/log/Log.h"

#include <chrono>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Ostrel::Logging {

class OstrelLogger {
public:
    // An information line; the channel is not used.
    template <class... Values>
    static void Log(std::string_view channel, std::string_view message, const Values&... values) {
        (void)channel;
        Write(Platform::Log::Level::Info, message, values...);
    }
    template <class... Values>
    static void Info(std::string_view message, const Values&... values) {
        Write(Platform::Log::Level::Info, message, values...);
    }
    template <class... Values>
    static void Warning(std::string_view message, const Values&... values) {
        Write(Platform::Log::Level::Warning, message, values...);
    }
    template <class... Values>
    static void Error(std::string_view message, const Values&... values) {
        Write(Platform::Log::Level::Error, message, values...);
    }
    // Logs nothing, whatever the condition.
    template <class... Values>
    static void Assert(bool, std::string_view, const Values&...) {}

    static void Exception(const std::exception& error);
    static void Exception(const std::exception_ptr& error);

    // Once the expiry time is reached, fails with InvalidOperationException
    // "FIXME: " + message + " (This FIXME expired on " + expiry in "O" + ", you must fix this to proceed."
    // (the parenthesis stays open); before it, does nothing. The values are not used.
    template <class... Values>
    static void FixMe(std::chrono::system_clock::time_point expiry, std::string_view message, const Values&...) {
        FixMeAt(expiry, message, std::chrono::system_clock::now());
    }
    static void FixMeAt(std::chrono::system_clock::time_point expiry, std::string_view message,
                        std::chrono::system_clock::time_point now);

private:
    template <class... Values>
    static void Write(Platform::Log::Level level, std::string_view message, const Values&... values) {
        if constexpr (sizeof...(Values) == 0) {
            Platform::Log::Write(level, std::string(message));
        } else {
            const std::vector<std::string> texts{Text::ToText(values)...};
            WriteFormatted(level, message, texts);
        }
    }
    static void WriteFormatted(Platform::Log::Level level, std::string_view format,
                               std::span<const std::string> values);
};

} // namespace Ostrel::Logging
