/*
 * Gives each test its own folders on disk and mounts two of them on the engine's global file
 * system.
 */
#include "support/TempFolder.h"

#include "core/ZFileSystem.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ztest
{
TempFolder::TempFolder()
{
    static std::atomic<int> counter{0};
    // The process id keeps parallel test programs apart and the counter keeps folders within one
    // program apart: process 812 makes zorvane-test-812-0, then zorvane-test-812-1.
    const fs::path path = fs::temp_directory_path() /
                          ("zorvane-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so a killed run may have left a folder of this name.
    fs::remove_all(path);
    fs::create_directories(path);
    mPath = path.string() + "/";
}

TempFolder::~TempFolder()
{
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code error;
    fs::remove_all(mPath, error);
}

void TempFolder::Put(const std::string& relative, const std::string& bytes) const
{
    const fs::path path = fs::path(mPath) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string TempFolder::Get(const std::string& relative) const
{
    // A file that cannot be opened reads as an empty string; use Exists to tell missing from
    // empty.
    std::ifstream in(fs::path(mPath) / relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool TempFolder::Exists(const std::string& relative) const
{
    return fs::exists(fs::path(mPath) / relative);
}

MountedRoots::MountedRoots()
{
    ZFileSystem* files = ZFileSystem::Instance();
    files->ResetForTesting();
    files->AddSearchPath("content", content.Path(), -1);
    files->SetWritablePath(writable.Path());
    files->AddSearchPath("writable", writable.Path(), -2);
}

MountedRoots::~MountedRoots()
{
    // Runs before the member folders are destroyed, so the file system lets go of them while they
    // still exist.
    ZFileSystem::Instance()->ResetForTesting();
}
} // namespace ztest
