/*
 * Stores what callers report in the component itself; callers find it through the current engine
 * and must handle null when there is no engine or no such component.
 */
#include "platform/sdk/CrashReporting.h"

#include "platform/engine/Engine.h"

namespace Platform::Sdk {

CrashReporting* CrashReporting::Current() {
    Engine* engine = Engine::Current();
    return engine ? engine->FindFirst<CrashReporting>() : nullptr;
}

void CrashReporting::Initialize(const CrashReportingSettings& settings) {
    settings_ = settings;
    initialized_ = true;
    // A repeated start replaces the settings but still counts.
    ++initializeCount_;
}

void CrashReporting::EnableUnhandledErrorReporting(AttachmentsCallback attachments) {
    attachments_ = std::move(attachments);
    unhandledReporting_ = true;
}

void CrashReporting::ReportHandledError(std::string message) { handledErrors_.push_back(std::move(message)); }

} // namespace Platform::Sdk
