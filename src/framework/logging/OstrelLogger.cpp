#include "framework/logging/OstrelLogger.h"

#include "framework/exceptions/Exceptions.h"
#include "framework/text/InvariantFormat.h"
#include "platform/engine/GameObject.h"

#include <ctime>

namespace Ostrel::Logging {

void OstrelLogger::Exception(const std::exception& error) { Exception(nullptr, error); }

void OstrelLogger::Exception(const std::exception_ptr& error) { Exception(nullptr, error); }

void OstrelLogger::Exception(Context context, const std::exception& error) {
    WriteLine(context, Platform::Log::Level::Exception, error.what());
}

void OstrelLogger::Exception(Context context, const std::exception_ptr& error) {
    WriteLine(context, Platform::Log::Level::Exception, Platform::Log::Describe(error));
}

void OstrelLogger::FixMeAt(std::chrono::system_clock::time_point expiry, std::string_view message,
                           std::chrono::system_clock::time_point localNow) {
    if (localNow < expiry) return;
    // The expiry already counts wall-clock time, so its count is relabelled as local time; a zone
    // conversion here would shift the printed hour.
    const std::chrono::local_time<std::chrono::system_clock::duration> wallClock(expiry.time_since_epoch());
    // The caller's message is not read as a format text, so braces in it cannot break the line.
    throw Exceptions::InvalidProgramException("FIXME: " + std::string(message) + " (This FIXME expired on " +
                                              Text::InvariantFormat::GeneralDateTime(wallClock) +
                                              ", you must fix this to proceed.");
}

std::chrono::system_clock::time_point OstrelLogger::LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Adding the zone's offset makes the result comparable with a wall-clock expiry: 12:00 UTC
    // with an offset of 7200 seconds becomes 14:00.
    return std::chrono::system_clock::now() + std::chrono::seconds(local.tm_gmtoff);
}

void OstrelLogger::WriteFormatted(Context context, Platform::Log::Level level, std::string_view format,
                                  std::span<const std::string> values) {
    auto text = Text::CompositeFormat(format, values);
    WriteLine(context, level, text ? std::move(*text) : std::string(format));
}

void OstrelLogger::WriteLine(Context context, Platform::Log::Level level, std::string text) {
    if (context) text = "[" + context->Name() + "] " + text;
    Platform::Log::Write(level, std::move(text));
}

} // namespace Ostrel::Logging
