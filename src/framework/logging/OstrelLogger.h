#pragma once
// The framework's logging facade over the platform log (info, warning, error, exception lines).
// Messages with values are composite format texts ("{0} of {1}"); with no values a message is
// written unchanged, braces and all, and so is a format text that does not fit its values.
// The overloads taking a scene object first name it as the line's context: "[Name] message".
// Callable from any thread, like the platform log; a context is only read for its name.
#include "framework/text/CompositeFormat.h"
#include "platform/log/Log.h"

#include <chrono>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class GameObject;
}

namespace Ostrel::Logging {

class OstrelLogger {
public:
    using Context = const Platform::GameObject*;

    // An information line; the channel is not used.
    template <class... Values>
    static void Log(std::string_view channel, std::string_view message, const Values&... values) {
        (void)channel;
        Write(nullptr, Platform::Log::Level::Info, message, values...);
    }
    template <class... Values>
    static void Log(Context context, std::string_view channel, std::string_view message, const Values&... values) {
        (void)channel;
        Write(context, Platform::Log::Level::Info, message, values...);
    }
    template <class... Values>
    static void Info(std::string_view message, const Values&... values) {
        Write(nullptr, Platform::Log::Level::Info, message, values...);
    }
    template <class... Values>
    static void Info(Context context, std::string_view message, const Values&... values) {
        Write(context, Platform::Log::Level::Info, message, values...);
    }
    template <class... Values>
    static void Warning(std::string_view message, const Values&... values) {
        Write(nullptr, Platform::Log::Level::Warning, message, values...);
    }
    template <class... Values>
    static void Warning(Context context, std::string_view message, const Values&... values) {
        Write(context, Platform::Log::Level::Warning, message, values...);
    }
    template <class... Values>
    static void Error(std::string_view message, const Values&... values) {
        Write(nullptr, Platform::Log::Level::Error, message, values...);
    }
    template <class... Values>
    static void Error(Context context, std::string_view message, const Values&... values) {
        Write(context, Platform::Log::Level::Error, message, values...);
    }
    // Logs nothing, whatever the condition.
    template <class... Values>
    static void Assert(bool, std::string_view, const Values&...) {}
    template <class... Values>
    static void Assert(Context, bool, std::string_view, const Values&...) {}

    static void Exception(const std::exception& error);
    // An empty handle writes "unknown error" rather than rethrowing nothing.
    static void Exception(const std::exception_ptr& error);
    static void Exception(Context context, const std::exception& error);
    static void Exception(Context context, const std::exception_ptr& error);

    // Once the local date and time reaches the expiry (a wall-clock time), fails with
    // InvalidProgramException "FIXME: " + message + " (This FIXME expired on " + expiry in the
    // general pattern "MM/dd/yyyy HH:mm:ss" + ", you must fix this to proceed." (the parenthesis
    // stays open); before it, does nothing. The values are not used.
    template <class... Values>
    static void FixMe(std::chrono::system_clock::time_point expiry, std::string_view message, const Values&...) {
        FixMeAt(expiry, message, LocalNow());
    }
    static void FixMeAt(std::chrono::system_clock::time_point expiry, std::string_view message,
                        std::chrono::system_clock::time_point localNow);

private:
    template <class... Values>
    static void Write(Context context, Platform::Log::Level level, std::string_view message, const Values&... values) {
        if constexpr (sizeof...(Values) == 0) {
            WriteLine(context, level, std::string(message));
        } else {
            const std::vector<std::string> texts{Text::ToText(values)...};
            WriteFormatted(context, level, message, texts);
        }
    }
    static void WriteFormatted(Context context, Platform::Log::Level level, std::string_view format,
                               std::span<const std::string> values);
    static void WriteLine(Context context, Platform::Log::Level level, std::string text);
    // The wall-clock time here now, read from the system clock and the zone's offset.
    static std::chrono::system_clock::time_point LocalNow();
};

} // namespace Ostrel::Logging
