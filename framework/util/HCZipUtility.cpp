/*
 * Writes a folder into a zip archive and unpacks archives by way of a temporary folder. Packing
 * lists the files with GenerateFileList, names them relative to the folder's parent and closes the
 * archive before the source may be deleted. Both ways of unpacking share UnpackBeside, which
 * extracts everything into a hidden folder beside the target, and MoveInto, which renames it into
 * place or merges it into an existing target. The caller of UnpackBeside removes that folder
 * afterwards, whether the move worked or not. The source folder or archive is deleted only as the
 * last step of a successful run.
 */
#include "framework/util/HCZipUtility.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "framework/log/HCLogUtility.h"
#include "platform/zip/ZipReader.h"
#include "platform/zip/ZipWriter.h"

namespace fs = std::filesystem;

namespace HALCY::Common {
namespace {

using platform::Failure;
using platform::Result;

// An empty path stays empty, since adding '/' would turn the current folder into the root.
std::string WithSeparator(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// Compares whole path components, so "/a/bc" is not within "/a/b" as it would be by text prefix. A
// path is within itself.
bool Within(const fs::path& outer, const fs::path& inner) {
    auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return o == outer.end();
}

// A folder next to `target` to unpack into, emptied first.
Result<fs::path> FreshTemporaryFolder(const fs::path& target) {
    // Target "out/pack" in process 123 gives "out/.pack.unzip-123". Lying beside the target lets
    // MoveInto use a plain rename, which cannot cross file systems. The process id keeps processes
    // apart, but one process must not unpack to the same target twice at once, as both would use
    // this name.
    fs::path temp =
        target.parent_path() / ("." + target.filename().string() + ".unzip-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(temp, ec);
    fs::create_directories(temp, ec);
    if (ec) return Failure{"cannot create " + temp.string() + ": " + ec.message()};
    return temp;
}

// Moves the unpacked tree to `target`: a rename when there is none yet; otherwise its files are
// copied over the target's, after checking that none would pass through a link out of it.
Result<> MoveInto(const fs::path& source, const fs::path& target) {
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    // symlink_status looks at a link itself, so a link that points nowhere counts as present and
    // goes on to the folder check below instead of being replaced by the rename.
    if (!fs::exists(fs::symlink_status(target, ec))) {
        fs::rename(source, target, ec);
        if (ec)
            return Failure{"cannot move " + source.string() + " to " + target.string() + ": " + ec.message()};
        return {};
    }
    // Links in the target are resolved once here, so that Within compares real paths on both
    // sides.
    fs::path root = fs::canonical(target, ec);
    if (ec || !fs::is_directory(root)) return Failure{target.string() + " is not a folder"};
    std::vector<fs::path> items;
    for (fs::recursive_directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
        fs::path rel = fs::relative(it->path(), source);
        // Resolves links in the part of the path that already exists. If the target holds a link
        // "l" to "/other", the entry "l/x" becomes "/other/x", which is not within root, and is
        // refused.
        fs::path dest = fs::weakly_canonical(root / rel, ec);
        if (ec || !Within(root, dest))
            return Failure{"refused an entry that leaves the folder through a link: " + rel.string()};
        items.push_back(rel);
    }
    // Writing starts only after the loop above has passed the items, so a refused one leaves the
    // target as it was. The items keep the walk's order, a folder before its contents, so a file's
    // folder exists when it is copied. Files that only the target has stay.
    for (const fs::path& rel : items) {
        if (fs::is_directory(source / rel))
            fs::create_directories(root / rel, ec);
        else
            fs::copy_file(source / rel, root / rel, fs::copy_options::overwrite_existing, ec);
        if (ec) return Failure{"cannot write " + (root / rel).string() + ": " + ec.message()};
    }
    return {};
}

// Unpacks every entry of the archive into a fresh folder beside `target`; the folder, or why not.
Result<fs::path> UnpackBeside(const std::string& archivePath, const std::string& password,
                              const fs::path& target, std::vector<platform::ZipReader::Entry>* entries) {
    if (!fs::is_regular_file(archivePath)) return Failure{"no archive at " + archivePath};
    auto reader = platform::ZipReader::Open(archivePath, password);
    if (!reader) return Failure{reader.error()};
    *entries = reader.value()->entries();
    // Made only after the archive has opened, so a missing or unreadable archive leaves no
    // temporary folder. On success the folder belongs to the caller, who must remove it.
    auto temp = FreshTemporaryFolder(target);
    if (!temp) return temp;
    if (auto out = reader.value()->ExtractAll(temp.value().string()); !out) {
        std::error_code ec;
        fs::remove_all(temp.value(), ec);
        return Failure{out.error()};
    }
    return temp;
}

// A plain name for the folder: nothing a caller's data could use to reach elsewhere.
bool IsFolderName(const std::string& name) {
    // A NUL character would end the path early in system calls, which would then see a different
    // name from the one checked.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

void DeleteArchive(const std::string& archivePath) {
    std::error_code ec;
    // An error is dropped: the unpacking is already done, and a left-over archive does not change
    // its result.
    fs::remove(archivePath, ec);
}

}  // namespace

bool HCZipUtility::CompressFolderToZip(const std::string& folderPath, const std::string& outFilePath,
                                       bool isDeleteFolder) {
    return CompressFolderToZip(folderPath, outFilePath, "", isDeleteFolder);
}

bool HCZipUtility::CompressFolderToZip(const std::string& folderPath, const std::string& outFilePath,
                                       const std::string& password, bool isDeleteFolder) {
    std::error_code ec;
    fs::path folder = fs::path(folderPath).lexically_normal();
    if (folder.filename().empty()) folder = folder.parent_path();  // "pack/" -> "pack"
    if (!fs::is_directory(folder, ec)) return false;
    // Failures from here on also remove outFilePath, so no half-written archive is left behind.
    auto fail = [&](const std::string& why) {
        HCLogUtility::LogError("CompressFolderToZip Failed : {0}", why);
        fs::remove(outFilePath, ec);
        return false;
    };
    auto writer = platform::ZipWriter::Create(outFilePath);
    if (!writer) return fail(writer.error());
    writer.value()->SetPassword(password);
    fs::path parent = folder.parent_path();
    for (const std::string& path : GenerateFileList(folder.string())) {
        bool isFolder = path.ends_with('/');
        // With the folder "/tmp/pack" the parent is "/tmp", so "/tmp/pack/a.txt" is stored as
        // "pack/a.txt".
        std::string name = fs::path(path).lexically_relative(parent).generic_string();
        if (isFolder && !name.ends_with('/')) name += '/';
        // The '/' only marks an empty folder in the list; it is cut off again for AddDirectory, so
        // "pack/e/" is added as "pack/e".
        auto added = isFolder ? writer.value()->AddDirectory(name.substr(0, name.size() - 1))
                              : writer.value()->AddFile(name, path);
        if (!added) return fail(added.error());
    }
    if (auto closed = writer.value()->Close(); !closed) return fail(closed.error());
    // Reached only after Close has succeeded, so a failed run keeps the source. outFilePath must
    // lie outside the folder, or the new archive is deleted with it.
    if (isDeleteFolder) fs::remove_all(folder, ec);
    return true;
}

std::vector<std::string> HCZipUtility::GenerateFileList(const std::string& Dir) {
    std::vector<std::string> files;
    std::error_code ec;
    std::vector<fs::path> found;
    for (fs::recursive_directory_iterator it(Dir, ec), end; !ec && it != end; it.increment(ec))
        found.push_back(it->path());
    // Directory iteration has no fixed order; sorting makes the order of the archive's entries
    // repeatable.
    std::sort(found.begin(), found.end());
    for (const fs::path& p : found) {
        // A folder with contents is left out because the paths below it already imply it.
        if (!fs::is_directory(p, ec))
            files.push_back(p.string());
        else if (fs::is_empty(p, ec))
            files.push_back(p.string() + "/");
    }
    return files;
}

bool HCZipUtility::UncompressFromZip(const std::string& archivePath, const std::string& outputPath,
                                     const std::string& outFolderName, bool isDeleteZipFile) {
    return UncompressFromZip(archivePath, outputPath, outFolderName, "", isDeleteZipFile);
}

bool HCZipUtility::UncompressFromZip(const std::string& archivePath, const std::string& outputPath,
                                     const std::string& outFolderName, const std::string& password,
                                     bool isDeleteZipFile) {
    if (!IsFolderName(outFolderName)) {
        HCLogUtility::LogError("UnZip Failed : not a folder name: {0}", outFolderName);
        return false;
    }
    if (!fs::is_regular_file(archivePath)) {
        HCLogUtility::LogError("UnZip Failed : no archive at {0}", archivePath);
        return false;
    }
    HCLogUtility::Log("    >> Start UnZip : {0}", archivePath);
    std::string output = WithSeparator(outputPath);
    fs::path target = fs::path(output) / outFolderName;
    std::vector<platform::ZipReader::Entry> entries;
    auto unpacked = UnpackBeside(archivePath, password, target, &entries);
    if (!unpacked) {
        HCLogUtility::LogError("UnZip Failed : {0}", unpacked.error());
        return false;
    }
    for (auto& e : entries) HCLogUtility::Log("    >> UnZip : {0}{1}", output, e.name);

    // The first entry's folder is the archive's top folder; it becomes outFolderName when every
    // entry lies under it. Entries at the root (or under several folders) go inside outFolderName.
    fs::path source = unpacked.value();
    // For "pack/a.txt" and "pack/b/c.txt" the top is "pack", and the unpacked "pack" itself
    // becomes the target. An added "pack2/x" does not start with "pack/", so the whole temporary
    // folder is moved instead.
    std::string top = entries.empty() ? "" : entries[0].name.substr(0, entries[0].name.find('/'));
    bool oneTop =
        !entries.empty() && entries[0].name.find('/') != std::string::npos &&
        std::all_of(entries.begin(), entries.end(), [&](auto& e) { return e.name.starts_with(top + "/"); });
    if (oneTop) {
        source /= top;
        if (top != outFolderName)
            HCLogUtility::Log("    >> Change Folder Name : {0} -> {1}", top, outFolderName);
    }
    auto moved = MoveInto(source, target);
    std::error_code ec;
    // Runs before the result is looked at, so both outcomes clean up. After a rename of the top
    // folder alone the emptied parent is still there; after a rename of the whole folder there is
    // nothing left to remove, which is no error.
    fs::remove_all(unpacked.value(), ec);
    if (!moved) {
        HCLogUtility::LogError("UnZip Failed : {0}", moved.error());
        return false;
    }
    if (isDeleteZipFile) DeleteArchive(archivePath);
    return true;
}

bool HCZipUtility::UnZipFiles(const std::string& zipFilePath, const std::string& unZipTargetFolderPath,
                              const std::string& password, bool isDeleteZipFile) {
    fs::path target = fs::path(unZipTargetFolderPath).lexically_normal();
    if (target.filename().empty()) target = target.parent_path();
    std::vector<platform::ZipReader::Entry> entries;
    auto unpacked = UnpackBeside(zipFilePath, password, target, &entries);
    // A failed unpacking is carried on as a failed move, so one branch below reports both.
    auto moved = unpacked ? MoveInto(unpacked.value(), target) : Result<>(Failure{unpacked.error()});
    std::error_code ec;
    if (unpacked) fs::remove_all(unpacked.value(), ec);
    if (!moved) {
        HCLogUtility::LogError("{0}", moved.error());
        HCLogUtility::Log("Unzip(failed) :{0} ==> Unzip ==> {1}", zipFilePath, unZipTargetFolderPath);
        return false;
    }
    for (auto& e : entries) {
        // "a/b.txt" splits into "a/" and "b.txt". Without a '/', rfind gives npos, and npos + 1
        // wraps to 0, so the folder is empty and the whole name is the file. A folder entry "a/"
        // leaves the file empty.
        std::string folder = e.name.substr(0, e.name.rfind('/') + 1);
        std::string file = e.name.substr(folder.size());
        HCLogUtility::Log("newFolderName: {0}", (target / folder).string());
        HCLogUtility::Log("directoryName: {0}", folder);
        HCLogUtility::Log("fileName: {0}", file);
        if (!file.empty()) HCLogUtility::Log("newFilePath: {0}", (target / e.name).string());
    }
    if (isDeleteZipFile) DeleteArchive(zipFilePath);
    HCLogUtility::Log("Unzip(success) :{0} ==> Unzip ==> {1}", zipFilePath, unZipTargetFolderPath);
    return true;
}

}  // namespace HALCY::Common
