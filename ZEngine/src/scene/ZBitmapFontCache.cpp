#include "scene/ZBitmapFontCache.h"

#include "scene/ZBitmapFont.h"

std::map<std::string, std::unique_ptr<ZBitmapFont>>& ZBitmapFontCache::Fonts()
{
    static std::map<std::string, std::unique_ptr<ZBitmapFont>> fonts;
    return fonts;
}

bool ZBitmapFontCache::LoadFont(const std::string& name, const std::string& path)
{
    auto font = std::make_unique<ZBitmapFont>();
    if (!font->Load(path))
        return false;
    Fonts().emplace(name, std::move(font));
    return true;
}

ZBitmapFont* ZBitmapFontCache::GetFont(const std::string& name)
{
    const auto& fonts = Fonts();
    const auto it = fonts.find(name);
    return it == fonts.end() ? nullptr : it->second.get();
}
