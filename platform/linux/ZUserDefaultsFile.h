// User defaults kept as one JSON object of string values in the user data folder
// ("userdefaults.json"). Loaded at construction; every change rewrites the whole file through a
// temporary file and a rename, so a crash never leaves half a file. A broken file is reported and
// read as empty; it is replaced at the next change.
#pragma once

#include "platform/ZUserDefaults.h"

#include <map>
#include <string>

class ZUserDefaultsFile : public ZUserDefaults
{
public:
    // An empty path keeps the values in memory only.
    explicit ZUserDefaultsFile(std::string path);

    bool Has(const std::string& key) const override;
    std::string GetString(const std::string& key, const std::string& fallback) const override;
    void SetString(const std::string& key, const std::string& value) override;

    const std::string& GetPath() const { return mPath; }

private:
    void Load();
    bool Save() const;

    std::string mPath;
    std::map<std::string, std::string> mValues;
};
