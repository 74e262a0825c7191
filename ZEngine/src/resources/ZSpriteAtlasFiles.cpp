/*
 * Maps the atlas pages of a scene to numbered files and back. Save writes each page's description
 * and, when it is in memory, its image; Load reads descriptions from page 0 until the series ends.
 * Preload builds on Load and turns the frame records into textures that share their page's
 * texture. GetPagePath gives the names for all of them, so writing and reading agree.
 */
#include "resources/ZSpriteAtlasFiles.h"

#include "core/ObjectJson.h"
#include "core/ZFileSystem.h"
#include "core/ZFileUtils.h"
#include "core/ZLog.h"
#include "core/ZPathUtils.h"
#include "resources/ZTextureAtlasFrame.h"
#include "resources/ZTextureManager.h"

#include <exception>
#include <filesystem>
#include <system_error>

std::string ZSpriteAtlasFiles::GetPagePath(const std::string& scenePath, int page, const std::string& extension)
{
    // Only the base name of scenePath is used, so scenes with the same base name share one set of
    // files.
    return "atlases/atlas_" + GetFileBaseName(scenePath) + "_" + std::to_string(page) + extension;
}

bool ZSpriteAtlasFiles::HasPage(const std::string& scenePath, int page)
{
    const std::string path = GetPagePath(scenePath, page, ".json");
    const ZFileSystem* files = ZFileSystem::Instance();
    // Without a writable folder there is only one series to ask about.
    if (files->GetWritablePath().empty())
        return FileExists(path);
    const std::string first = files->ResolveWritePath(GetPagePath(scenePath, 0, ".json"));
    std::error_code error;
    // With pages 0 and 1 in the writable folder and 0 to 4 in the content folder, page 2 is
    // refused here and the series has two pages. The error_code overload keeps exists from
    // throwing.
    if (!first.empty() && std::filesystem::exists(first, error))
    {
        const std::string own = files->ResolveWritePath(path);
        return !own.empty() && std::filesystem::exists(own, error);
    }
    return FileExists(path);
}

bool ZSpriteAtlasFiles::Save(const std::string& scenePath, const std::vector<ZSpriteAtlasData>& pages)
{
    // The folder lives under the writable root; a fresh install has none yet.
    const std::string& writable = ZFileSystem::Instance()->GetWritablePath();
    if (!writable.empty() && !pages.empty())
    {
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(writable) / "atlases", error);
    }
    bool ok = true;
    for (size_t n = 0; n < pages.size(); ++n)
    {
        const int page = static_cast<int>(n);
        // A failed write does not stop the loop: the remaining pages are still written and only
        // the result tells.
        if (!WriteFile(GetPagePath(scenePath, page, ".json"), SerializeToJson(Any(pages[n]))))
            ok = false;
        if (pages[n].mAtlasImage && !pages[n].mAtlasImage->Save(GetPagePath(scenePath, page, ".png")))
            ok = false;
    }
    return ok;
}

std::vector<ZSpriteAtlasData> ZSpriteAtlasFiles::Load(const std::string& scenePath)
{
    std::vector<ZSpriteAtlasData> pages;
    for (int n = 0;; ++n)
    {
        const std::string path = GetPagePath(scenePath, n, ".json");
        std::string text;
        // HasPage is asked before reading, so ReadFile is not tried on a left-over higher page.
        if (!HasPage(scenePath, n) || !ReadFile(path, text))
            break;
        // A damaged description must not end the program: the series stops at it.
        try
        {
            pages.push_back(AnyCast<ZSpriteAtlasData>(DeserializeFromJson(text)));
        }
        catch (const std::exception& error)
        {
            LogError("Atlas page '" + path + "' is not an atlas description: " + error.what());
            break;
        }
    }
    return pages;
}

int ZSpriteAtlasFiles::Preload(const std::string& scenePath)
{
    const std::vector<ZSpriteAtlasData> pages = Load(scenePath);
    ZTextureManager& textures = ZTextureManager::Instance();
    for (size_t n = 0; n < pages.size(); ++n)
    {
        // The index in the list is also the file number, because Load starts at 0 and stops at the
        // first gap.
        ptr<ZTexture> page = textures.GetTexture(GetPagePath(scenePath, static_cast<int>(n), ".png"), 1, 0);
        for (const auto& [name, frame] : pages[n].mSpriteFrames)
            textures.AddTexture(name, ptr<ZTexture>(new ZTextureAtlasFrame(name, frame, pages[n].mAtlasImageSize, page)));
    }
    return static_cast<int>(pages.size());
}
