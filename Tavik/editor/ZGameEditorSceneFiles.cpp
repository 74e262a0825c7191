// The editor scene's scene files: saving the scene, a subtree and every modified resource; the
// queued load that replaces the root between two frames, the dialog load, the levels scripts load
// without touching the scene, and the preloading of a scene's generated atlases. Writes go through
// the file system: whole to a temporary file, renamed over the target, never outside the writable
// folder.
#include "editor/ZGameEditorScene.h"

#include "core/NotificationManager.h"
#include "core/ObjectJson.h"
#include "core/StringConversions.h"
#include "core/Value.h"
#include "core/ZFileSystem.h"
#include "core/ZFileUtils.h"
#include "core/ZLog.h"
#include "core/ZPathUtils.h"
#include "core/ZTask.h"
#include "core/ZTaskManager.h"
#include "editor/ZEditorConfig.h"
#include "editor/ZGameEditorScripts.h"
#include "editor/ZSelection.h"
#include "editor/tools/ZToolManager.h"
#include "platform/ZPlatform.h"
#include "resources/ZResource.h"
#include "resources/ZResourceManager.h"
#include "resources/ZSpriteAtlasData.h"
#include "resources/ZSpriteAtlasFiles.h"
#include "resources/ZTextureAtlasFrame.h"
#include "resources/ZTextureManager.h"
#include "scene/ZNode2D.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

namespace
{
// Whole or not at all; the folders on the way are made inside the writable folder.
bool WriteWhole(const std::string& path, const std::string& text)
{
    // A resource that has no source path yet fails here, and that failure is what leads SaveScene
    // to its save dialog.
    if (path.empty())
        return false;
    // An empty result means the path may not be written. The resolved form serves only to find the
    // parent folder; WriteFile gets the path as it was given.
    const std::string target = ZFileSystem::Instance()->ResolveWritePath(path);
    if (target.empty())
        return false;
    // A failure to make the folders is not reported on its own: the result of WriteFile alone
    // tells the caller whether the text was stored.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ignored);
    return WriteFile(path, text);
}

void ShowBox(const std::string& title, const std::string& text)
{
    if (gPlatform)
        gPlatform->ShowMessageBox(title, text);
}

// Without a platform the answer is an empty path, the same as no choice, and SaveScene relies on
// that to leave its retry loop.
std::string AskSavePath(int kind, const std::string& suggestion)
{
    return gPlatform ? gPlatform->ShowSaveDialog(kind, suggestion) : std::string();
}

// The save dialog's filter for a resource, "Description (*.ext)", from its first file filter; empty
// (every file) for a resource without filters.
std::string SaveFilterOf(const ZResource* resource)
{
    const std::vector<std::pair<std::string, std::string>> filters = resource->GetFileFilters();
    if (filters.empty())
        return std::string();
    const auto& [description, extension] = filters.front();
    const std::string pattern = "(*." + extension + ")";
    // With description "Atlas" and extension "json" the pattern is "(*.json)": 5 characters are
    // fewer than 8, so the result is "Atlas (*.json)". A description that already ends in the
    // pattern comes back unchanged. The length test must come first, since 5 - 8 would wrap around
    // and make compare throw.
    const bool named = description.size() >= pattern.size() &&
                       description.compare(description.size() - pattern.size(), pattern.size(), pattern) == 0;
    return named ? description : description + " " + pattern;
}
} // namespace

// A relative path is judged by its form alone; an absolute one must start with the writable folder
// or with one of the search paths.
bool ZGameEditorScene::IsInsideContentRoots(const std::string& path)
{
    const std::string normalized = NormalizePath(path);
    if (!IsAbsolutePath(normalized))
        return IsContainedRelativePath(normalized);
    ZFileSystem* files = ZFileSystem::Instance();
    // An empty root has to be ruled out first: comparing zero characters gives a match, so it
    // would accept every absolute path.
    auto under = [&normalized](const std::string& root) {
        return !root.empty() && IsAbsolutePath(root) && normalized.compare(0, root.size(), root) == 0;
    };
    if (under(files->GetWritablePath()))
        return true;
    for (const ZSearchPath& root : files->GetSearchPaths())
    {
        if (under(root.path))
            return true;
    }
    return false;
}

// Paths inside the content roots are read through the file system, and absolute paths elsewhere
// straight from disk. On failure of the direct read, `out` keeps its old value.
bool ZGameEditorScene::ReadChosenFile(const std::string& path, std::string& out)
{
    if (IsInsideContentRoots(path))
        return ReadFile(path, out);
    // A relative path gets this far only when IsInsideContentRoots has turned it down, so it is
    // not tried on disk.
    if (!IsAbsolutePath(NormalizePath(path)))
    {
        LogError("ReadChosenFile: refused '" + path + "': it climbs out of the content and writable folders");
        return false;
    }
    // The overload with an error code does not throw; a path that cannot be queried counts as not
    // found.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
    {
        std::printf("File not found: '%s'\n", path.c_str());
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A failed open sets the fail bit and ends here. An empty file leaves `in` good and gives an
    // empty text, which is a success.
    if (!in.good() && !in.eof())
    {
        LogError("ReadChosenFile: cannot read '" + path + "'");
        return false;
    }
    out = text.str();
    return true;
}

// Without a node, the modified resources are saved first and the root after them. With a node,
// only that subtree is written: resources, the scene path and the window title stay as they are.
// The script global at the end is called in both cases.
void ZGameEditorScene::SaveScene(bool saveAs, ZNode2D* node)
{
    std::vector<std::string> saved;
    if (!node)
    {
        // A copy: a resource saved under a new path may re-register itself.
        const std::list<ZResource*> resources = ZResourceManager::Instance().GetResources();
        for (ZResource* resource : resources)
        {
            if (!resource->CanBeSaved() || !resource->IsDirty())
                continue;
            const std::string type = resource->GetTypeName();
            // The text is made once, before the first attempt, so a retry under another path
            // writes the same content.
            const std::string text = SerializeToJson(Any(resource));
            std::string path = resource->GetSourcePath();
            bool written = WriteWhole(path, text);
            // The loop ends when the dialog gives no path (always, where no dialog can be shown).
            while (!written)
            {
                ShowBox("Warning!", "Unable save '" + type + "' to '" + path + "'!");
                path = AskSavePath(0, SaveFilterOf(resource));
                if (path.empty())
                    break;
                resource->SetSourcePath(path);
                written = WriteWhole(path, text);
            }
            // A resource whose dialog was cancelled stays dirty, so the next save offers it again;
            // the loop goes on with the others.
            if (!written)
                continue;
            std::printf("Saved '%s' to: '%s'\n", type.c_str(), path.c_str());
            saved.push_back(path + " ('" + type + "')");
            resource->SetDirty(false);
        }
    }

    ZNode2D* target = node ? node : mRoot;
    const std::string text = SerializeToJson(Any(target));
    // The dialog is skipped only for a plain save of the whole scene that already has a path.
    // "Save as", a subtree and an unsaved scene all ask.
    std::string chosen = !saveAs && !node && !mScenePath.empty() ? mScenePath : AskSavePath(1, "Scene (*.zsc)");
    std::string written;
    if (!chosen.empty())
    {
        if (WriteWhole(chosen, text))
        {
            // A subtree's file must not become the scene's path, or the next plain save would
            // write the whole scene over it.
            if (!node)
                mScenePath = chosen;
            saved.push_back(chosen + " ('Scene')");
            std::printf("Scene saved to '%s'\n", chosen.c_str());
            written = chosen;
        }
        else
        {
            // Unlike a resource, the scene gets no second dialog: the warning is shown and the
            // scene path stays as it was.
            ShowBox("Warning!", "Unable save scene to '" + chosen + "'!");
        }
    }

    if (!node)
    {
        if (!saved.empty())
        {
            std::string list = "Saved files list:\n";
            for (const std::string& entry : saved)
                list += " - " + entry + "\n";
            ShowBox("Zorvane", list);
        }
        UpdateWindowTitle();
    }
    // The script global hears of cancelled and failed saves too; it then gets the base name of the
    // current scene path.
    CallScriptGlobal("OnSaveScene", GetFileBaseName(written.empty() ? mScenePath : written));
}

void ZGameEditorScene::UpdateWindowTitle()
{
    if (!gPlatform)
        return;
    const std::string title =
        mScenePath.empty() ? std::string("Zorvane :: unsaved") : "Zorvane :: " + gPlatform->MakeRelativePath(mScenePath);
    gPlatform->SetWindowTitle(UTF8ToWide(title));
}

void ZGameEditorScene::LoadScene(const std::string& path)
{
    // The task holds a counted reference, so the scene is still alive when the queued load runs.
    ptr<ZGameEditorScene> self(this);
    // An interval below 0: the task runs at the next update of the task list, once.
    ZTaskManager::Instance().Add(std::make_shared<ZTask>(
        [self, path](ZTask* task) {
            self->LoadSceneTask(path);
            task->Finish();
        },
        -1));
}

// Gives null for a refused path, an unreadable file and content that is no node tree, so callers
// need a single test before they touch the current scene.
ptr<ZNode2D> ZGameEditorScene::ReadSceneFile(const std::string& path, bool preloadAtlases)
{
    if (!IsInsideContentRoots(path))
    {
        LogError("LoadScene: refused '" + path + "': it lies outside the content and writable folders");
        return nullptr;
    }
    std::string text;
    if (!ReadFile(path, text))
        return nullptr;
    // This comes before the tree is built, so the atlas frames are already registered under their
    // names when the scene's nodes are created.
    if (preloadAtlases)
        PreloadSceneAtlases(path);
    // The object reader says nothing of text that is not JSON: the scene reader names the file.
    const Any loaded = DeserializeFromJson(text);
    ptr<ZNode2D> root(loaded.IsNull() ? nullptr : AnyCast<ZNode2D*>(loaded));
    if (!root)
        LogError("LoadScene: '" + path + "' does not hold a node tree");
    return root;
}

// Shared by the queued load and the dialog load. Callers first clear the selection, unparent the
// new root and close the animation panel, as those steps concern the old tree or the state of the
// new one.
void ZGameEditorScene::InstallRoot(ZNode2D* root)
{
    SetRoot(root);
    mRoot->ShouldUpdateMatrix();
    mRoot->UpdateMatrix();
    mToolManager->SetRoot(mRoot);
    CheckActiveCamera();
    // Names of the old tree are forgotten before the new tree's names are registered; otherwise
    // they would still count as taken.
    mNameGenerator.Clear();
    RegisterNodeNamesRecursive(mRoot, mNameGenerator, false);
    RefreshTreeView();
}

bool ZGameEditorScene::LoadSceneTask(const std::string& path)
{
    // Read before StopScene ends play, so that play can be resumed after a successful load.
    const bool wasStarted = mIsStarted;
    StopScene();
    ptr<ZNode2D> root = ReadSceneFile(path, false);
    // A file that gives no node tree keeps the old root, and play stays stopped; the file system and
    // the readers have said why.
    if (root)
    {
        mSelectionEx->Clear(true);
        root->SetParent(nullptr);
        CloseAnimationPanel();
        InstallRoot(root.get());
        // Must follow InstallRoot: until the old tree is replaced, its nodes still hold their
        // textures, while the new tree by now holds the ones it needs.
        ZTextureManager::Instance().RemoveUnused();
        mScenePath = path;
        UpdateWindowTitle();
        UpdateRightPanel();
    }
    if (wasStarted && root)
        StartScene();
    return root != nullptr;
}

void ZGameEditorScene::LoadSceneFromDialog()
{
    if (!gPlatform)
        return;
    ptr<ZGameEditorScene> self(this);
    gPlatform->ShowOpenDialog(0, { "Scene", "zsc" }, [self](const std::string& path) {
        ptr<ZNode2D> root = self->ReadSceneFile(path, true);
        if (!root)
            return;
        // The editor camera takes over before the root is replaced, so the active camera is not
        // one that belongs to the outgoing tree.
        self->SetActiveCamera(self->mEditorCamera.get());
        self->mSelectionEx->Clear(true);
        root->SetParent(nullptr);
        // The time line edits an animation of the scene that goes: it closes before that scene does.
        self->CloseAnimationPanel();
        self->InstallRoot(root.get());
        self->mScenePath = path;
        self->UpdateWindowTitle();
    });
}

// Gives a root without a parent, not attached to the scene, or null on failure. The caller owns
// one reference and has to release it.
ZNode2D* ZGameEditorScene::LoadLevel(const std::string& path)
{
    const bool preload = gEditorConfig && gEditorConfig->mAutoLoadAtlasesForScene;
    ptr<ZNode2D> level = ReadSceneFile(path, preload);
    if (!level)
        return nullptr;
    level->SetParent(nullptr);
    // The caller's reference.
    level->Reference();
    return level.get();
}

// The level is read during this call, inside a resource group; the callback is what waits, until
// the group has finished. It gets null when the level could not be loaded.
void ZGameEditorScene::LoadLevelAsync(const std::string& path, std::function<void(ZNode2D*)> callback)
{
    // The group's callback is created before the level exists, so both sides share this slot and
    // the pointer is filled in later.
    auto holder = std::make_shared<ZNode2D*>(nullptr);
    ZResourceManager& resources = ZResourceManager::Instance();
    resources.BeginGroup([holder, path, callback] {
        std::printf("Loading finished: '%s'!\n", path.c_str());
        // The reference taken by LoadLevel passes to the callback; without a callback it is
        // dropped here, so the level does not leak.
        ZNode2D* level = *holder;
        *holder = nullptr;
        if (callback)
            callback(level);
        else if (level)
            level->Dereference();
    });
    *holder = LoadLevel(path);
    // The group is closed only after the slot is filled; closed earlier, it could finish with the
    // level still null.
    resources.EndGroup();
}

void ZGameEditorScene::PreloadSceneAtlases(const std::string& scenePath)
{
    ZTextureManager& textures = ZTextureManager::Instance();
    // Pages are numbered from 0 without gaps: with pages 0, 1 and 3 present, the loop ends at 2
    // and page 3 is not loaded.
    for (int n = 0;; ++n)
    {
        const std::string jsonPath = ZSpriteAtlasFiles::GetPagePath(scenePath, n, ".json");
        std::string text;
        if (!ZSpriteAtlasFiles::HasPage(scenePath, n) || !ReadFile(jsonPath, text))
            return;
        std::printf("Auto-preloading atlas: '%s'\n", jsonPath.c_str());
        ZSpriteAtlasData atlas;
        // JSON of another type makes the cast throw. The error is logged and ends the preloading,
        // while frames of earlier pages stay registered.
        try
        {
            const Any value = DeserializeFromJson(text);
            if (value.IsNull())
            {
                LogError("Atlas '" + jsonPath + "' does not parse; preloading stops here");
                return;
            }
            atlas = AnyCast<ZSpriteAtlasData>(value);
        }
        catch (const std::exception& error)
        {
            LogError("Atlas '" + jsonPath + "' is not an atlas description; preloading stops here");
            return;
        }
        // One page texture is shared by the frames cut from it, and each frame is handed a
        // reference to it.
        ptr<ZTexture> page = textures.GetTexture(ZSpriteAtlasFiles::GetPagePath(scenePath, n, ".png"), 1, 0);
        for (const auto& [name, frame] : atlas.mSpriteFrames)
        {
            // A name already in use is removed before the frame is added, so when two pages hold
            // the same name, the later page wins.
            if (textures.FindTexture(name))
            {
                std::printf("WARNING: Atlas frame will be replaced: '%s'\n", name.c_str());
                textures.RemoveTextureByName(name);
            }
            textures.AddTexture(name, ptr<ZTexture>(new ZTextureAtlasFrame(name, frame, atlas.mAtlasImageSize, page)));
        }
    }
}
