/*
 * Swaps the Resources root for a new temporary folder and puts the former root back on
 * destruction. Objects whose lifetimes overlap must end in reverse order, since each restores the
 * root it found.
 */
#include "tests/support/TempAssets.h"

#include <fstream>
#include <random>

#include "platform/core/Resources.h"

namespace testing_support {

TempAssets::TempAssets() : previousRoot_(platform::Resources::root()) {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() / ("jellybox-assets-" + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
    platform::Resources::SetRoot(dir_.string());
}

TempAssets::~TempAssets() {
    platform::Resources::SetRoot(previousRoot_);
    // With an error code, remove_all reports a failed removal without throwing from the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void TempAssets::Write(const std::string& relativePath, const std::string& content) const {
    std::filesystem::path file = dir_ / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

}  // namespace testing_support
