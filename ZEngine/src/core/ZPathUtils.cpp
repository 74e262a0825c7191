/*
 * Edits and tests path strings as plain text, without touching the file system. The splitting
 * functions accept both separators as they come, while NormalizePath first turns backslashes into
 * '/' and then collapses runs through RemoveRepeatedSeparators, which JoinPath uses too. "." and
 * ".." segments are not resolved.
 */
#include "core/ZPathUtils.h"

#include <cctype>

namespace
{
bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// The last backslash wins over any slash, wherever the slash is.
std::string::size_type LastSeparator(const std::string& path)
{
    const auto backslash = path.rfind('\\');
    return backslash != std::string::npos ? backslash : path.rfind('/');
}
} // namespace

std::string RemoveRepeatedSeparators(const std::string& path)
{
    if (path.size() < 2)
        return path;
    std::string result;
    result.reserve(path.size());
    for (char c : path)
    {
        // The first separator of a run is the one kept: "a\//b" becomes "a\b".
        if (IsSeparator(c) && !result.empty() && IsSeparator(result.back()))
            continue;
        result.push_back(c);
    }
    return result;
}

std::string NormalizePath(const std::string& path)
{
    std::string result = path;
    for (char& c : result)
        if (c == '\\')
            c = '/';
    return RemoveRepeatedSeparators(result);
}

std::string JoinPath(const std::string& a, const std::string& b)
{
    return RemoveRepeatedSeparators(a + b);
}

std::string GetDirectory(const std::string& path)
{
    const auto s = LastSeparator(path);
    // The separator stays on, so the result can go straight into JoinPath, which inserts none:
    // "a/b.png" gives "a/".
    return s == std::string::npos ? std::string() : path.substr(0, s + 1);
}

std::string GetFileBaseName(const std::string& path)
{
    const auto s = LastSeparator(path);
    const auto start = s == std::string::npos ? 0 : s + 1;
    const auto d = path.rfind('.');
    // A dot counts only after the last separator: "v1.2/readme" gives "readme", and "v1.2/a.b.txt"
    // gives "a.b".
    if (d != std::string::npos && (s == std::string::npos || d > s))
        return path.substr(start, d - start);
    return path.substr(start);
}

std::string GetFileExtension(const std::string& path)
{
    const auto d = path.rfind('.');
    return d == std::string::npos ? std::string() : path.substr(d);
}

std::string ReplaceExtension(const std::string& path, const std::string& extension)
{
    const auto d = path.rfind('.');
    return (d == std::string::npos ? path : path.substr(0, d)) + "." + extension;
}

bool IsAbsolutePath(const std::string& path)
{
    if (!path.empty() && IsSeparator(path[0]))
        return true;
    // isalpha is undefined for negative values other than EOF, which a plain char can hold, hence
    // the cast.
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

bool IsContainedRelativePath(const std::string& path)
{
    if (path.empty() || IsAbsolutePath(path))
        return false;
    std::string::size_type start = 0;
    while (start <= path.size())
    {
        auto end = start;
        while (end < path.size() && !IsSeparator(path[end]))
            ++end;
        // Whole segments are compared, so "a/..b" passes and "a/.." does not.
        if (path.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}
