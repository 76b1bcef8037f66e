/*
 * Lists and deletes through Children, which reads one folder level in full before anything is done
 * with it, so deletion does not disturb a directory walk in progress. File system errors are taken
 * as error codes: an unreadable folder ends its own listing instead of throwing.
 */
#include "framework/util/HCFileLoaderHelper.h"

#include <algorithm>
#include <filesystem>

#include "framework/log/HCLogUtility.h"

namespace fs = std::filesystem;

namespace HALCY::Common {
namespace {

std::string Lower(std::string s) {
    // tolower is undefined for negative values other than EOF, hence the unsigned char step.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::vector<fs::directory_entry> Children(const fs::path& folder) {
    std::vector<fs::directory_entry> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) out.push_back(*it);
    // Directory order is unspecified; sorting makes the listing repeatable.
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.path() < b.path(); });
    return out;
}

void Collect(const fs::path& folder, const std::string& extension, std::vector<std::string>& names) {
    auto children = Children(folder);
    std::error_code ec;
    for (auto& c : children)
        if (!c.is_directory(ec) && Lower(c.path().extension().string()) == extension)
            names.push_back(c.path().filename().string());
    // is_directory follows links, so the symlink test keeps a link to a parent folder from
    // recursing in a loop.
    for (auto& c : children)
        if (c.is_directory(ec) && !c.is_symlink(ec)) Collect(c.path(), extension, names);
}

}  // namespace

void HCFileLoaderHelper::GetAllFileNames(const std::string& directoryFullPath,
                                         const std::string& findExtension,
                                         std::optional<std::vector<std::string>>& fileNames) {
    HCLogUtility::Log(">>>> GetFileNames : {0}, {1}", directoryFullPath, findExtension);
    // Made before the folder test, so a missing folder gives an empty list, not none.
    if (!fileNames) fileNames.emplace();
    std::error_code ec;
    if (!fs::is_directory(directoryFullPath, ec)) return;
    Collect(directoryFullPath, Lower(findExtension), *fileNames);
}

void HCFileLoaderHelper::DeleteAllFiles(const std::string& dicrectoryFullPath, bool self) {
    std::error_code ec;
    if (dicrectoryFullPath.empty() || !fs::is_directory(dicrectoryFullPath, ec)) return;
    if (self) {
        fs::remove_all(dicrectoryFullPath, ec);
        return;
    }
    // An error on one child is dropped and the next is still tried.
    for (auto& c : Children(dicrectoryFullPath)) fs::remove_all(c.path(), ec);
}

}  // namespace HALCY::Common
