// The engine's file system: named search roots tried in priority order, and the small file handle
// that Open returns. Writes are confined to the writable folder; reads go through every root.
// The roots are filled on the main thread at start-up and only read afterwards, also by the
// resource loader's thread; nothing is locked.
#pragma once

#include "core/ZObject.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

struct ZSearchPath
{
    std::string name;
    // Normalised; a mounted folder ends in "/", the "root" root is empty.
    std::string path;
    int32_t priority = 0;
};

class ZFile
{
public:
    ZFile(std::string path, FILE* file) : mPath(std::move(path)), mFile(file) {}

    // The path exactly as the caller passed it to Open.
    const std::string& GetPath() const { return mPath; }

    static int Seek(ZFile* file, int64_t offset, int origin);
    static int64_t Tell(ZFile* file);
    static int Read(void* buffer, int itemSize, int itemCount, ZFile* file);
    static int Write(const void* buffer, int itemSize, int itemCount, ZFile* file);
    static FILE* GetHandle(ZFile* file);

private:
    friend class ZFileSystem;
    std::string mPath;
    FILE* mFile;
};

class ZFileSystem : public ZObject
{
public:
    static ZFileSystem* Instance();

    // Keeps the roots stably sorted by ascending priority: lower values are tried first.
    void AddSearchPath(const std::string& name, const std::string& path, int32_t priority);
    // The first root of that name, or null.
    const ZSearchPath* FindSearchPath(const std::string& name) const;
    const std::vector<ZSearchPath>& GetSearchPaths() const { return mSearchPaths; }

    // Ends in "/" unless empty. Empty means the working directory.
    void SetWritablePath(const std::string& path);
    const std::string& GetWritablePath() const { return mWritablePath; }

    // Null when nothing opens. A read mode ("r", "rb", "rt") tries every root in order; any other
    // mode opens only inside the writable folder (see ResolveWritePath).
    ZFile* Open(const char* path, const char* mode);
    int Close(ZFile* file);

    // Where a write of `path` lands: the writable folder joined with the normalised relative path, or
    // an absolute path that already lies inside the writable folder. Empty, with a logged error, for a
    // path that could leave it (a ".." segment, another absolute path, a drive prefix).
    std::string ResolveWritePath(const std::string& path) const;

    static bool IsReadMode(const char* mode);

    // Back to the state after construction: only the "root" root, no writable folder. For tests.
    void ResetForTesting();

private:
    ZFileSystem();

    std::vector<ZSearchPath> mSearchPaths;
    std::string mWritablePath;
};
