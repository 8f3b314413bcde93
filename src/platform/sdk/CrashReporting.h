#pragma once
// The crash and usage reporting service stand-in: a component on its own persistent scene
// object. It records the settings it was started with, whether unhandled errors are reported,
// and every handled-error report, so tests and the script driver can read them back.
// Main thread only.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace Platform::Sdk {

struct CrashReportingSettings {
    bool usageAnalytics = false;
    bool crashReports = false;
    bool inAppDistribution = false;
    bool operator==(const CrashReportingSettings&) const = default;
};

class CrashReporting : public Component {
public:
    // Extra files to attach to a crash report; the framework passes none.
    using AttachmentsCallback = std::function<std::vector<std::string>()>;

    // The live service of the current engine, or null before one started.
    static CrashReporting* Current();

    void Initialize(const CrashReportingSettings& settings);
    void EnableUnhandledErrorReporting(AttachmentsCallback attachments = nullptr);
    void ReportHandledError(std::string message);
    // A value attached to every later report ("userId").
    void SetUserMetadata(const std::string& key, const std::string& value) { userMetadata_[key] = value; }

    bool Initialized() const { return initialized_; }
    int InitializeCount() const { return initializeCount_; }
    const CrashReportingSettings& Settings() const { return settings_; }
    bool UnhandledErrorReportingEnabled() const { return unhandledReporting_; }
    bool HasAttachmentsCallback() const { return static_cast<bool>(attachments_); }
    const std::vector<std::string>& HandledErrors() const { return handledErrors_; }
    const std::map<std::string, std::string>& UserMetadata() const { return userMetadata_; }

private:
    CrashReportingSettings settings_;
    AttachmentsCallback attachments_;
    std::vector<std::string> handledErrors_;
    std::map<std::string, std::string> userMetadata_;
    bool initialized_ = false;
    int initializeCount_ = 0;
    bool unhandledReporting_ = false;
};

} // namespace Platform::Sdk
