#include "scene/ZBitmapFontCache.h"

#include "scene/ZBitmapFont.h"

std::map<std::string, std::unique_ptr<ZBitmapFont>>& ZBitmapFontCache::Fonts()
{
    // Never destroyed, like the texture manager: a font releasing its page at exit would issue GL
    // calls and notifications through services that may be gone already.
    static auto* fonts = new std::map<std::string, std::unique_ptr<ZBitmapFont>>();
    return *fonts;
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
