#pragma once
// The remote logger's record files in one folder, one record line per text line:
//   "data4.txt"   pending records, appended by every log call;
//   "data4t.txt"  the batch in transit, kept until the server accepted it, so a crash or a
//                 failed send never loses it (a leftover is sent before the pending file);
//   "data4r.txt"  scratch file while a refused batch goes back to the end of "data4.txt".
// Not locked itself: the logger holds its file lock around every call. Errors of the file
// system are raised (std::filesystem::filesystem_error or std::runtime_error).
#include <filesystem>
#include <string>
#include <vector>

namespace Ostrel::Analytics {

class RemoteLogFiles {
public:
    static constexpr const char* PENDING = "data4.txt";
    static constexpr const char* IN_TRANSIT = "data4t.txt";
    static constexpr const char* RETURNING = "data4r.txt";

    explicit RemoteLogFiles(const std::filesystem::path& folder);

    // Completes or undoes a return that a crash interrupted; call before anything else.
    void Recover();

    // Appends the lines to the pending file (created when absent). A line cut short by a crash
    // keeps its own line, so it cannot spoil the next record.
    void Append(const std::vector<std::string>& lines);

    bool HasPending() const;
    bool HasInTransit() const;

    // Makes the pending file the batch in transit, unless one is in transit already.
    void BeginTransit();
    std::vector<std::string> ReadInTransit() const;
    // The server has the batch.
    void DropInTransit();
    // Puts the lines at the end of the pending file and drops the batch in transit, as one step
    // that a crash cannot split into a lost or a doubled batch.
    void ReturnInTransit(const std::vector<std::string>& lines);

    const std::filesystem::path& PendingPath() const { return pending_; }
    const std::filesystem::path& InTransitPath() const { return inTransit_; }

private:
    std::filesystem::path pending_;
    std::filesystem::path inTransit_;
    std::filesystem::path returning_;
};

} // namespace Ostrel::Analytics
