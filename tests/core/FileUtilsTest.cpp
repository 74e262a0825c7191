/*
 * Runs whole-file reads, existence checks and writes against temporary folders that each test
 * mounts through its own MountedRoots. Content is planted in the content folder for reading, while
 * WriteFile and WriteSecureFile put their results in the writable folder. A read that finds no
 * plain file tries the packed copy at GetPackedContentPath before it gives up. Failures show up
 * twice, as a false result and as captured console text, and a failed read leaves the caller's
 * string as it was.
 */
#include "core/ZFileUtils.h"
#include "core/ZFileSystem.h"
#include "core/ZSecureContent.h"
#include "support/CaptureOutput.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

TEST(Files, ReadWholeFilesThroughTheRoots)
{
    ztest::MountedRoots roots;
    // The explicit length of 4 keeps the NUL at index 1; built from the bare literal, the string
    // would end after "a".
    const std::string binary("a\0b\xff", 4);
    roots.content.Put("data/bin.dat", binary);
    roots.content.Put("empty.txt", "");
    std::string out = "old";
    EXPECT_TRUE(ReadFile("data\\bin.dat", out));
    EXPECT_EQ(out, binary);
    // The string still holds the four bytes of the previous read, so this shows that an empty file
    // counts as success and clears the result.
    EXPECT_TRUE(ReadFile("empty.txt", out));
    EXPECT_EQ(out, "");
    EXPECT_TRUE(FileExists("data//bin.dat"));
    EXPECT_FALSE(FileExists("data"));
    EXPECT_FALSE(FileExists(""));
}

TEST(Files, MissingFilePrintsOneLineWithTheCallersPath)
{
    ztest::MountedRoots roots;
    // The first path holds two backslashes in a row, which the message must repeat unchanged
    // although lookups accept other separators.
    for (const std::string path : {"scripts\\\\missing.lua", ""})
    {
        std::string out = "kept";
        ztest::CaptureStdout capture;
        EXPECT_FALSE(ReadFile(path, out));
        EXPECT_EQ(capture.Finish(), "File not found: '" + path + "'\n");
        EXPECT_EQ(out, "kept");
    }
}

TEST(Files, MissingPlainFileFallsBackToItsPackedCopy)
{
    ztest::MountedRoots roots;
    ASSERT_TRUE(WriteSecureFile("packed.bin", "decoded content"));
    // The container is first made in the writable folder, then its bytes are planted under the
    // packed path with no plain hero.txt beside it.
    roots.content.Put(GetPackedContentPath("textures/hero.txt"), roots.writable.Get("packed.bin"));

    std::string out;
    ztest::CaptureStdout capture;
    EXPECT_TRUE(ReadFile("textures\\hero.txt", out));
    EXPECT_EQ(capture.Finish(), "");
    EXPECT_EQ(out, "decoded content");
}

TEST(Files, DamagedPackedCopyIsAFailureNotEmptyContent)
{
    ztest::MountedRoots roots;
    roots.content.Put(GetPackedContentPath("broken.txt"), "not a container");
    std::string out = "kept";
    ztest::CaptureStdout capture;
    EXPECT_FALSE(ReadFile("broken.txt", out));
    EXPECT_EQ(capture.Finish(), "[ERR] ReadSecureFile: damaged container '" + GetPackedContentPath("broken.txt") +
                                    "'\nFile not found: 'broken.txt'\n");
    EXPECT_EQ(out, "kept");
}

TEST(Files, WriteReplacesTheWholeFileInTheWritableFolder)
{
    ztest::MountedRoots roots;
    EXPECT_TRUE(WriteFile("save.dat", "first version, long"));
    EXPECT_TRUE(WriteFile("save.dat", "second"));
    EXPECT_EQ(roots.writable.Get("save.dat"), "second");
    EXPECT_TRUE(WriteFile("save.dat", ""));
    EXPECT_EQ(roots.writable.Get("save.dat"), "");
    EXPECT_FALSE(roots.writable.Exists("save.dat.tmp~"));
}

TEST(Files, FailedWritesReportFalseAndKeepThePreviousFile)
{
    ztest::MountedRoots roots;
    ASSERT_TRUE(WriteFile("save.dat", "previous"));
    {
        ztest::CaptureStdout capture;
        // Missing parent folders are not created, so the write fails.
        EXPECT_FALSE(WriteFile("no/such/folder/save.dat", "x"));
        EXPECT_FALSE(WriteFile("../save.dat", "x"));
        EXPECT_NE(capture.Finish().find("[ERR] "), std::string::npos);
    }

    // A full disk: the temporary file beside the target is a link to a device that is always full.
    if (std::filesystem::exists("/dev/full"))
    {
        std::filesystem::create_symlink("/dev/full", roots.writable.Path() + "save.dat.tmp~");
        ztest::CaptureStdout capture;
        EXPECT_FALSE(WriteFile("save.dat", std::string(1 << 16, 'y')));
        EXPECT_EQ(capture.Finish(), "[ERR] WriteFile: could not write 'save.dat'; the previous file is kept\n");
        EXPECT_EQ(roots.writable.Get("save.dat"), "previous");
        // is_symlink looks at the link itself, not at its target, so this proves that the
        // temporary name was removed after the failure.
        EXPECT_FALSE(std::filesystem::is_symlink(roots.writable.Path() + "save.dat.tmp~"));
    }
}
