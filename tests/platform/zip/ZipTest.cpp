#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
        for (int i = 0; i < 70000; ++i) binary += static_cast<char>((i * 7919) & 0xff);
        WriteFile(pack / "sub" / "b.bin", binary);
        WriteFile(pack / "sub" / "deeper" / "ジェリー.txt", "jelly");
        fs::create_directories(pack / "empty");
        return pack;
    }

    bool Pack(const fs::path& folder, const fs::path& out, const std::string& password, std::string* error) {
        auto w = ZipWriter::Create(out.string(), error);
        if (!w) return false;
        w->SetPassword(password);
        return w->AddTree(folder.string(), folder.filename().string() + "/", error) && w->Close(error);
    }

    testing_support::TempFolder temp;
    fs::path root = temp.path();
};

TEST_F(ZipTest, PacksAFolderWithAnEmptySubfolderAndUnpacksItTheSame) {
    fs::path pack = MakeFolder();
    std::string error;
    ASSERT_TRUE(Pack(pack, root / "pack.zip", "", &error)) << error;

    auto r = ZipReader::Open((root / "pack.zip").string(), "", &error);
    ASSERT_TRUE(r) << error;
    std::vector<std::string> names;
    for (auto& e : r->entries()) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"pack/a.txt", "pack/empty/", "pack/sub/b.bin",
                                               "pack/sub/deeper/ジェリー.txt"}));
    EXPECT_TRUE(r->entries()[1].isDirectory);
    EXPECT_LT(r->entries()[0].compressedSize, 1000u);  // deflated
    EXPECT_EQ(r->entries()[2].size, 70000u);

    ASSERT_TRUE(r->ExtractAll((root / "out").string(), &error)) << error;
    for (const char* file : {"a.txt", "sub/b.bin", "sub/deeper/ジェリー.txt"})
        EXPECT_EQ(ReadFile(root / "out" / "pack" / file), ReadFile(pack / file)) << file;
    EXPECT_TRUE(fs::is_directory(root / "out" / "pack" / "empty"));
    EXPECT_TRUE(fs::is_empty(root / "out" / "pack" / "empty"));
}

TEST_F(ZipTest, PasswordProtectsEveryEntry) {
    fs::path pack = MakeFolder();
    std::string error;
    ASSERT_TRUE(Pack(pack, root / "locked.zip", "s3cret", &error)) << error;
    EXPECT_EQ(ReadFile(root / "locked.zip").find("jelly"), std::string::npos);

    for (const char* wrong : {"", "S3CRET"}) {
        auto r = ZipReader::Open((root / "locked.zip").string(), wrong, &error);
        ASSERT_TRUE(r) << error;
        EXPECT_TRUE(r->entries()[0].encrypted);
        error.clear();
        EXPECT_FALSE(r->Read(0, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(r->ExtractAll((root / "wrong").string(), &error));
    }
    auto r = ZipReader::Open((root / "locked.zip").string(), "s3cret", &error);
    ASSERT_TRUE(r) << error;
    ASSERT_TRUE(r->ExtractAll((root / "out").string(), &error)) << error;
    EXPECT_EQ(ReadFile(root / "out" / "pack" / "sub" / "deeper" / "ジェリー.txt"), "jelly");
}

TEST_F(ZipTest, RefusesNamesThatLeaveTheFolderBeforeWritingAnything) {
    fs::create_directories(root / "outside");
    fs::create_directories(root / "target");
    fs::create_directory_symlink(root / "outside", root / "target" / "link");
    for (const char* bad : {"../x", "a/../../x", "/tmp/x", "..\\x", "C:/x", "ok/..", "link/x"}) {
        SCOPED_TRACE(bad);
        std::string error;
        auto w = ZipWriter::Create((root / "bad.zip").string(), &error);
        ASSERT_TRUE(w) << error;
        ASSERT_TRUE(w->AddBytes("first.txt", "harmless", &error)) << error;
        ASSERT_TRUE(w->AddBytes(bad, "escaped", &error)) << error;
        ASSERT_TRUE(w->Close(&error)) << error;

        auto r = ZipReader::Open((root / "bad.zip").string(), "", &error);
        ASSERT_TRUE(r) << error;
        EXPECT_FALSE(r->ExtractAll((root / "target").string(), &error));
        EXPECT_NE(error.find("refused"), std::string::npos) << error;
        EXPECT_FALSE(fs::exists(root / "target" / "first.txt"));
        EXPECT_TRUE(fs::is_empty(root / "outside"));
        EXPECT_FALSE(fs::exists(root / "x"));
    }
    EXPECT_TRUE(ZipReader::IsSafeName("a/b/c..d/.hidden"));
}

TEST_F(ZipTest, MissingOrDamagedArchivesAndSourcesFail) {
    std::string error;
    EXPECT_FALSE(ZipReader::Open((root / "none.zip").string(), "", &error));
    EXPECT_FALSE(error.empty());
    WriteFile(root / "junk.zip", std::string(4096, 'J'));
    error.clear();
    EXPECT_FALSE(ZipReader::Open((root / "junk.zip").string(), "", &error));
    EXPECT_FALSE(error.empty());

    auto w = ZipWriter::Create((root / "partial.zip").string(), &error);
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->AddFile("gone.txt", (root / "gone.txt").string(), &error));
    EXPECT_FALSE(w->AddTree((root / "no folder").string(), "p/", &error));
    w.reset();
    EXPECT_FALSE(fs::exists(root / "partial.zip"));

    // A source that goes away before the archive is written fails the close and leaves no file.
    WriteFile(root / "soon gone.txt", "x");
    w = ZipWriter::Create((root / "partial.zip").string(), &error);
    ASSERT_TRUE(w->AddFile("soon gone.txt", (root / "soon gone.txt").string(), &error)) << error;
    fs::remove(root / "soon gone.txt");
    error.clear();
    EXPECT_FALSE(w->Close(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(root / "partial.zip"));
}

}  // namespace
