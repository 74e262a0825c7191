/*
 * Keeps the values in a map that is filled from the file once and written back whole after each
 * SetString; lookups are answered from the map without touching the disk. A static initializer
 * hands ZUserDefaults a factory that builds the store on a path under GetUserDataFolder. When
 * there is no folder the path is empty, and both Load and Save then do nothing.
 */
#include "ZUserDefaultsFile.h"

#include "ZUserDataFolder.h"
#include "core/ZLog.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>
#include <unistd.h>

namespace
{
ZUserDefaults* MakeDefaultUserDefaults()
{
    const std::string folder = GetUserDataFolder();
    return new ZUserDefaultsFile(folder.empty() ? std::string() : folder + "userdefaults.json");
}

// Registers only the function's address during static initialization. The folder is looked up when
// the factory is called, so SetUserDataFolder has to come before that call.
const bool sDefaultFactorySet = [] {
    ZUserDefaults::SetDefaultFactory(&MakeDefaultUserDefaults);
    return true;
}();
} // namespace

ZUserDefaultsFile::ZUserDefaultsFile(std::string path) : mPath(std::move(path))
{
    Load();
}

void ZUserDefaultsFile::Load()
{
    if (mPath.empty())
        return;
    std::ifstream in(mPath, std::ios::binary);
    // A file that cannot be opened, as on a first run, leaves mValues empty and is not logged.
    if (!in)
        return;
    std::ostringstream text;
    text << in.rdbuf();
    rapidjson::Document document;
    document.Parse(text.str().c_str());
    if (document.HasParseError() || !document.IsObject())
    {
        LogError("User defaults: '" + mPath + "' is not a JSON object, read as empty" +
                 (document.HasParseError() ? std::string(" (") + rapidjson::GetParseError_En(document.GetParseError()) + ")"
                                           : std::string()));
        return;
    }
    // Members that are not strings are skipped, and emplace keeps the first value of a repeated
    // name.
    for (auto member = document.MemberBegin(); member != document.MemberEnd(); ++member)
        if (member->value.IsString())
            mValues.emplace(member->name.GetString(), member->value.GetString());
}

bool ZUserDefaultsFile::Save() const
{
    if (mPath.empty())
        return true;
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& [key, value] : mValues)
    {
        writer.Key(key.c_str(), static_cast<rapidjson::SizeType>(key.size()));
        writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
    }
    writer.EndObject();

    // Stands in the target's own folder, so the rename stays within one file system; the process
    // id keeps two running programs off each other's temporary file.
    const std::string temporary = mPath + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << buffer.GetString() << '\n';
        // Flushing brings write errors into the stream state while the old file is still
        // untouched; the end of the block closes the stream before the rename.
        out.flush();
        if (!out)
        {
            LogError("User defaults: cannot write '" + temporary + "'");
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, mPath, error);
    if (error)
    {
        LogError("User defaults: cannot replace '" + mPath + "': " + error.message());
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool ZUserDefaultsFile::Has(const std::string& key) const
{
    return mValues.count(key) != 0;
}

std::string ZUserDefaultsFile::GetString(const std::string& key, const std::string& fallback) const
{
    auto found = mValues.find(key);
    return found == mValues.end() ? fallback : found->second;
}

void ZUserDefaultsFile::SetString(const std::string& key, const std::string& value)
{
    // The new value holds in memory even when Save fails, which is only logged.
    mValues[key] = value;
    Save();
}
