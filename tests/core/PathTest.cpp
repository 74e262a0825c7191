/*
 * Pins the path helpers as pure text functions, with tables of inputs and expected results. Both
 * slash kinds count as separators, but the helpers differ in whether they unify them, and several
 * results depend on which dot or separator is found last.
 */
#include "core/ZPathUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct Unary
{
    const char* input;
    const char* expected;
};
} // namespace

TEST(Path, NormalizeAndRemoveRepeatedSeparators)
{
    const Unary normalize[] = {
        {"a\\\\b//c\\", "a/b/c/"},
        {"\\\\server\\share", "/server/share"},
        {"a/\\/b", "a/b"},
        {"", ""},
        {"/", "/"},
        {"plain", "plain"},
    };
    for (const Unary& c : normalize)
        EXPECT_EQ(NormalizePath(c.input), c.expected) << c.input;

    const Unary collapse[] = {
        {"a\\/b", "a\\b"}, // a mixed run keeps its first character
        {"//x", "/x"},     // also at the start
        {"\\", "\\"},      // fewer than two characters: unchanged
        {"a//b\\\\c", "a/b\\c"},
    };
    for (const Unary& c : collapse)
        EXPECT_EQ(RemoveRepeatedSeparators(c.input), c.expected) << c.input;
}

TEST(Path, JoinInsertsNoSeparator)
{
    // The parts are put together first and cleaned afterwards: "content//a//b" collapses to
    // "content/a/b". A caller has to supply the separator, or the names run together.
    EXPECT_EQ(JoinPath("content/", "/a//b"), "content/a/b");
    EXPECT_EQ(JoinPath("content", "a"), "contenta");
    EXPECT_EQ(JoinPath("", "x/y"), "x/y");
}

TEST(Path, PiecesOfAPath)
{
    struct Case
    {
        const char* path;
        const char* directory;
        const char* base;
        const char* extension;
    };
    // The extension starts at the last dot of the whole path, even one in a directory name, so
    // "a.b/c" gives ".b/c" while its base name is "c".
    const Case cases[] = {
        {"dir/file.tar.gz", "dir/", "file.tar", ".gz"},
        {"file.json", "", "file", ".json"},
        {"a.b/c", "a.b/", "c", ".b/c"},
        {"a\\b/c.txt", "a\\", "b/c", ".txt"}, // a backslash wins over a later slash
        {"c.txt", "", "c", ".txt"},
        {"noext", "", "noext", ""},
        {"loc/de.json", "loc/", "de", ".json"},
        {"folder/", "folder/", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetDirectory(c.path), c.directory);
        EXPECT_EQ(GetFileBaseName(c.path), c.base);
        EXPECT_EQ(GetFileExtension(c.path), c.extension);
    }
}

TEST(Path, ReplaceExtension)
{
    EXPECT_EQ(ReplaceExtension("tex.png", "pkm"), "tex.pkm");
    EXPECT_EQ(ReplaceExtension("tex", "pkm"), "tex.pkm");
    // The last dot sits in the directory name, so everything from ".c/tex" on is replaced.
    EXPECT_EQ(ReplaceExtension("a/b.c/tex", "pkm"), "a/b.pkm");
}

TEST(Path, ContainedRelativePaths)
{
    struct Case
    {
        const char* path;
        bool contained;
    };
    // A ".." counts only as a whole segment, so "a..b" and "..hidden" pass. "a/.." is refused
    // although it does not climb above its start.
    const Case cases[] = {
        {"save/data.json", true},   {"a..b/c", true},        {"..hidden", true},
        {"../x", false},            {"a/../../x", false},    {"a\\..\\x", false},
        {"a/..", false},            {"..", false},           {"/etc/passwd", false},
        {"\\share\\x", false},      {"C:/x", false},         {"c:x", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsContainedRelativePath(c.path), c.contained) << c.path;
}
