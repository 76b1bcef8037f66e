#pragma once
#include <filesystem>
#include <string>

namespace testing_support {

// A fresh folder under /tmp, removed with everything in it when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& file);  // empty when missing
// Creates the parent folders as needed and replaces any file there.
void WriteFile(const std::filesystem::path& file, const std::string& bytes);

}  // namespace testing_support
