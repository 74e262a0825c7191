/*
 * Keeps a table of strings and fonts per language and answers lookups for the current one. Both
 * loaders clear the tables, parse each file into a ZConfig and pass it to Fill, which names the
 * language after the file and merges in what FillSection extracts. Files with the same base name
 * therefore add up to one language, the later file winning per key. The chosen language survives a
 * load, since only the tables are cleared.
 */
#include "core/ZLocalization.h"

#include "core/Any.h"
#include "core/NotificationManager.h"
#include "core/ZConfig.h"
#include "core/ZFileSystem.h"
#include "core/ZPathUtils.h"
#include "core/ZPlatformHooks.h"

#include <cstdio>
#include <exception>

ZLocalization& ZLocalization::Instance()
{
    static ZLocalization instance;
    return instance;
}

void ZLocalization::SetLanguage(const std::string& name)
{
    if (name.empty())
        return;
    mLanguage = name;
    // The subscript creates an empty table for a language not loaded yet, so GetLocalizationsList
    // reports it from now on.
    mTables[name];
    PostChanged();
}

std::string ZLocalization::GetString(const std::string& id)
{
    return mTables[mLanguage].strings[id];
}

std::string ZLocalization::GetLocalizedFontName(const std::string& font) const
{
    // Uses find, not the subscript of GetString, so that a lookup here adds no entries and the
    // method can be const.
    auto language = mTables.find(mLanguage);
    if (language == mTables.end())
        return font;
    auto found = language->second.fonts.find(font);
    return found == language->second.fonts.end() ? font : found->second;
}

std::vector<std::string> ZLocalization::GetLocalizationsList() const
{
    std::vector<std::string> names;
    for (const auto& [name, language] : mTables)
        names.push_back(name);
    return names;
}

void ZLocalization::PostChanged()
{
    NotificationManager::Instance().Notify("LocalizationChanged", Any(mLanguage));
}

namespace
{
// `message` is a printf format that must take exactly two strings: the key, then the error text.
void FillSection(const ZConfig& config, const char* section, const char* message,
                 std::map<std::string, std::string>& target)
{
    const ZConfigValue value(config.GetAny(section));
    if (!value.IsObject())
        return;
    for (const auto& [key, member] : value.GetObject())
    {
        std::string text;
        // A member that cannot be read as a string costs only its own key; the loop goes on with
        // the next one.
        try
        {
            text = AnyCast<std::string>(member);
        }
        catch (const std::exception& error)
        {
            std::printf(message, key.c_str(), error.what());
            std::fflush(stdout);
            continue;
        }
        // Skipping empty texts keeps them from overwriting a text an earlier file gave for the
        // same key.
        if (!text.empty())
            target[key] = text;
    }
}
} // namespace

void ZLocalization::Fill(const std::string& path, const ZConfig& config)
{
    const std::string language = GetFileBaseName(path);
    // Sections that add nothing still make no entry; the entry appears with the first text.
    std::map<std::string, std::string> strings, fonts;
    FillSection(config, "Strings", "ERROR: Bad localization config: '%s' ('%s')", strings);
    FillSection(config, "Fonts", "ERROR: Bad font config: '%s' ('%s')", fonts);
    if (strings.empty() && fonts.empty())
        return;
    Language& target = mTables[language];
    for (auto& [key, text] : strings)
        target.strings[key] = std::move(text);
    for (auto& [key, text] : fonts)
        target.fonts[key] = std::move(text);
}

void ZLocalization::LoadFiles(const std::vector<std::string>& names)
{
    mTables.clear();
    for (const std::string& name : names)
    {
        ZConfig config;
        const std::string path = "loc/" + name;
        // Languages filled before the failing file stay in the tables.
        if (!config.Load(path))
            return;
        Fill(path, config);
    }
    PostChanged();
}

void ZLocalization::Load()
{
    mTables.clear();
    if (gPlatformEnumerateFilesHook)
    {
        // Copied: loading must not depend on the roots staying as they are.
        const std::vector<ZSearchPath> roots = ZFileSystem::Instance()->GetSearchPaths();
        for (const ZSearchPath& root : roots)
        {
            gPlatformEnumerateFilesHook(root.path + "loc", false, [this](const ZDirectoryEntry& entry) {
                if (entry.mIsDirectory || GetFileExtension(entry.mPath) != ".json")
                    return;
                ZConfig config;
                // Unlike in LoadFiles, a file that does not load is passed over and the others
                // still count.
                if (config.Load(entry.mPath))
                    Fill(entry.mPath, config);
            });
        }
    }
    PostChanged();
}
