#pragma once
// Helpers shared by the remote logging tests: bounded waits, sealed record lines as the logger
// writes them, and the documents of a bulk body.
#include "framework/cryptography/Base64.h"
#include "framework/cryptography/EncryptUtils.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include "support/ScopedEnv.h"
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace AnalyticsTest {

using Bytes = std::vector<std::uint8_t>;

inline Bytes TestKey(std::uint8_t seed = 7) {
    Bytes key(32);
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(seed + i * 13);
    return key;
}

// Polls until the condition holds; false when the limit passed first.
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

inline std::string SealBytes(const std::string& plain, const Bytes& key) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(plain.data());
    return Ostrel::Cryptography::Base64::Encode(
        Ostrel::Cryptography::EncryptUtils::EncryptAES({bytes, plain.size()}, key));
}

inline std::string Seal(const nlohmann::json& record, const Bytes& key) {
    return SealBytes(record.dump(), key);
}

inline std::vector<std::string> LinesOf(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    const std::string bytes = TestSupport::ReadBytes(file);
    std::size_t start = 0;
    while (start < bytes.size()) {
        auto end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        lines.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

inline void WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& line : lines) bytes += line + "\n";
    std::filesystem::create_directories(file.parent_path());
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

// The JSON sealed in one record line of either layout ("v2:" and the envelope of
// {"uid", "record"}, or the bare envelope of the record).
inline nlohmann::json OpenLine(const std::string& line, const Bytes& key) {
    const bool layout2 = line.rfind("v2:", 0) == 0;
    const auto sealed = Ostrel::Cryptography::Base64::Decode(layout2 ? line.substr(3) : line);
    if (!sealed) throw std::runtime_error("not Base64");
    const auto plain = Ostrel::Cryptography::EncryptUtils::DecryptAES(*sealed, key);
    auto document = nlohmann::json::parse(std::string(plain.begin(), plain.end()));
    return layout2 ? document : nlohmann::json{{"record", document}};
}

// The records of a record file, opened with the key; a line that does not open fails the test.
inline std::vector<nlohmann::json> RecordsOf(const std::filesystem::path& file, const Bytes& key) {
    std::vector<nlohmann::json> records;
    for (const auto& line : LinesOf(file)) {
        try {
            records.push_back(OpenLine(line, key).at("record"));
        } catch (const std::exception& error) {
            ADD_FAILURE() << "unreadable line in " << file << ": " << error.what();
        }
    }
    return records;
}

// The document ids kept with the records of a record file ("" for a line of the older layout).
inline std::vector<std::string> UidsOf(const std::filesystem::path& file, const Bytes& key) {
    std::vector<std::string> uids;
    for (const auto& line : LinesOf(file)) {
        try {
            uids.push_back(OpenLine(line, key).value("uid", ""));
        } catch (const std::exception& error) {
            ADD_FAILURE() << "unreadable line in " << file << ": " << error.what();
        }
    }
    return uids;
}

// The document ids of a bulk body's action lines, in order.
inline std::vector<std::string> BulkIdsOf(const std::string& body) {
    std::vector<std::string> ids;
    std::size_t start = 0;
    for (int index = 0; start < body.size(); ++index) {
        auto end = body.find('\n', start);
        if (end == std::string::npos) end = body.size();
        if (index % 2 == 0) ids.push_back(nlohmann::json::parse(body.substr(start, end - start))["create"]["_id"]);
        start = end + 1;
    }
    return ids;
}

// The documents of a bulk body: every second line, from the second.
inline std::vector<nlohmann::json> DocumentsOf(const std::string& body) {
    std::vector<nlohmann::json> documents;
    std::size_t start = 0;
    for (int index = 0; start < body.size(); ++index) {
        auto end = body.find('\n', start);
        if (end == std::string::npos) end = body.size();
        if (index % 2 == 1) documents.push_back(nlohmann::json::parse(body.substr(start, end - start)));
        start = end + 1;
    }
    return documents;
}

using TestSupport::ScopedEnv;

} // namespace AnalyticsTest
