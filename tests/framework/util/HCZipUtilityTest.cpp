/*
 * Checks packing a folder into a zip archive, unpacking it again, and the helper that lists and
 * clears folders. UncompressFromZip places the content in a folder of the requested name, while
 * UnZipFiles keeps the entry names as stored. Archives are built by hand where a test needs entry
 * names that packing a folder would not produce. Refused archives must leave the disk as it was,
 * so results are often compared as whole trees.
 */
#include "framework/util/HCZipUtility.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "framework/util/HCFileLoaderHelper.h"
#include "platform/zip/ZipReader.h"
#include "platform/zip/ZipWriter.h"
#include "tests/support/TempFolder.h"

using HALCY::Common::HCFileLoaderHelper;
using HALCY::Common::HCZipUtility;
namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

class ZipUtility : public ::testing::Test {
protected:
    // An archive with exactly these entries (a name ending in "/" is a folder).
    std::string Archive(const std::string& file, const std::vector<std::string>& names) {
        std::string path = (root / file).string();
        auto w = platform::ZipWriter::Create(path);
        EXPECT_TRUE(w) << w.error();
        for (auto& n : names) {
            // The slash only marks a folder entry in the list, so it is cut off before the name is
            // passed on.
            auto added = n.ends_with('/') ? w.value()->AddDirectory(n.substr(0, n.size() - 1))
                                          : w.value()->AddBytes(n, platform::ByteView("content of " + n));
            EXPECT_TRUE(added) << added.error();
        }
        // A zip's central directory is written last, so the archive cannot be read until it is
        // closed.
        EXPECT_TRUE(w.value()->Close());
        return path;
    }
    std::vector<std::string> Tree(const fs::path& folder) {
        std::vector<std::string> out;
        // The iterator does not follow links to folders. Such a link is listed without a slash,
        // and nothing behind it appears. The order of iteration is unspecified, hence the sort.
        for (auto& e : fs::recursive_directory_iterator(folder))
            out.push_back(e.path().lexically_relative(folder).generic_string() +
                          (!e.is_symlink() && e.is_directory() ? "/" : ""));
        std::sort(out.begin(), out.end());
        return out;
    }

    testing_support::TempFolder temp;
    // Declared after temp, because it is initialised from it.
    fs::path root = temp.path();
};

using Names = std::vector<std::string>;

TEST_F(ZipUtility, PacksAFolderWithItsEmptySubfolderAndUnpacksItUnderAnotherName) {
    WriteFile(root / "pack" / "a.txt", "alpha");
    WriteFile(root / "pack" / "sub" / "b.txt", "beta");
    fs::create_directories(root / "pack" / "empty");
    // Only a folder without content gets an entry of its own; "sub" is implied by the file inside
    // it.
    EXPECT_EQ(HCZipUtility::GenerateFileList((root / "pack").string()),
              (Names{(root / "pack/a.txt").string(), (root / "pack/empty").string() + "/",
                     (root / "pack/sub/b.txt").string()}));

    std::string zip = (root / "pack.zip").string();
    // The last argument asks for the source folder to be deleted after packing.
    ASSERT_TRUE(HCZipUtility::CompressFolderToZip((root / "pack").string(), zip, "secret", true));
    EXPECT_FALSE(fs::exists(root / "pack"));
    auto reader = platform::ZipReader::Open(zip, "secret");
    ASSERT_TRUE(reader) << reader.error();
    Names entries;
    for (auto& e : reader.value()->entries()) entries.push_back(e.name);
    // Entry names start with the packed folder's own name, and this is the single top folder that
    // unpacking can rename.
    EXPECT_EQ(entries, (Names{"pack/a.txt", "pack/empty/", "pack/sub/b.txt"}));

    // A wrong password must not leave a half-filled folder behind. The archive is kept here, since
    // the next call needs it.
    EXPECT_FALSE(HCZipUtility::UncompressFromZip(zip, (root / "out").string(), "renamed", "wrong", false));
    EXPECT_FALSE(fs::exists(root / "out" / "renamed"));
    // No trailing separator on the output folder; the top folder "pack" becomes "renamed".
    ASSERT_TRUE(HCZipUtility::UncompressFromZip(zip, (root / "out").string(), "renamed", "secret", true));
    EXPECT_EQ(Tree(root / "out"),
              (Names{"renamed/", "renamed/a.txt", "renamed/empty/", "renamed/sub/", "renamed/sub/b.txt"}));
    EXPECT_EQ(ReadFile(root / "out" / "renamed" / "sub" / "b.txt"), "beta");
    EXPECT_FALSE(fs::exists(zip));  // deleted as asked

    // The archive was deleted above, so its absence afterwards shows that a missing source does
    // not leave an empty one.
    EXPECT_FALSE(HCZipUtility::CompressFolderToZip((root / "missing").string(), zip, false));
    EXPECT_FALSE(fs::exists(zip));
}

TEST_F(ZipUtility, ArchivesWithoutOneTopFolderLandInsideTheRequestedFolder) {
    // The top folder is replaced only when all entries share one. Otherwise the requested folder
    // is wrapped around them, so "x" and "y" land in out/x and out/y. A top folder that already
    // has the requested name is not nested again as out/out.
    const struct {
        const char* what;
        Names entries;
        Names tree;
    } cases[] = {
        {"entries at the root", {"a.txt", "sub/b.txt"}, {"out/", "out/a.txt", "out/sub/", "out/sub/b.txt"}},
        {"two top folders",
         {"x/a.txt", "y/b.txt"},
         {"out/", "out/x/", "out/x/a.txt", "out/y/", "out/y/b.txt"}},
        {"the requested name already", {"out/a.txt"}, {"out/", "out/a.txt"}},
    };
    for (auto& c : cases) {
        fs::path dest = root / c.what;
        std::string zip = Archive(std::string(c.what) + ".zip", c.entries);
        // The output folder ends in a separator here and has none in the test above; both forms
        // work.
        ASSERT_TRUE(HCZipUtility::UncompressFromZip(zip, dest.string() + "/", "out", false)) << c.what;
        EXPECT_EQ(Tree(dest), c.tree) << c.what;
    }
}

TEST_F(ZipUtility, UnsafeNamesAndMissingArchivesWriteNothing) {
    fs::create_directories(root / "outside");
    fs::create_directories(root / "target" / "existing");
    // A name such as existing/link/x.txt contains no "..", yet writing it would follow this link
    // and land in "outside".
    fs::create_directory_symlink(root / "outside", root / "target" / "existing" / "link");
    // Two cases put a harmless entry before the bad one. It must not be written either, so every
    // name has to be checked before the first file is created.
    const struct {
        const char* what;
        Names entries;
    } cases[] = {
        {"parent", {"top/ok.txt", "../x.txt"}},
        {"absolute", {"/x.txt"}},
        {"drive", {"C:x.txt"}},
        {"inner parent", {"top/../../x.txt"}},
        {"through a link", {"existing/ok.txt", "existing/link/x.txt"}},
    };
    for (auto& c : cases) {
        std::string zip = Archive("unsafe.zip", c.entries);
        // "existing" is requested so that the entries meet the real folder that holds the link.
        EXPECT_FALSE(HCZipUtility::UncompressFromZip(zip, (root / "target").string(), "existing", false))
            << c.what;
        EXPECT_FALSE(HCZipUtility::UnZipFiles(zip, (root / "target").string(), "", false)) << c.what;
        // Deletion was not asked for, so the refused archive has to remain.
        EXPECT_TRUE(fs::exists(zip)) << c.what;
        EXPECT_TRUE(fs::is_empty(root / "outside")) << c.what;
        EXPECT_EQ(Tree(root / "target"), (Names{"existing/", "existing/link"})) << c.what;
    }
    // With the empty name the path is root itself, a folder where an archive is expected.
    for (auto* missing : {"none.zip", ""}) {
        EXPECT_FALSE(HCZipUtility::UncompressFromZip((root / missing).string(), root.string(), "m", false));
        EXPECT_FALSE(HCZipUtility::UnZipFiles((root / missing).string(), (root / "m").string(), "", false));
    }
    EXPECT_FALSE(fs::exists(root / "m"));
    // The archive is sound, so only the folder name can be the reason for refusal: it must be one
    // plain, non-empty name without a path in it.
    std::string zip = Archive("fine.zip", {"a.txt"});
    for (auto* bad : {"..", "a/b", ""})
        EXPECT_FALSE(HCZipUtility::UncompressFromZip(zip, root.string(), bad, false));
}

TEST_F(ZipUtility, UnZipFilesUnpacksAsNamedIntoTheTarget) {
    std::string zip = Archive("plain.zip", {"top/a.txt", "b.txt", "top/deep/"});
    ASSERT_TRUE(HCZipUtility::UnZipFiles(zip, (root / "dest").string(), "", true));
    // Nothing is renamed or wrapped: root entries stay at the root, and the empty folder is
    // created as well.
    EXPECT_EQ(Tree(root / "dest"), (Names{"b.txt", "top/", "top/a.txt", "top/deep/"}));
    EXPECT_FALSE(fs::exists(zip));
}

TEST_F(ZipUtility, HelperListsByExtensionAndDeletesInsideOrWithTheFolder) {
    WriteFile(root / "pics" / "a.PNG", "");
    WriteFile(root / "pics" / "b.txt", "");
    WriteFile(root / "pics" / "sub" / "c.png", "");
    WriteFile(root / "pics" / "z.png", "");
    std::optional<std::vector<std::string>> names;
    HCFileLoaderHelper::GetAllFileNames((root / "pics").string(), ".png", names);
    ASSERT_TRUE(names);
    // The extension is compared without regard to case, and files from subfolders are listed by
    // bare name, without their path.
    EXPECT_EQ(*names, (Names{"a.PNG", "z.png", "c.png"}));  // the folder's own files, then its subfolders'
    // A missing folder leaves the previous result of three names in place instead of clearing it.
    HCFileLoaderHelper::GetAllFileNames((root / "none").string(), ".png", names);
    EXPECT_EQ(names->size(), 3u);

    fs::create_directories(root / "outside");
    WriteFile(root / "outside" / "keep.txt", "");
    fs::create_directory_symlink(root / "outside", root / "pics" / "link");
    HCFileLoaderHelper::DeleteAllFiles("", true);
    // With false the folder is emptied but stays; with true, below, it goes as well.
    HCFileLoaderHelper::DeleteAllFiles((root / "pics").string(), false);
    EXPECT_TRUE(fs::is_directory(root / "pics"));
    EXPECT_TRUE(fs::is_empty(root / "pics"));
    EXPECT_TRUE(fs::exists(root / "outside" / "keep.txt"));  // the link went, not what it pointed to
    HCFileLoaderHelper::DeleteAllFiles((root / "pics").string(), true);
    EXPECT_FALSE(fs::exists(root / "pics"));
}

}  // namespace
