#pragma once
// What the analytics services received, for tests of code that reports through the game's
// analytics facade. Constructing a tap (with a test engine current) points the app data folder
// at a folder of its own (the SDK outboxes go there), clears the SDK stand-ins, starts the
// publisher's plug-in on the engine and makes a fresh facade over it; destroying it drops the
// facade and restores the app data folder.
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace TestSupport {

class AnalyticsTap {
public:
    AnalyticsTap();
    ~AnalyticsTap();
    AnalyticsTap(const AnalyticsTap&) = delete;
    AnalyticsTap& operator=(const AnalyticsTap&) = delete;

    // One line per publisher event: "name|se1|se2|se3|ext", the extension string as sent
    // ("" when none was sent).
    std::vector<std::string> Publisher() const;
    // One line per Leanplum event: "name|se1|se2|se3", then "|key=value" for each further
    // parameter in order.
    std::vector<std::string> Leanplum() const;
    // One line per attribution event: "token", then "|key=value" for each callback parameter.
    std::vector<std::string> Adjust() const;
    // The event names each service received, as "publisher:name", "leanplum:name" and
    // "adjust:token", in the order of the services' records.
    std::vector<std::string> Services() const;

    // The fields of one of those lines, split at every "|".
    static std::vector<std::string> Fields(const std::string& line);

    // Forgets what the services received so far.
    void Clear();

private:
    TempFolder folder_;
    std::filesystem::path previousAppData_;
};

} // namespace TestSupport
