/*
 * Works out one folder, from the name set by the program or else from the environment, and creates
 * it on each request. Only the set name is remembered, so a later call can give another folder.
 */
#include "ZUserDataFolder.h"

#include "core/ZLog.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace
{
std::string& ChosenFolder()
{
    // Function-local, so it is constructed at first use, even when a static initializer of another
    // file asks first.
    static std::string folder;
    return folder;
}
} // namespace

void SetUserDataFolder(const std::string& folder)
{
    ChosenFolder() = folder;
}

std::string GetUserDataFolder()
{
    std::filesystem::path folder;
    if (!ChosenFolder().empty())
        folder = ChosenFolder();
    else if (const char* own = std::getenv("ZORVANE_USER_DATA_DIR"); own && *own)
        folder = own;
    else if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        folder = std::filesystem::path(config) / "zorvane";
    else if (const char* home = std::getenv("HOME"); home && *home)
        folder = std::filesystem::path(home) / ".config" / "zorvane";
    else
        return std::string();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
    {
        LogError("Cannot create the user data folder '" + folder.string() + "': " + error.message());
        return std::string();
    }
    std::string path = folder.string();
    // back() has a character to read: each branch above takes only a non-empty value.
    if (path.back() != '/')
        path += '/';
    return path;
}
