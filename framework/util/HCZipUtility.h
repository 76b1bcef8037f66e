#pragma once
#include <string>
#include <vector>

namespace HALCY::Common {

// Packs a folder into a zip archive and unpacks archives into folders. Unpacking goes to a
// temporary folder beside the target first and is moved into place only when every entry is out,
// so a folder that exists is complete. No entry may land outside its folder: names that are
// absolute, carry a drive or "..", or lead through a link are refused before anything is written.
class HCZipUtility {
public:
    static bool CompressFolderToZip(const std::string& folderPath, const std::string& outFilePath,
                                    bool isDeleteFolder);
    // Entries are named from the folder's own name down ("pack/a.txt"); empty folders are kept.
    static bool CompressFolderToZip(const std::string& folderPath, const std::string& outFilePath,
                                    const std::string& password, bool isDeleteFolder);
    // Every file under the folder and every folder with nothing in it (followed by "/"), in name order.
    static std::vector<std::string> GenerateFileList(const std::string& Dir);

    static bool UncompressFromZip(const std::string& archivePath, const std::string& outputPath,
                                  const std::string& outFolderName, bool isDeleteZipFile);
    // Unpacks into outputPath/outFolderName: the archive's top folder takes that name, and an
    // archive whose entries lie at its root (or under several top folders) is put inside it.
    static bool UncompressFromZip(const std::string& archivePath, const std::string& outputPath,
                                  const std::string& outFolderName, const std::string& password,
                                  bool isDeleteZipFile);
    // Unpacks every entry below the target folder as named.
    static bool UnZipFiles(const std::string& zipFilePath, const std::string& unZipTargetFolderPath,
                           const std::string& password, bool isDeleteZipFile);
};

}  // namespace HALCY::Common
