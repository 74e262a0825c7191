// Builds the sprite atlas of a scene from the content folder, as the editor's atlas command would: the
// textures of the scene's plain sprites, Bezier meshes, emitters and fillable sprites (none under a UI
// canvas) packed with the editor's default atlas settings, polygon meshes included, without colour
// bleeding. The pages are
// written as "atlases/atlas_<scene base name>_<n>.json" and ".png" under the folder, which serves as
// both the content root and the writable root.
// Usage: zorvane_atlas_generator <content folder> <scene path inside it>
#include "core/ZFileSystem.h"
#include "core/ZFileUtils.h"
#include "core/ZTypeManager.h"
#include "resources/ZSpriteAtlas.h"
#include "resources/ZSpriteAtlasFiles.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
void AddUniquePath(std::vector<std::string>& paths, const std::string& path)
{
    if (!path.empty() && std::find(paths.begin(), paths.end(), path) == paths.end())
        paths.push_back(path);
}

// The texture paths of the scene's object JSON in pre-order, by the exact type of each node.
void CollectTextures(const rapidjson::Value& value, std::vector<std::string>& paths)
{
    if (value.IsArray())
    {
        for (const rapidjson::Value& element : value.GetArray())
            CollectTextures(element, paths);
        return;
    }
    if (!value.IsObject())
        return;
    const auto type = value.FindMember("Type");
    if (type != value.MemberEnd() && type->value.IsString())
    {
        const std::string name = type->value.GetString();
        // A canvas draws in screen space; its subtree is not packed.
        if (name == "ZUICanvas")
            return;
        const char* key = name == "ZSpriteFillable"                                          ? "MainTex"
                          : name == "ZSprite2D" || name == "ZBezierMesh" || name == "ZEmitter" ? "Texture"
                                                                                             : nullptr;
        if (key)
        {
            const auto texture = value.FindMember(key);
            if (texture != value.MemberEnd() && texture->value.IsString())
                AddUniquePath(paths, texture->value.GetString());
        }
    }
    for (const auto& member : value.GetObject())
        CollectTextures(member.value, paths);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <content folder> <scene path>\n", argv[0]);
        return 2;
    }
    // The file system joins a root and a relative path as they stand.
    std::string folder = argv[1];
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    const std::string scene = argv[2];
    ZFileSystem* files = ZFileSystem::Instance();
    files->AddSearchPath("content", folder, -1);
    files->SetWritablePath(folder);
    ZTypeManager::Instance().ReflectAllTypes();

    std::string text;
    if (!ReadFile(scene, text))
    {
        std::fprintf(stderr, "[ERR] Atlas: the scene '%s' cannot be read\n", scene.c_str());
        return 1;
    }
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError())
    {
        std::fprintf(stderr, "[ERR] Atlas: the scene '%s' is not JSON\n", scene.c_str());
        return 1;
    }
    std::vector<std::string> paths;
    CollectTextures(document, paths);
    std::printf("Textures found: %d\n", int(paths.size()));

    // The engine draws textures from image files as premultiplied, so colour bled into transparent pixels
    // would show around every polygon: the page keeps them transparent black.
    ZSpriteAtlasSettings settings;
    settings.BleedColorToTransparency = false;
    const std::vector<ZSpriteAtlasData> pages = ZSpriteAtlas::GenerateAtlases(settings, paths);
    if (pages.empty() || !ZSpriteAtlasFiles::Save(scene, pages))
    {
        std::fprintf(stderr, "[ERR] Atlas: no atlas was written for '%s'\n", scene.c_str());
        return 1;
    }
    for (size_t n = 0; n < pages.size(); ++n)
        std::printf("- [%d] %s (%d x %d, %d frames)\n", int(n + 1),
                    ZSpriteAtlasFiles::GetPagePath(scene, int(n), ".png").c_str(), pages[n].mAtlasImageSize.x,
                    pages[n].mAtlasImageSize.y, int(pages[n].mSpriteFrames.size()));
    return 0;
}
