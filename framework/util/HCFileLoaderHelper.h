#pragma once
#include <optional>
#include <string>
#include <vector>

namespace HALCY::Common {

// Lists and deletes the files a download left.
class HCFileLoaderHelper {
public:
    // Adds to `fileNames` (made when absent) the names, without folders, of the files under the
    // folder whose extension (".png", with the dot) matches in any case: the folder's own files
    // first, then each subfolder's in turn, in name order. A missing folder adds nothing.
    static void GetAllFileNames(const std::string& directoryFullPath, const std::string& findExtension,
                                std::optional<std::vector<std::string>>& fileNames);
    // Deletes everything in the folder, and with `self` the folder too. Links are removed, never
    // followed. An empty path or a missing folder does nothing.
    static void DeleteAllFiles(const std::string& dicrectoryFullPath, bool self);
};

}  // namespace HALCY::Common
