// The one reader of whole files: every byte as it is, whatever the size the file reports, and none
// for what is not a readable file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>

#include "platform/storage/TextFile.h"
#include "support/TempFolder.h"

namespace {

std::string Bytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 7) & 0xff);
    return bytes;
}

TEST(TextFileTest, ReadsEveryByteOfFilesOfAnySize) {
    TestSupport::TempFolder folder;
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4095}, std::size_t{4096},
                             std::size_t{65537}, std::size_t{3} << 20}) {
        SCOPED_TRACE(size);
        const std::string bytes = Bytes(size);
        const auto file = folder.Write("file-" + std::to_string(size), bytes);
        auto read = Platform::ReadTextFile(file);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->size(), size);
        EXPECT_TRUE(*read == bytes) << "the bytes differ (NULs and high bytes included)";
    }
}

// A file that reports no size (as /proc files do) or that grows after its size was taken is
// still read to its end.
TEST(TextFileTest, ReadsToTheEndOfFilesThatReportNoSize) {
    auto status = Platform::ReadTextFile("/proc/self/status");
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(status->find("Name:"), std::string::npos);
    EXPECT_NE(status->find("VmRSS:"), std::string::npos) << "read past the first block";

    TestSupport::TempFolder folder;
    const auto pipe = folder.Path() / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string bytes = Bytes(200000);
    std::thread writer([&] { std::ofstream(pipe, std::ios::binary) << bytes; });
    auto read = Platform::ReadTextFile(pipe);
    writer.join();
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(*read == bytes);
}

TEST(TextFileTest, NothingForWhatIsNotAReadableFile) {
    TestSupport::TempFolder folder;
    const auto locked = folder.Write("locked", "secret");
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    struct Case {
        const char* what;
        std::filesystem::path path;
    } cases[] = {
        {"a missing file", folder.Path() / "missing"},
        {"a folder", folder.Path()},
        {"an empty name", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Platform::ReadTextFile(c.path), std::nullopt);
    }
    // Root reads whatever the permissions say.
    if (::geteuid() != 0) EXPECT_EQ(Platform::ReadTextFile(locked), std::nullopt);
}

} // namespace
