/*
 * Reads and writes whole files on top of ZFileSystem. ReadFile tries the plain file first and
 * turns to the packed container only if nothing opened. WriteFile asks ZFileSystem just for the
 * target path and then does its own stream work, so that an interrupted write leaves the old file
 * in place.
 */
#include "core/ZFileUtils.h"

#include "core/ZFileSystem.h"
#include "core/ZLog.h"
#include "core/ZMD5.h"
#include "core/ZPathUtils.h"
#include "core/ZPlatformHooks.h"
#include "core/ZSecureContent.h"

#include <climits>
#include <cstdio>

std::string (*gPlatformDataDirectoryHook)() = nullptr;
void (*gPlatformEnumerateFilesHook)(const std::string&, bool, const ZDirectoryCallback&) = nullptr;

bool FileExists(const std::string& path)
{
    ZFile* file = ZFileSystem::Instance()->Open(path.c_str(), "rb");
    if (!file)
        return false;
    ZFileSystem::Instance()->Close(file);
    return true;
}

std::string GetPackedContentPath(const std::string& path)
{
    const std::string folder = gPlatformDataDirectoryHook ? gPlatformDataDirectoryHook() : std::string("data");
    // The path is normalised before hashing, so spellings that normalise alike lead to the same
    // container.
    return folder + "/" + MD5HexOfString(NormalizePath(path)) + ".bin";
}

namespace
{
enum class ReadResult
{
    Read,
    NotOpened,
    Failed,
};

// Separates a file that did not open from one that opened but failed, because ReadFile falls back
// only for the first.
ReadResult ReadWholeFile(const std::string& path, std::string& out)
{
    ZFileSystem* fs = ZFileSystem::Instance();
    ZFile* file = fs->Open(path.c_str(), "rb");
    if (!file)
        return ReadResult::NotOpened;

    ReadResult result = ReadResult::Failed;
    int64_t size = -1;
    if (ZFile::Seek(file, 0, SEEK_END) == 0)
        size = ZFile::Tell(file);
    // A negative size means that seeking or telling failed. Sizes above INT32_MAX are refused
    // because ZFile::Read counts in int.
    if (size < 0 || ZFile::Seek(file, 0, SEEK_SET) != 0)
        LogError("ReadFile: cannot take the size of '" + path + "'");
    else if (size > INT32_MAX)
        LogError("ReadFile: '" + path + "' is too large to read");
    else
    {
        std::string data(static_cast<size_t>(size), '\0');
        // An empty file skips the read, and its count of 0 equals its size, so it succeeds with
        // empty text.
        const int count = size > 0 ? ZFile::Read(data.data(), 1, static_cast<int>(size), file) : 0;
        if (count != static_cast<int>(size))
            LogError("ReadFile: short read of '" + path + "'");
        else
        {
            // Assigned only after a full read, which leaves the caller's string unchanged on
            // failure.
            out = std::move(data);
            result = ReadResult::Read;
        }
    }
    fs->Close(file);
    return result;
}
} // namespace

bool ReadFile(const std::string& path, std::string& out)
{
    switch (ReadWholeFile(path, out))
    {
    case ReadResult::Read:
        return true;
    // A plain file that exists but cannot be read is an error; the packed copy must not stand in
    // for it.
    case ReadResult::Failed:
        return false;
    case ReadResult::NotOpened:
        break;
    }

    // The packed-content fallback is always on.
    const std::string packed = GetPackedContentPath(path);
    if (FileExists(packed) && ReadSecureFile(packed, out))
        return true;

    std::printf("File not found: '%s'\n", path.c_str());
    std::fflush(stdout);
    return false;
}

bool WriteFile(const std::string& path, const std::string& data)
{
    const std::string target = ZFileSystem::Instance()->ResolveWritePath(path);
    if (target.empty())
        return false;

    // Lies in the target's own folder because a rename cannot cross file systems.
    const std::string temporary = target + ".tmp~";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
    {
        LogError("WriteFile: cannot open '" + path + "' for writing");
        return false;
    }
    bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), file) == data.size();
    // The calls stand before "&& ok" so that they run even after a failed write; otherwise the
    // stream would stay open. Buffered bytes may fail only here, so both results count.
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok && std::rename(temporary.c_str(), target.c_str()) != 0)
        ok = false;
    if (!ok)
    {
        // Also reached when the rename fails, so no temporary file is left behind.
        std::remove(temporary.c_str());
        LogError("WriteFile: could not write '" + path + "'; the previous file is kept");
    }
    return ok;
}
