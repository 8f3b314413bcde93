#pragma once
// A fresh folder under the system's temporary folder for one test, removed with everything in it
// when destroyed.
#include <filesystem>
#include <string>
#include <string_view>

namespace TestSupport {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Writes a file (making its folders) below this folder and returns its path.
    std::filesystem::path Write(const std::filesystem::path& relative, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

// The whole content of a file; empty when it cannot be read.
std::string ReadBytes(const std::filesystem::path& file);

} // namespace TestSupport
