/*
 * Keeps the fonts in one map keyed by name and size: the getters look there first, load the file
 * through LoadFont on a miss, and then look again.
 */
#include "resources/ZFontManager.h"

#include "resources/ZFont.h"

ZFontManager& ZFontManager::Instance()
{
    // Never destroyed: faces point into file bytes that live until exit.
    static ZFontManager* instance = new ZFontManager();
    return *instance;
}

std::string ZFontManager::MakeKey(const std::string& name, int size)
{
    return name + "#" + std::to_string(size);
}

bool ZFontManager::LoadFont(const std::string& name, int size, const std::string& path)
{
    auto font = std::make_unique<ZFont>();
    if (!font->Load(path, size))
        return false;
    // emplace leaves an existing entry alone, so pointers already handed out for this key stay
    // valid.
    mFonts.emplace(MakeKey(name, size), std::move(font));
    return true;
}

ZFont* ZFontManager::FindFont(const std::string& name, int size) const
{
    auto it = mFonts.find(MakeKey(name, size));
    return it == mFonts.end() ? nullptr : it->second.get();
}

ZFont* ZFontManager::GetFont(const std::string& name, int size)
{
    if (ZFont* font = FindFont(name, size))
        return font;
    // A failed load stores nothing, so the next request tries the file again.
    if (!LoadFont(name, size, "fonts/" + name + ".ttf"))
        return nullptr;
    return FindFont(name, size);
}

ZFont* ZFontManager::GetDefaultFont()
{
    if (ZFont* font = FindFont("segoeui", 9))
        return font;
    LoadFont("segoeui", 9, "fonts/segoeui.ttf");
    return FindFont("segoeui", 9);
}
