// The editor's atlas command: every texture the current scene's plain sprites, Bezier meshes, emitters
// and fillable sprites draw (none under a UI canvas) packed with the editor configuration's atlas
// settings, each page written beside the content as "atlases/atlas_<scene base name>_<n>.json" and
// ".png" under the writable folder, where loading the scene preloads them.
#include "editor/ZGameEditorScene.h"

#include "core/ObjectJson.h"
#include "core/ZFileSystem.h"
#include "core/ZFileUtils.h"
#include "core/ZLog.h"
#include "core/ZPathUtils.h"
#include "editor/ZEditorConfig.h"
#include "platform/ZPlatform.h"
#include "resources/ZImageData.h"
#include "resources/ZSpriteAtlas.h"
#include "resources/ZSpriteAtlasFiles.h"
#include "scene/ZBezierMesh.h"
#include "scene/ZEmitter.h"
#include "scene/ZNode2D.h"
#include "scene/ZSprite2D.h"
#include "scene/ZSpriteFillable.h"
#include "scene/ZUICanvas.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace
{
// Runs one command from end to end: a recursive walk from the root gathers texture paths in
// first-seen order, the packer turns them into pages, and each page is saved as a JSON and image
// pair before leftover higher-numbered pages are deleted. Node types are compared by metadata
// identity, so an object of a derived class does not count as its base, and a null node matches
// nothing. That exactness is what makes the casts after each test valid. A failed save is logged
// and remembered while the remaining pages are still tried, and it changes the closing message.
bool IsExactly(const ZNode2D* node, const ZMetaData* type)
{
    return node && node->GetMetaData() == type;
}

// The texture a node of exactly one of the packed types draws; empty for every other node.
std::string PackedTexturePath(ZNode2D* node)
{
    if (IsExactly(node, GetMetaData<ZSprite2D>()))
        return static_cast<ZSprite2D*>(node)->GetTexturePath();
    if (IsExactly(node, GetMetaData<ZBezierMesh>()))
        return static_cast<ZBezierMesh*>(node)->GetTexturePath();
    if (IsExactly(node, GetMetaData<ZEmitter>()))
        return static_cast<ZEmitter*>(node)->GetTexture();
    if (IsExactly(node, GetMetaData<ZSpriteFillable>()))
        return static_cast<ZSpriteFillable*>(node)->GetMainTex();
    return std::string();
}

// The walk starts at the parent, so a canvas is not under itself, and it climbs to the root
// because a canvas may sit several levels up. The node must not be null.
bool UnderCanvas(const ZNode2D* node)
{
    for (const ZNode2D* parent = node->GetParent(); parent; parent = parent->GetParent())
    {
        if (IsExactly(parent, GetMetaData<ZUICanvas>()))
            return true;
    }
    return false;
}

// Visits a node before its children, which fixes the order of the paths handed to the packer.
// Being under a canvas skips only the node's own texture; the recursion still goes on below it.
void CollectPackedTextures(ZNode2D* node, std::vector<std::string>& paths)
{
    if (!UnderCanvas(node))
        ZGameEditorScene::AddUniquePath(paths, PackedTexturePath(node));
    for (ZNode2D* child : node->GetChilds())
        CollectPackedTextures(child, paths);
}

// True only if a file was really deleted. A missing file and a failed removal both give false, and
// the error code overload keeps either from throwing, which lets the cleanup loop use the result
// as its stop signal.
bool RemoveWritable(const std::string& path)
{
    const std::string target = ZFileSystem::Instance()->ResolveWritePath(path);
    std::error_code error;
    return !target.empty() && std::filesystem::remove(target, error);
}
} // namespace

// Compares the strings exactly, so two spellings of one file would count as two textures. Empty
// paths, which stand for nodes that draw nothing packable, are dropped here.
void ZGameEditorScene::AddUniquePath(std::vector<std::string>& paths, const std::string& path)
{
    if (!path.empty() && std::find(paths.begin(), paths.end(), path) == paths.end())
        paths.push_back(path);
}

// Without a root the result is an empty list.
std::vector<std::string> ZGameEditorScene::CollectAtlasTextures() const
{
    std::vector<std::string> paths;
    if (mRoot)
        CollectPackedTextures(mRoot, paths);
    return paths;
}

// The scene path names the pages, so an unsaved scene is turned away first. Without a platform
// there is nobody to confirm, and the command ends.
void ZGameEditorScene::GenerateAtlasForScene()
{
    if (mScenePath.empty())
    {
        if (gPlatform)
            gPlatform->ShowMessageBox("Zorvane", "Scene should be saved before generation start!");
        return;
    }
    const std::string base = GetFileBaseName(mScenePath);
    // A result of 0 from the box means go ahead; every other answer cancels.
    if (!gPlatform || gPlatform->ShowConfirmBox("Zorvane", "Generate atlas for '" + base + "'?") != 0)
        return;
    std::printf("Generating atlas from current scene\n");
    const std::vector<std::string> paths = CollectAtlasTextures();
    std::printf("Textures found: %d\n", int(paths.size()));

    const ZSpriteAtlasSettings settings = gEditorConfig ? gEditorConfig->mAtlasSettings : ZSpriteAtlasSettings();
    const std::vector<ZSpriteAtlasData> atlases = ZSpriteAtlas::GenerateAtlases(settings, paths);
    bool written = true;
    if (!atlases.empty())
    {
        std::printf("Generation finished, saving results (%d atlases)\n", int(atlases.size()));
        // A failure to create the folder is not reported by itself; the results of the page writes
        // below decide what is logged.
        std::error_code ignored;
        const std::string folder = ZFileSystem::Instance()->ResolveWritePath("atlases/");
        if (!folder.empty())
            std::filesystem::create_directories(folder, ignored);
        for (size_t i = 1; i <= atlases.size(); ++i)
        {
            const ZSpriteAtlasData& atlas = atlases[i - 1];
            // Log lines count from 1 and page names from 0: the first page prints as [1] but asks
            // for path number 0.
            const int k = int(i - 1);
            const std::string jsonPath = ZSpriteAtlasFiles::GetPagePath(mScenePath, k, ".json");
            if (WriteFile(jsonPath, SerializeToJson(Any(atlas))))
                std::printf("- [%d] JSON saved to: '%s'\n", int(i), jsonPath.c_str());
            else
            {
                LogError("Atlas: unable to write '" + jsonPath + "'");
                written = false;
            }
            const std::string pngPath = ZSpriteAtlasFiles::GetPagePath(mScenePath, k, ".png");
            if (atlas.mAtlasImage && atlas.mAtlasImage->Save(pngPath))
                std::printf("- [%d] image saved to: '%s' (%d x %d)\n", int(i), pngPath.c_str(),
                            atlas.mAtlasImage->GetWidth(), atlas.mAtlasImage->GetHeight());
            else
            {
                LogError("Atlas: unable to write '" + pngPath + "'");
                written = false;
            }
        }
        // Pages of an earlier, longer run would still be preloaded after the new ones (preloading
        // stops only at the first missing number) and shadow the new frames: they go.
        for (int k = int(atlases.size());; ++k)
        {
            // Both files are removed before the test, so a number with only one of them left does
            // not end the loop. After a run of 2 pages over an earlier 4, numbers 2 and 3 are
            // deleted, and 4 finds nothing and stops it.
            const bool json = RemoveWritable(ZSpriteAtlasFiles::GetPagePath(mScenePath, k, ".json"));
            const bool png = RemoveWritable(ZSpriteAtlasFiles::GetPagePath(mScenePath, k, ".png"));
            if (!json && !png)
                break;
        }
    }
    if (written)
        std::printf("Atlas successfully generated for current scene.\n");
    else
        LogError("Atlas: some pages for '" + base + "' were not written");
}
