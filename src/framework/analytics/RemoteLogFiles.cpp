/*
 * Keeps log lines in files within one folder so that a batch being sent survives a restart. Append
 * adds to the pending file and BeginTransit renames that file into the batch in transit, which is
 * then dropped, cut down by KeepInTransit or merged back by ReturnInTransit. SetAside maintains a
 * separate file with a size limit. Whole-file rewrites go to a side file that is renamed over its
 * target, and Recover settles what an interrupted one left. The methods take no lock, so calls
 * must not overlap.
 */
#include "framework/analytics/RemoteLogFiles.h"

#include <deque>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Ostrel::Analytics {

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Tells a read error from the normal end of file; otherwise a rewrite could save a shortened
    // copy.
    if (in.bad()) throw std::runtime_error("cannot read " + file.string());
    return bytes;
}

void AddLines(std::string& bytes, const std::vector<std::string>& lines) {
    // Closes an unfinished last line so the first new one is not glued to it: "a\nb" plus "c"
    // gives "a\nb\nc\n".
    if (!bytes.empty() && bytes.back() != '\n') bytes += '\n';
    for (const auto& line : lines) {
        bytes += line;
        bytes += '\n';
    }
}

void Write(const fs::path& file, const std::string& bytes, std::ios::openmode mode) {
    std::ofstream out(file, std::ios::binary | mode);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Checked after close, because buffered bytes may fail only when flushed; a failed open shows
    // up here too.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

// Inner empty lines are kept, but a final line break adds none: "a\r\n\nb\n" gives "a", "" and
// "b".
std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

} // namespace

RemoteLogFiles::RemoteLogFiles(const fs::path& folder)
    : pending_(folder / PENDING), inTransit_(folder / IN_TRANSIT), returning_(folder / RETURNING),
      setAside_(folder / SET_ASIDE), scratch_(folder / SCRATCH) {}

// Must run before Append: the final rename replaces the pending file, whose earlier lines the
// returning file already holds, and would lose lines appended since the interruption.
void RemoteLogFiles::Recover() {
    // A rewrite replaces its file only by the final rename, so a leftover scratch is incomplete.
    if (fs::exists(scratch_)) fs::remove(scratch_);
    if (!fs::exists(returning_)) return;
    // The batch in transit is dropped only once the scratch file is complete: while it remains,
    // the scratch file may be partial; once it is gone, the scratch file is the new pending file.
    if (fs::exists(inTransit_))
        fs::remove(returning_);
    else
        fs::rename(returning_, pending_);
}

void RemoteLogFiles::Append(const std::vector<std::string>& lines) {
    std::string bytes;
    std::error_code missing;
    const auto size = fs::file_size(pending_, missing);
    // An empty file has no last byte to seek to, and a missing one is simply created by the write
    // below.
    if (!missing && size > 0) {
        std::ifstream in(pending_, std::ios::binary);
        in.seekg(-1, std::ios::end);
        char last = '\n';
        if (in.get(last) && last != '\n') bytes += '\n';
    }
    AddLines(bytes, lines);
    Write(pending_, bytes, std::ios::app);
}

bool RemoteLogFiles::HasPending() const { return fs::exists(pending_); }

bool RemoteLogFiles::HasInTransit() const { return fs::exists(inTransit_); }

void RemoteLogFiles::BeginTransit() {
    // An unfinished batch blocks the next one, since the rename would replace it; pending lines
    // wait until it is gone.
    if (!fs::exists(inTransit_) && fs::exists(pending_)) fs::rename(pending_, inTransit_);
}

std::vector<std::string> RemoteLogFiles::ReadInTransit() const { return SplitLines(ReadAll(inTransit_)); }

void RemoteLogFiles::DropInTransit() { fs::remove(inTransit_); }

void RemoteLogFiles::ReturnInTransit(const std::vector<std::string>& lines) {
    std::string bytes = fs::exists(pending_) ? ReadAll(pending_) : std::string();
    AddLines(bytes, lines);
    Write(returning_, bytes, std::ios::trunc);
    // Removed before the rename, because a stop between the two in the other order would leave the
    // lines both pending and in transit.
    fs::remove(inTransit_);
    fs::rename(returning_, pending_);
}

void RemoteLogFiles::KeepInTransit(const std::vector<std::string>& lines) {
    // An empty batch is deleted rather than written, so HasInTransit turns false.
    if (lines.empty()) {
        fs::remove(inTransit_);
        return;
    }
    std::string bytes;
    AddLines(bytes, lines);
    Write(scratch_, bytes, std::ios::trunc);
    // Until this rename the old batch stays whole, so a failed write loses nothing.
    fs::rename(scratch_, inTransit_);
}

std::size_t RemoteLogFiles::SetAside(const std::vector<std::string>& lines, std::size_t maxBytes) {
    std::deque<std::string> kept;
    std::size_t size = 0;
    if (fs::exists(setAside_))
        for (auto& line : SplitLines(ReadAll(setAside_))) {
            size += line.size() + 1;
            kept.push_back(std::move(line));
        }
    for (const auto& line : lines) {
        size += line.size() + 1;
        kept.push_back(line);
    }
    std::size_t dropped = 0;
    // Drops the oldest lines first, counting one byte per line break: lines of 4, 5 and 6 bytes
    // make 18, so a limit of 13 drops one and leaves 13. A single line over the limit is dropped
    // as well, leaving an empty file.
    while (size > maxBytes && !kept.empty()) {
        size -= kept.front().size() + 1;
        kept.pop_front();
        ++dropped;
    }
    std::string bytes;
    for (const auto& line : kept) {
        bytes += line;
        bytes += '\n';
    }
    Write(scratch_, bytes, std::ios::trunc);
    fs::rename(scratch_, setAside_);
    return dropped;
}

} // namespace Ostrel::Analytics
