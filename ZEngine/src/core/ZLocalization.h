// Localised texts and font substitutions per language, from "loc/<language>.json" files with the
// members "Strings" and "Fonts". The current language is empty until SetLanguage; every load and
// every language change posts "LocalizationChanged" with the current language. Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

class ZConfig;

class ZLocalization
{
public:
    static ZLocalization& Instance();

    const std::string& GetLanguage() const { return mLanguage; }
    // An empty name changes nothing and posts nothing.
    void SetLanguage(const std::string& name);
    // The text of `id` in the current language. A missing text is remembered as empty. Returned by
    // value: the tables may be cleared by the next load.
    std::string GetString(const std::string& id);
    // The current language's substitute for `font`, or `font` itself.
    std::string GetLocalizedFontName(const std::string& font) const;
    // Every language in the tables, in ascending byte order.
    std::vector<std::string> GetLocalizationsList() const;

    // Clears the tables and loads "loc/" + name for each name; stops without posting at the first
    // file that does not load.
    void LoadFiles(const std::vector<std::string>& names);
    // Clears the tables and loads every ".json" file of a "loc" folder under any file-system root.
    void Load();

private:
    ZLocalization() = default;

    struct Language
    {
        std::map<std::string, std::string> fonts;
        std::map<std::string, std::string> strings;
    };

    void Fill(const std::string& path, const ZConfig& config);
    void PostChanged();

    std::string mLanguage;
    std::map<std::string, Language> mTables;
};
