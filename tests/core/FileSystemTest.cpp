/*
 * Tests how a virtual path is turned into a real file. Reads go through the mounted roots in order
 * of priority and take the first match, while writes go to the writable folder or are refused. The
 * file system is one instance shared by the process, so a test that opens files first mounts its
 * own temporary roots or resets it. Files are then used through a ZFile handle, whose calls count
 * whole items as the C library does, and closed through the file system.
 */
#include "core/ZFileSystem.h"
#include "core/ZPathUtils.h"
#include "support/CaptureOutput.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
// Reads single bytes, so the returned count is the text length. At most 64 bytes come back, so a
// test file must not be longer than that.
std::string ReadAll(ZFile* file)
{
    std::string text(64, '\0');
    const int count = ZFile::Read(text.data(), 1, static_cast<int>(text.size()), file);
    text.resize(count);
    return text;
}

std::vector<std::string> RootNames()
{
    std::vector<std::string> names;
    for (const ZSearchPath& root : ZFileSystem::Instance()->GetSearchPaths())
        names.push_back(root.name);
    return names;
}
} // namespace

TEST(FileSystem, RootsAreOrderedByAscendingPriorityStably)
{
    ztest::MountedRoots roots;
    ZFileSystem* fs = ZFileSystem::Instance();
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"writable", "content", "root"}));
    // Priority -1 puts the new root after content and before root, so a lower number is searched
    // earlier. Its path is stored with forward slashes and repeated separators merged, which gives
    // "x/y/".
    fs->AddSearchPath("extra", "x\\\\y//", -1);
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"writable", "content", "extra", "root"}));
    ASSERT_NE(fs->FindSearchPath("extra"), nullptr);
    EXPECT_EQ(fs->FindSearchPath("extra")->path, "x/y/");
    EXPECT_EQ(fs->FindSearchPath("root")->path, "");
    EXPECT_EQ(fs->FindSearchPath("Content"), nullptr) << "names are case-sensitive";
    EXPECT_EQ(fs->FindSearchPath("content")->path, roots.content.Path());
}

TEST(FileSystem, WritableShadowsContentAndHandleKeepsTheCallersPath)
{
    ztest::MountedRoots roots;
    roots.content.Put("scenes/level.zsc", "bundled");
    roots.content.Put("only/content.txt", "content");
    roots.writable.Put("scenes/level.zsc", "saved");
    ZFileSystem* fs = ZFileSystem::Instance();

    // Both roots have this file and the writable one is searched first, so "saved" wins. The path
    // is normalized for the lookup, yet the handle reports it as the caller wrote it.
    ZFile* file = fs->Open("scenes\\\\level.zsc", "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetPath(), "scenes\\\\level.zsc");
    EXPECT_EQ(ReadAll(file), "saved");
    EXPECT_EQ(fs->Close(file), 0);

    file = fs->Open("only//content.txt", "rt");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadAll(file), "content");
    fs->Close(file);
}

TEST(FileSystem, EmptyMissingAndFolderPathsDoNotOpen)
{
    ztest::MountedRoots roots;
    roots.content.Put("folder/inside.txt", "x");
    ZFileSystem* fs = ZFileSystem::Instance();
    EXPECT_EQ(fs->Open("", "rb"), nullptr);
    EXPECT_EQ(fs->Open("missing.txt", "rb"), nullptr);
    // On Linux, fopen can open a folder for reading, so a failed fopen alone is not enough to
    // refuse one.
    EXPECT_EQ(fs->Open("folder", "rb"), nullptr);
}

TEST(FileSystem, BareRootOpensLikeAPlainOpen)
{
    ztest::TempFolder folder;
    folder.Put("plain.txt", "plain");
    // Drops the roots that earlier tests mounted, so the full path below is not looked up in their
    // folders.
    ZFileSystem::Instance()->ResetForTesting();
    ZFile* file = ZFileSystem::Instance()->Open((folder.Path() + "/plain.txt").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadAll(file), "plain");
    ZFileSystem::Instance()->Close(file);
}

TEST(FileSystem, SeekTellReadAndWriteThroughAHandle)
{
    ztest::MountedRoots roots;
    ZFileSystem* fs = ZFileSystem::Instance();
    ZFile* file = fs->Open("data.bin", "wb");
    ASSERT_NE(file, nullptr);
    // Five items of two bytes: the result counts items, so it is 5, while the position afterwards
    // is 10 bytes.
    EXPECT_EQ(ZFile::Write("0123456789", 2, 5, file), 5);
    EXPECT_EQ(ZFile::Tell(file), 10);
    ASSERT_NE(ZFile::GetHandle(file), nullptr);
    fs->Close(file);
    EXPECT_EQ(roots.writable.Get("data.bin"), "0123456789");

    file = fs->Open("data.bin", "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ZFile::Seek(file, 0, SEEK_END), 0);
    EXPECT_EQ(ZFile::Tell(file), 10);
    EXPECT_EQ(ZFile::Seek(file, 4, SEEK_SET), 0);
    char buffer[4] = {};
    EXPECT_EQ(ZFile::Read(buffer, 3, 1, file), 1);
    EXPECT_EQ(std::string(buffer, 3), "456");
    EXPECT_EQ(ZFile::Read(buffer, 4, 2, file), 0) << "only three bytes are left: no whole item of eight";
    fs->Close(file);

    EXPECT_EQ(ZFile::Write("x", 1, 1, nullptr), 0);
    EXPECT_EQ(ZFile::GetHandle(nullptr), nullptr);
}

TEST(FileSystem, EveryWriteModeLandsInTheWritableFolderOnly)
{
    ztest::MountedRoots roots;
    roots.content.Put("config.json", "bundled");
    ZFileSystem* fs = ZFileSystem::Instance();
    // "r+" counts as a write mode: it updates the copy in the writable folder made by the modes before it.
    for (const char* mode : {"wb", "w", "ab", "r+", "w+b"})
    {
        SCOPED_TRACE(mode);
        ZFile* file = fs->Open("config.json", mode);
        ASSERT_NE(file, nullptr);
        ZFile::Write("new", 1, 3, file);
        fs->Close(file);
    }
    EXPECT_EQ(roots.content.Get("config.json"), "bundled") << "bundled content is never overwritten";
    EXPECT_TRUE(roots.writable.Exists("config.json"));

    // Absolute paths inside the writable folder are accepted as they are.
    const std::string inside = roots.writable.Path() + "abs.txt";
    ZFile* file = fs->Open(inside.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fs->Close(file);
    EXPECT_TRUE(roots.writable.Exists("abs.txt"));
    // Gives the real path without opening anything, with the separators normalized in the same way
    // as for reads.
    EXPECT_EQ(fs->ResolveWritePath("a\\\\b.txt"), roots.writable.Path() + "a/b.txt");
}

TEST(FileSystem, WritesThatCouldLeaveTheWritableFolderAreRefusedWithAnError)
{
    ztest::MountedRoots roots;
    ZFileSystem* fs = ZFileSystem::Instance();
    const std::string outside = roots.content.Path() + "escape.txt";
    // The paths reach outside in different ways: climbing at once, climbing after a folder ("save"
    // goes down one level and the two steps up end one above the start), the same with
    // backslashes, an absolute path elsewhere, one that begins with the writable folder but climbs
    // out of it, and drive letters with and without a slash. Comparing the beginning of the path
    // would let the fifth one through.
    const std::string refused[] = {
        "../escape.txt",
        "save/../../escape.txt",
        "save\\..\\..\\escape.txt",
        outside,
        roots.writable.Path() + "../escape.txt",
        "C:/escape.txt",
        "c:escape.txt",
    };
    for (const std::string& path : refused)
    {
        SCOPED_TRACE(path);
        ztest::CaptureStdout capture;
        EXPECT_EQ(fs->Open(path.c_str(), "wb"), nullptr);
        // The message quotes the path as the caller gave it, before separators are changed.
        EXPECT_EQ(capture.Finish(),
                  "[ERR] ZFileSystem: refused to write outside the writable folder: '" + path + "'\n");
    }
    EXPECT_FALSE(roots.content.Exists("escape.txt"));
}

// A plus sign allows writing wherever it stands in the mode, so "r+" and "rb+" are handled as
// writes and go to the writable folder, although they begin with r.
TEST(FileSystem, ReadModes)
{
    EXPECT_TRUE(ZFileSystem::IsReadMode("r"));
    EXPECT_TRUE(ZFileSystem::IsReadMode("rb"));
    EXPECT_TRUE(ZFileSystem::IsReadMode("rt"));
    EXPECT_FALSE(ZFileSystem::IsReadMode("r+"));
    EXPECT_FALSE(ZFileSystem::IsReadMode("rb+"));
    EXPECT_FALSE(ZFileSystem::IsReadMode("w"));
}
