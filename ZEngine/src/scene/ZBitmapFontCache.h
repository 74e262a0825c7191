// ZBitmapFontCache: the process-wide bitmap fonts by name. A font is loaded once and kept for the whole
// run; a name keeps the font of its first load.
#pragma once

#include <map>
#include <memory>
#include <string>

class ZBitmapFont;

class ZBitmapFontCache
{
public:
    static bool LoadFont(const std::string& name, const std::string& path);
    // Null when no font of that name was loaded.
    static ZBitmapFont* GetFont(const std::string& name);

private:
    static std::map<std::string, std::unique_ptr<ZBitmapFont>>& Fonts();
};
