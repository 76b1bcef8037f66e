#pragma once
#include <filesystem>
#include <string>

namespace testing_support {

// A fresh assets folder for the test's lifetime: Resources reads from it while it lives.
class TempAssets {
public:
    TempAssets();
    ~TempAssets();
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    // Writes a file under the folder ("json/Table.json"), making its folders.
    void Write(const std::string& relativePath, const std::string& content) const;
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    std::string previousRoot_;
};

}  // namespace testing_support
