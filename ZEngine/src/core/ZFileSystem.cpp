/*
 * Maps engine paths to C file streams. Open sends the plain read modes through the sorted search
 * roots, where the first root that has the file wins, and every other mode through
 * ResolveWritePath to a single target. The resulting ZFile owns its stream until Close, and the
 * static ZFile calls accept a null handle and report failure or zero items.
 */
#include "core/ZFileSystem.h"

#include "core/ZLog.h"
#include "core/ZPathUtils.h"
#include "core/ptr.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

int ZFile::Seek(ZFile* file, int64_t offset, int origin)
{
    if (!file || !file->mFile)
        return -1;
    return fseeko(file->mFile, static_cast<off_t>(offset), origin);
}

int64_t ZFile::Tell(ZFile* file)
{
    if (!file || !file->mFile)
        return -1;
    return static_cast<int64_t>(ftello(file->mFile));
}

// Counts whole items, not bytes: with 22 bytes left, a request for 10 items of 4 bytes returns 5.
int ZFile::Read(void* buffer, int itemSize, int itemCount, ZFile* file)
{
    if (!file || !file->mFile || itemSize <= 0 || itemCount <= 0)
        return 0;
    return static_cast<int>(std::fread(buffer, static_cast<size_t>(itemSize), static_cast<size_t>(itemCount),
                                       file->mFile));
}

int ZFile::Write(const void* buffer, int itemSize, int itemCount, ZFile* file)
{
    if (!file || !file->mFile || itemSize <= 0 || itemCount <= 0)
        return 0;
    return static_cast<int>(std::fwrite(buffer, static_cast<size_t>(itemSize), static_cast<size_t>(itemCount),
                                        file->mFile));
}

FILE* ZFile::GetHandle(ZFile* file)
{
    return file ? file->mFile : nullptr;
}

ZFileSystem* ZFileSystem::Instance()
{
    // The static ptr holds a reference for the rest of the program, so other references coming and
    // going do not destroy the instance.
    static ptr<ZFileSystem> instance(new ZFileSystem());
    return instance.get();
}

ZFileSystem::ZFileSystem()
{
    mSearchPaths.push_back({"root", "", 0});
}

void ZFileSystem::ResetForTesting()
{
    mSearchPaths.clear();
    mSearchPaths.push_back({"root", "", 0});
    mWritablePath.clear();
}

void ZFileSystem::AddSearchPath(const std::string& name, const std::string& path, int32_t priority)
{
    mSearchPaths.push_back({name, NormalizePath(path), priority});
    // Stability keeps equal priorities in the order they were added: after "root" at 0, adding A
    // at 0 and B at -1 gives B, root, A.
    std::stable_sort(mSearchPaths.begin(), mSearchPaths.end(),
                     [](const ZSearchPath& a, const ZSearchPath& b) { return a.priority < b.priority; });
}

// The pointer leads into the vector, so it must not be kept across AddSearchPath or
// ResetForTesting, which move or drop the elements.
const ZSearchPath* ZFileSystem::FindSearchPath(const std::string& name) const
{
    for (const ZSearchPath& root : mSearchPaths)
        if (root.name == name)
            return &root;
    return nullptr;
}

void ZFileSystem::SetWritablePath(const std::string& path)
{
    mWritablePath = NormalizePath(path);
    // The closing slash makes the prefix test in ResolveWritePath stop at a folder boundary.
    if (!mWritablePath.empty() && mWritablePath.back() != '/')
        mWritablePath.push_back('/');
}

bool ZFileSystem::IsReadMode(const char* mode)
{
    return mode && (std::strcmp(mode, "r") == 0 || std::strcmp(mode, "rb") == 0 || std::strcmp(mode, "rt") == 0);
}

std::string ZFileSystem::ResolveWritePath(const std::string& path) const
{
    const std::string normalized = NormalizePath(path);
    std::string relative = normalized;
    // With the writable folder "/data/save/", "/data/save/a.json" is cut to "a.json" and joined
    // again below. "/data/save2/a.json" does not match the prefix, stays absolute and is refused.
    if (IsAbsolutePath(normalized) && !mWritablePath.empty() && IsAbsolutePath(mWritablePath) &&
        normalized.compare(0, mWritablePath.size(), mWritablePath) == 0)
        relative = normalized.substr(mWritablePath.size());
    if (!IsContainedRelativePath(relative))
    {
        LogError("ZFileSystem: refused to write outside the writable folder: '" + path + "'");
        return std::string();
    }
    return JoinPath(mWritablePath, relative);
}

namespace
{
// A folder opens for reading on Linux; it is not a file for the engine.
FILE* OpenRegularFile(const std::string& path, const char* mode, bool read)
{
    FILE* file = std::fopen(path.c_str(), mode);
    if (file && read)
    {
        struct stat info;
        // Without this check a folder in an earlier root would hide a file of the same path in a
        // later one.
        if (fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode))
        {
            std::fclose(file);
            return nullptr;
        }
    }
    return file;
}
} // namespace

ZFile* ZFileSystem::Open(const char* path, const char* mode)
{
    if (!path || !*path || !mode)
        return nullptr;

    FILE* file = nullptr;
    // "r+" is not a plain read mode, so it takes the write branch and does not search the roots.
    if (IsReadMode(mode))
    {
        const std::string normalized = NormalizePath(path);
        for (const ZSearchPath& root : mSearchPaths)
        {
            file = OpenRegularFile(JoinPath(root.path, normalized), mode, true);
            if (file)
                break;
        }
    }
    else
    {
        const std::string target = ResolveWritePath(path);
        if (!target.empty())
            file = OpenRegularFile(target, mode, false);
    }
    return file ? new ZFile(path, file) : nullptr;
}

int ZFileSystem::Close(ZFile* file)
{
    if (file)
    {
        if (file->mFile)
            std::fclose(file->mFile);
        // The handle dies with its stream, so the caller must not use it after Close.
        delete file;
    }
    return 0;
}
