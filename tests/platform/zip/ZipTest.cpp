/*
 * Packs real folders and in-memory entries with ZipWriter and reads them back with ZipReader,
 * checking contents, passwords, hostile names, damaged input and size limits. Each test works
 * below a temporary folder, where `MakeFolder` builds the sample tree and `Pack` turns a tree into
 * an archive. An archive is opened for reading only after the writer's `Close` has succeeded.
 * Failures come back as `Result` values with a message, and several tests look for a phrase in
 * that message to tell the intended refusal from some other error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/zip/ZipReader.h"
#include "platform/zip/ZipWriter.h"
#include "tests/support/TempFolder.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

class ZipTest : public ::testing::Test {
protected:
    // A folder "pack" with text, binary and non-ASCII names, a nested and an empty folder.
    fs::path MakeFolder() {
        fs::path pack = root / "src" / "pack";
        WriteFile(pack / "a.txt", std::string(20000, 'a'));
        std::string binary;
        // 7919 is odd, so the low byte runs through all 256 values before it repeats: 0, 239, 222
        // and so on. That covers zero bytes and line-end bytes, which text handling would damage.
        // The largest product, 69999 * 7919, still fits a 32-bit int.
        for (int i = 0; i < 70000; ++i) binary += static_cast<char>((i * 7919) & 0xff);
        WriteFile(pack / "sub" / "b.bin", binary);
        WriteFile(pack / "sub" / "deeper" / "ジェリー.txt", "jelly");
        fs::create_directories(pack / "empty");
        return pack;
    }

    // Entry names start with the folder's own name, so packing ".../src/pack" yields "pack/a.txt".
    // An empty password leaves the entries unencrypted. The first error is handed back, and the
    // archive counts as written only once `Close` succeeds.
    Result<> Pack(const fs::path& folder, const fs::path& out, const std::string& password) {
        auto w = ZipWriter::Create(out.string());
        if (!w) return Failure{w.error()};
        w.value()->SetPassword(password);
        if (Result<> added = w.value()->AddTree(folder.string(), folder.filename().string() + "/"); !added)
            return added;
        return w.value()->Close();
    }

    testing_support::TempFolder temp;
    // Must stay below `temp`: members are initialised in the order they are declared, and this one
    // reads its path.
    fs::path root = temp.path();
};

TEST_F(ZipTest, PacksAFolderWithAnEmptySubfolderAndUnpacksItTheSame) {
    fs::path pack = MakeFolder();
    Result<> packed = Pack(pack, root / "pack.zip", "");
    ASSERT_TRUE(packed) << packed.error();

    auto opened = ZipReader::Open((root / "pack.zip").string(), "");
    ASSERT_TRUE(opened) << opened.error();
    ZipReader& r = *opened.value();
    std::vector<std::string> names;
    for (auto& e : r.entries()) names.push_back(e.name);
    // The names come in sorted order, which the indexes used below rely on. Only the empty folder
    // has an entry of its own, marked by the trailing slash; "pack/sub/" is implied by the files
    // in it.
    EXPECT_EQ(names, (std::vector<std::string>{"pack/a.txt", "pack/empty/", "pack/sub/b.bin",
                                               "pack/sub/deeper/ジェリー.txt"}));
    EXPECT_TRUE(r.entries()[1].isDirectory);
    EXPECT_LT(r.entries()[0].compressedSize, 1000u);  // deflated
    EXPECT_EQ(r.entries()[2].size, 70000u);

    Result<> extracted = r.ExtractAll((root / "out").string());
    ASSERT_TRUE(extracted) << extracted.error();
    for (const char* file : {"a.txt", "sub/b.bin", "sub/deeper/ジェリー.txt"})
        EXPECT_EQ(ReadFile(root / "out" / "pack" / file), ReadFile(pack / file)) << file;
    EXPECT_TRUE(fs::is_directory(root / "out" / "pack" / "empty"));
    EXPECT_TRUE(fs::is_empty(root / "out" / "pack" / "empty"));
}

TEST_F(ZipTest, PasswordProtectsEveryEntry) {
    fs::path pack = MakeFolder();
    Result<> packed = Pack(pack, root / "locked.zip", "s3cret");
    ASSERT_TRUE(packed) << packed.error();
    // The word occurs only as a file's content, not in an entry name, so finding it would mean
    // that the content was stored in clear.
    EXPECT_EQ(ReadFile(root / "locked.zip").find("jelly"), std::string::npos);

    // A wrong password does not stop the archive from opening, and the entries can still be
    // listed. The failure comes when content is read or extracted. The second value differs from
    // the right one only in case.
    for (const char* wrong : {"", "S3CRET"}) {
        auto opened = ZipReader::Open((root / "locked.zip").string(), wrong);
        ASSERT_TRUE(opened) << opened.error();
        ZipReader& r = *opened.value();
        EXPECT_TRUE(r.entries()[0].encrypted);
        Result<Bytes> read = r.Read(0);
        EXPECT_FALSE(read);
        EXPECT_FALSE(read.error().empty());
        EXPECT_FALSE(r.ExtractAll((root / "wrong").string()));
    }
    auto opened = ZipReader::Open((root / "locked.zip").string(), "s3cret");
    ASSERT_TRUE(opened) << opened.error();
    Result<> extracted = opened.value()->ExtractAll((root / "out").string());
    ASSERT_TRUE(extracted) << extracted.error();
    EXPECT_EQ(ReadFile(root / "out" / "pack" / "sub" / "deeper" / "ジェリー.txt"), "jelly");
}

TEST_F(ZipTest, RefusesNamesThatLeaveTheFolderBeforeWritingAnything) {
    fs::create_directories(root / "outside");
    fs::create_directories(root / "target");
    // With this link in the target folder, "link/x" looks harmless as a name and has no "..", yet
    // would write into "outside".
    fs::create_directory_symlink(root / "outside", root / "target" / "link");
    // Covers climbing at once, climbing after a descent ("a/../../x" ends one level above the
    // target), an absolute path, a backslash, a drive letter and a link. "ok/.." leads back to the
    // target itself and is refused too.
    for (const char* bad : {"../x", "a/../../x", "/tmp/x", "..\\x", "C:/x", "ok/..", "link/x"}) {
        SCOPED_TRACE(bad);
        auto created = ZipWriter::Create((root / "bad.zip").string());
        ASSERT_TRUE(created) << created.error();
        ZipWriter& w = *created.value();
        // The good entry comes first on purpose: an extraction that checked each name only as it
        // reached it would already have written "first.txt". The writer accepts the bad name, so
        // the refusal has to come from the reader.
        for (const char* name : {"first.txt", bad}) {
            Result<> added = w.AddBytes(name, "harmless");
            ASSERT_TRUE(added) << added.error();
        }
        Result<> closed = w.Close();
        ASSERT_TRUE(closed) << closed.error();

        auto opened = ZipReader::Open((root / "bad.zip").string(), "");
        ASSERT_TRUE(opened) << opened.error();
        Result<> extracted = opened.value()->ExtractAll((root / "target").string());
        EXPECT_FALSE(extracted);
        EXPECT_NE(extracted.error().find("refused"), std::string::npos) << extracted.error();
        EXPECT_FALSE(fs::exists(root / "target" / "first.txt"));
        EXPECT_TRUE(fs::is_empty(root / "outside"));
        // This is where "../x" would land when resolved from the target folder.
        EXPECT_FALSE(fs::exists(root / "x"));
    }
    // Two dots inside a longer name and a leading dot are ordinary characters; only a whole ".."
    // part climbs.
    EXPECT_TRUE(ZipReader::IsSafeName("a/b/c..d/.hidden"));
}

TEST_F(ZipTest, AnArchiveInMemoryReadsLikeOneOnDisk) {
    ASSERT_TRUE(Pack(MakeFolder(), root / "pack.zip", "secret"));
    std::string file = ReadFile(root / "pack.zip");
    auto opened = ZipReader::OpenBytes(Bytes(file.begin(), file.end()), "pack.zip", "secret");
    ASSERT_TRUE(opened) << opened.error();
    ASSERT_EQ(opened.value()->entries().size(), 4u);
    EXPECT_EQ(opened.value()->entries()[3].name, "pack/sub/deeper/ジェリー.txt");
    Result<Bytes> jelly = opened.value()->Read(3);
    ASSERT_TRUE(jelly) << jelly.error();
    EXPECT_EQ(std::string(jelly.value().begin(), jelly.value().end()), "jelly");
}

TEST_F(ZipTest, MissingOrDamagedArchivesAndSourcesFail) {
    WriteFile(root / "junk.zip", std::string(4096, 'J'));
    for (const char* name : {"none.zip", "junk.zip"}) {
        auto opened = ZipReader::Open((root / name).string(), "");
        EXPECT_FALSE(opened) << name;
        EXPECT_FALSE(opened.error().empty()) << name;
    }
    // The second argument is a label for messages, since bytes in memory have no path to report.
    auto junk = ZipReader::OpenBytes(Bytes(4096, 'J'), "junk in memory", "");
    ASSERT_FALSE(junk);
    EXPECT_NE(junk.error().find("junk in memory"), std::string::npos) << junk.error();

    auto created = ZipWriter::Create((root / "partial.zip").string());
    ASSERT_TRUE(created);
    EXPECT_FALSE(created.value()->AddFile("gone.txt", (root / "gone.txt").string()));
    EXPECT_FALSE(created.value()->AddTree((root / "no folder").string(), "p/"));
    // Destroying a writer that was never closed must leave no archive behind.
    created.value().reset();
    EXPECT_FALSE(fs::exists(root / "partial.zip"));

    // A source that goes away before the archive is written fails the close and leaves no file.
    WriteFile(root / "soon gone.txt", "x");
    created = ZipWriter::Create((root / "partial.zip").string());
    ASSERT_TRUE(created);
    ZipWriter& w = *created.value();
    Result<> added = w.AddFile("soon gone.txt", (root / "soon gone.txt").string());
    ASSERT_TRUE(added) << added.error();
    fs::remove(root / "soon gone.txt");
    Result<> closed = w.Close();
    EXPECT_FALSE(closed);
    EXPECT_FALSE(closed.error().empty());
    EXPECT_FALSE(fs::exists(root / "partial.zip"));
}

}  // namespace

namespace {

// A small archive may not unpack into more than the limits allow: a zip bomb fails, in memory
// and on disk, before it fills either.
TEST_F(ZipTest, ArchivesBeyondTheLimitsAreRefused) {
    // Uses EXPECT because ASSERT returns without a value and cannot stand in a lambda that returns
    // one. The reader is moved out explicitly, as `r.value()` is not a local that would be moved
    // by itself.
    auto make = [&](const char* file, std::vector<std::pair<std::string, std::string>> entries) {
        auto w = ZipWriter::Create((root / file).string());
        EXPECT_TRUE(w) << w.error();
        for (auto& [name, content] : entries) EXPECT_TRUE(w.value()->AddBytes(name, content));
        EXPECT_TRUE(w.value()->Close());
        auto r = ZipReader::Open((root / file).string(), "");
        EXPECT_TRUE(r) << r.error();
        return std::move(r.value());
    };
    // 4 MiB of zeros deflate to a few kilobytes, so it is the ratio of unpacked to packed size
    // that is refused here, not the size alone.
    auto bomb = make("bomb.zip", {{"zeros", std::string(4 << 20, '\0')}});
    auto read = bomb->Read(0);
    EXPECT_FALSE(read);
    EXPECT_NE(read.error().find("expands more than"), std::string::npos) << read.error();
    EXPECT_FALSE(bomb->ExtractAll((root / "bomb").string()));

    auto two = make("two.zip", {{"a", std::string(600, 'a')}, {"b", std::string(600, 'b')}});
    two->SetLimits({.maxEntryBytes = 500});
    EXPECT_NE(two->Read(0).error().find("larger than 500 bytes"), std::string::npos);
    // Each call replaces the whole set of limits, so the 500-byte entry limit is gone and a
    // 600-byte entry reads again. Both entries together make 1200 bytes, over the total of 1000,
    // which only extracting everything runs into.
    two->SetLimits({.maxTotalBytes = 1000});
    EXPECT_TRUE(two->Read(0));
    Result<> extracted = two->ExtractAll((root / "two").string());
    EXPECT_NE(extracted.error().find("more than 1000 bytes"), std::string::npos) << extracted.error();
    EXPECT_FALSE(fs::exists(root / "two" / "a"));  // refused before anything is written

    // An entry whose file cannot be made (a folder stands there) fails cleanly.
    two->SetLimits({});
    fs::create_directories(root / "blocked" / "a");
    extracted = two->ExtractAll((root / "blocked").string());
    EXPECT_NE(extracted.error().find("cannot write"), std::string::npos) << extracted.error();
}

}  // namespace
