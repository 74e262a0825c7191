// ZFontManager: the process-wide table of loaded fonts by name and size, with the default font
// "segoeui" at size 9. Fonts are loaded on first request from "fonts/<name>.ttf" and never removed.
#pragma once

#include <map>
#include <memory>
#include <string>

class ZFont;

class ZFontManager
{
public:
    static ZFontManager& Instance();

    // Loads the file at path as name at size. An existing font under the same name and size stays and
    // the new one is dropped; false when the file cannot be loaded.
    bool LoadFont(const std::string& name, int size, const std::string& path);
    // The font of that name and size, loading "fonts/" + name + ".ttf" on a miss; null when it fails.
    ZFont* GetFont(const std::string& name, int size);
    ZFont* GetDefaultFont();
    ZFont* FindFont(const std::string& name, int size) const;

    // The table key. The size is kept apart from the name, so "a" at 12 and "a1" at 2 are two fonts.
    static std::string MakeKey(const std::string& name, int size);

private:
    ZFontManager() = default;

    std::map<std::string, std::unique_ptr<ZFont>> mFonts;
};
