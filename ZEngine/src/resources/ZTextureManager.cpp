#include "resources/ZTextureManager.h"

#include "core/ZPathUtils.h"
#include "resources/ZTextureAtlasFrame.h"

#include <cstdio>
#include <vector>

ZTextureManager& ZTextureManager::Instance()
{
    // Never destroyed: releasing textures at exit would issue GL calls through a renderer that may be
    // gone already, in an order no one controls.
    static ZTextureManager* instance = new ZTextureManager();
    return *instance;
}

ptr<ZTexture> ZTextureManager::GetTexture(const std::string& path, int loadMode, int maskMode)
{
    const std::string key = NormalizePath(path);
    auto it = mTextures.find(key);
    if (it != mTextures.end())
        return it->second;
    // Stored before the load starts, so a synchronous load that checks the budget already sees it.
    ptr<ZTexture> texture = ZTexture::Create();
    mTextures[key] = texture;
    texture->Init(key, loadMode, maskMode);
    return texture;
}

ptr<ZTexture> ZTextureManager::FindTexture(const std::string& path) const
{
    auto it = mTextures.find(NormalizePath(path));
    return it == mTextures.end() ? ptr<ZTexture>() : it->second;
}

void ZTextureManager::AddTexture(const std::string& path, const ptr<ZTexture>& texture)
{
    if (!texture)
        return;
    mTextures.emplace(NormalizePath(path), texture);
}

void ZTextureManager::RemoveTexture(ZTexture* texture)
{
    std::vector<ptr<ZTexture>> keepAlive;
    for (auto it = mTextures.begin(); it != mTextures.end();)
    {
        if (it->second.get() == texture)
        {
            keepAlive.push_back(it->second);
            it = mTextures.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

bool ZTextureManager::RemoveTextureByName(const std::string& path)
{
    auto it = mTextures.find(path);
    if (it == mTextures.end())
        return false;
    // The texture may be destroyed here; take it out of the map first.
    ptr<ZTexture> texture = std::move(it->second);
    mTextures.erase(it);
    texture.reset();
    return true;
}

uint64_t ZTextureManager::GetMemoryUsage() const
{
    // 64-bit: a 32-bit sum wraps past 4 GiB and would hide an overspent budget.
    uint64_t total = 0;
    // Textures the loader thread may still be writing are skipped; they hold no GL memory yet.
    for (const auto& [key, texture] : mTextures)
        if (!texture->IsLoadInFlight() && texture->IsLoaded())
            total += static_cast<uint64_t>(texture->GetMemorySize());
    return total;
}

void ZTextureManager::ReloadAll()
{
    std::printf("Reloading all textures...\n");
    std::vector<ptr<ZTexture>> textures;
    for (const auto& [key, texture] : mTextures)
    {
        // A frame's name is no file: reloading it would clear its uv rectangle and leave it failed.
        // Frames draw from their page, which reloads as a texture of its own.
        if (dynamic_cast<ZTextureAtlasFrame*>(texture.get()))
            continue;
        // A texture whose load is in flight is reading its file right now; reloading it at once would load
        // it on both threads together.
        if (texture->IsLoadInFlight())
            continue;
        textures.push_back(texture);
    }
    for (const ptr<ZTexture>& texture : textures)
        texture->Reload(0);
}

void ZTextureManager::RemoveUnused()
{
    std::printf("Removing unused textures...\n");
    std::vector<std::string> removal;
    // Atlas page path -> frames of that page that something besides the cache holds.
    std::map<std::string, std::vector<std::string>> atlasesInUse;
    for (const auto& [key, texture] : mTextures)
    {
        if (auto* frame = dynamic_cast<ZTextureAtlasFrame*>(texture.get()))
        {
            const ptr<ZTexture> page = frame->GetAtlasTexture();
            const std::string pagePath = page ? page->GetSourcePath() : std::string();
            std::vector<std::string>& held = atlasesInUse[pagePath];
            if (frame->GetReferencesCount() > 1)
                held.push_back(frame->GetSourcePath());
            continue;
        }
        // The cache's own reference is the only one, and the load has finished one way or the other.
        if (!texture->IsLoadInFlight() && texture->GetReferencesCount() == 1 &&
            (texture->IsLoaded() || texture->IsFailed()))
            removal.push_back(key);
    }
    for (const auto& [pagePath, held] : atlasesInUse)
    {
        if (!held.empty())
        {
            // One frame in use keeps the whole page, its unused frames included.
            std::printf("Skipping atlas '%s', referenced by:\n", pagePath.c_str());
            for (const std::string& framePath : held)
                std::printf(" - '%s'\n", framePath.c_str());
            continue;
        }
        removal.push_back(pagePath);
        for (const auto& [key, texture] : mTextures)
        {
            auto* frame = dynamic_cast<ZTextureAtlasFrame*>(texture.get());
            if (!frame)
                continue;
            const ptr<ZTexture> page = frame->GetAtlasTexture();
            // By key: a frame registered under another name than its own must still leave the cache.
            if ((page ? page->GetSourcePath() : std::string()) == pagePath)
                removal.push_back(key);
        }
    }
    for (const std::string& key : removal)
        RemoveTextureByName(key);
}
