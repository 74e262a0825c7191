// Shared by the fuzz targets. Readers log every refused input, which would drown the fuzzer's own
// output, so a target sends standard output to /dev/null while an input runs (set ZORVANE_FUZZ_VERBOSE
// to see it). Readers that take a path read the input from a scratch folder searched before every
// other root.
#pragma once

#include "core/ZFileSystem.h"
#include "core/ZTypeManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace zfuzz
{
class Quiet
{
public:
    Quiet()
    {
        if (std::getenv("ZORVANE_FUZZ_VERBOSE"))
            return;
        std::fflush(stdout);
        mSaved = dup(1);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
        {
            dup2(null, 1);
            close(null);
        }
    }
    ~Quiet()
    {
        if (mSaved < 0)
            return;
        std::fflush(stdout);
        dup2(mSaved, 1);
        close(mSaved);
    }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

private:
    int mSaved = -1;
};

// A folder of this process under the temporary folder, made on first use, searched first for reads,
// the writable folder, and removed at exit.
inline const std::filesystem::path& ScratchFolder()
{
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "zorvane-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        ZFileSystem::Instance()->AddSearchPath("fuzz", pattern + "/", -1000);
        ZFileSystem::Instance()->SetWritablePath(pattern);
        std::atexit([] { std::error_code ignored; std::filesystem::remove_all(ScratchFolder(), ignored); });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

// Writes the input as `relative` inside the scratch folder; the path to give the reader is `relative`.
inline void PutInput(const std::string& relative, const uint8_t* data, size_t size)
{
    const std::filesystem::path path = ScratchFolder() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (size)
        file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    if (!file)
        std::abort();
}

// For the readers of object JSON: every type registered, as at start-up, and the scratch folder made.
inline void ReflectTypes()
{
    Quiet quiet;
    ZTypeManager::Instance().ReflectAllTypes();
    ScratchFolder();
}

inline std::string AsText(const uint8_t* data, size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}
} // namespace zfuzz
