#pragma once
// The remote logger's record files in one folder, one record line per text line:
//   "data4.txt"   pending records, appended by every log call;
//   "data4t.txt"  the batch in transit, kept until the server accepted it, so a crash or a
//                 failed send never loses it (a leftover is sent before the pending file);
//   "data4r.txt"  scratch file while a batch goes back to the end of "data4.txt" for another try;
//   "data4x.txt"  batches the server refused for good, kept for inspection, bounded in size
//                 (the oldest lines go first);
//   "data4s.txt"  scratch file while "data4t.txt" or "data4x.txt" is rewritten.
// A record line is either the older layout (the Base64 envelope of the record) or "v2:"
// followed by the Base64 envelope of {"uid": id, "record": record}; Base64 holds no ":", so
// the two never mix up.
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
    static constexpr const char* SET_ASIDE = "data4x.txt";
    static constexpr const char* SCRATCH = "data4s.txt";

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
    // Replaces the batch in transit by these lines (the part not sent yet); none drops it.
    void KeepInTransit(const std::vector<std::string>& lines);
    // Adds the lines to the end of the set-aside file and drops its oldest lines until it holds
    // at most maxBytes; returns how many lines were dropped (of the older ones or these).
    std::size_t SetAside(const std::vector<std::string>& lines, std::size_t maxBytes);

    const std::filesystem::path& PendingPath() const { return pending_; }
    const std::filesystem::path& InTransitPath() const { return inTransit_; }
    const std::filesystem::path& SetAsidePath() const { return setAside_; }

private:
    std::filesystem::path pending_;
    std::filesystem::path inTransit_;
    std::filesystem::path returning_;
    std::filesystem::path setAside_;
    std::filesystem::path scratch_;
};

} // namespace Ostrel::Analytics
