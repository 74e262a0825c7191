// A scratch folder for a test, removed with everything in it when the test ends; and a fixture that
// mounts scratch "content" and "writable" roots on the engine's file system.
#pragma once

#include <string>

namespace ztest
{
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Ends in "/".
    const std::string& Path() const { return mPath; }
    // Writes a file below the folder, creating its folders.
    void Put(const std::string& relative, const std::string& bytes) const;
    std::string Get(const std::string& relative) const;
    bool Exists(const std::string& relative) const;

private:
    std::string mPath;
};

// Mounts `content` (-1) and `writable` (-2) like the shells do; restores the bare file system after.
class MountedRoots
{
public:
    MountedRoots();
    ~MountedRoots();

    TempFolder content;
    TempFolder writable;
};
} // namespace ztest
