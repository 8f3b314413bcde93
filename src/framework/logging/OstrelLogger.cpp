#include "framework/logging/OstrelLogger.h"

#include "framework/exceptions/Exceptions.h"
#include "framework/text/InvariantFormat.h"

namespace Ostrel::Logging {

void OstrelLogger::Exception(const std::exception& error) { Platform::Log::Exception(error); }

void OstrelLogger::Exception(const std::exception_ptr& error) { Platform::Log::Exception(error); }

void OstrelLogger::FixMeAt(std::chrono::system_clock::time_point expiry, std::string_view message,
                           std::chrono::system_clock::time_point now) {
    if (now < expiry) return;
    // The caller's message is not read as a format text, so braces in it cannot break the line.
    throw Exceptions::InvalidOperationException("FIXME: " + std::string(message) + " (This FIXME expired on " +
                                                Text::InvariantFormat::RoundTrip(expiry) +
                                                ", you must fix this to proceed.");
}

void OstrelLogger::WriteFormatted(Platform::Log::Level level, std::string_view format,
                                  std::span<const std::string> values) {
    auto text = Text::CompositeFormat(format, values);
    Platform::Log::Write(level, text ? std::move(*text) : std::string(format));
}

} // namespace Ostrel::Logging
