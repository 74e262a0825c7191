// The scene, play and application globals: scene loading and play, the editor's interface, cameras,
// the design resolution, pause, the scripts' "OnInit" call-in, levels, sound, the console, the clock,
// file existence and MD5. The scene-bound ones act on the editor scene that registered them.
#include "editor/ZGameEditorScripts.h"

#include "audio/ZAudioManager.h"
#include "core/NotificationManager.h"
#include "core/ZClock.h"
#include "core/ZFileUtils.h"
#include "core/ZLog.h"
#include "core/ZMD5.h"
#include "core/ZPathUtils.h"
#include "editor/ZEditorView.h"
#include "editor/ZGameEditorScene.h"
#include "math/vec2.h"
#include "math/vec3.h"
#include "platform/ZApplicationInterface.h"
#include "platform/ZPlatform.h"
#include "scene/ZCameraNode.h"
#include "script/ZComponentScript.h"
#include "script/ZLuaBind.h"
#include "script/ZLuaClass.h"
#include "widgets/ZSceneView.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace
{
// "OnInit" of every script component of the node that has one and has been given its owner, in
// attach order. The call is not protected: an error travels into the calling script.
void InitScripts(ZNode2D* node)
{
    if (!node)
        return;
    // Held: an "OnInit" may remove a later script of the node, or detach the node and free it; a
    // script that left the node meanwhile is not called.
    const std::vector<ZComponent*> scripts = node->GetComponents("Script");
    for (const ptr<ZComponent>& component : std::vector<ptr<ZComponent>>(scripts.begin(), scripts.end()))
    {
        if (component->GetOwner() != node)
            continue;
        auto* script = dynamic_cast<ZComponentScript*>(component.get());
        const ZLuaTable* environment = script ? script->GetScriptEnvironment() : nullptr;
        if (!environment || !environment->IsStateAlive() || !script->GetOwnerObject().IsValid())
            continue;
        const ZLuaReference onInit = environment->Get("OnInit");
        if (onInit.GetType() != LUA_TFUNCTION)
            continue;
        ZLuaFunction(onInit).Call(script);
    }
}

void GamePause(ZGameEditorScene* scene, bool pause, bool withInterface)
{
    if (pause)
    {
        NotificationManager::Instance().Notify("GamePauseEnabled", Any(true));
        scene->Pause(withInterface);
    }
    else
    {
        scene->Resume();
        NotificationManager::Instance().Notify("GamePauseEnabled", Any(false));
    }
}

// A loaded level's root as the script's own value: it keeps the root until the script drops it or
// attaches it. Takes over the reference the loader handed out; nil when nothing was loaded.
ZLuaOwned<ZNode2D> AdoptLevel(ZNode2D* level)
{
    ZLuaOwned<ZNode2D> owned{ ptr<ZNode2D>(level) };
    if (level)
        level->Dereference();
    return owned;
}

// Done inside the call is called unprotected, so its error reaches the calling script; done in a
// later frame has no script below it and its error is logged. The scene prints "Loading finished".
void LoadLevelAsync(ZGameEditorScene* scene, const std::string& path, const ZLuaFunction& done)
{
    auto returned = std::make_shared<bool>(false);
    scene->LoadLevelAsync(path, [done, returned](ZNode2D* level) {
        const ZLuaOwned<ZNode2D> root = AdoptLevel(level);
        if (!done.IsStateAlive() || done.GetType() != LUA_TFUNCTION)
            return;
        if (!*returned)
        {
            done.Call(root);
            return;
        }
        const ZLuaCallResult result = static_cast<const ZLuaProtectedFunction&>(done).Call(root);
        if (!result.mOk)
            LogError("LUA: " + result.mError);
    });
    *returned = true;
}
} // namespace

const std::vector<ZScriptGlobal>& SceneScriptGlobals()
{
    static const std::vector<ZScriptGlobal> globals = {
        ZSCRIPT_GLOBAL("ExitApplication",
                       [] {
                           if (gApplication)
                               gApplication->RequestExit();
                       }),
        ZSCRIPT_GLOBAL("LoadScene", [scene](const std::string& path) { scene->LoadScene(path); }),
        ZSCRIPT_GLOBAL("StartScene", [scene] { scene->StartScene(); }),
        ZSCRIPT_GLOBAL("StartNotification",
                       [scene] { NotificationManager::Instance().Notify("SceneStart", Any(static_cast<ZScene*>(scene))); }),
        ZSCRIPT_GLOBAL("StopScene", [scene] { scene->StopScene(); }),
        ZSCRIPT_GLOBAL("IsDevelopmentBuild", [] { return false; }),
        ZSCRIPT_GLOBAL("IsSceneStarted", [scene] { return scene->IsSceneStarted(); }),
        ZSCRIPT_GLOBAL("CreateScriptWithPath",
                       [](const std::string& path) {
                           // The script's own until it attaches it (the node then holds it too) or drops it;
                           // held before its file runs.
                           ZLuaOwned<ZComponentScript> made{ptr<ZComponentScript>(new ZComponentScript())};
                           made.mObject->SetScript(path);
                           return made;
                       }),
        ZSCRIPT_GLOBAL("HideEditor", [scene] { scene->HideEditor(); }),
        ZSCRIPT_GLOBAL("GetCurrentPath", [scene] { return scene->GetScenePath(); }),
        ZSCRIPT_GLOBAL("GetCurrentSceneName", [scene] { return GetFileBaseName(scene->GetScenePath()); }),
        ZSCRIPT_GLOBAL("ShowEditor", [scene] { scene->ShowEditor(); }),
        ZSCRIPT_GLOBAL("UseDesignResolution",
                       [scene](bool use) {
                           if (ZEditorView* view = scene->GetEditorView())
                               view->UseDesignResolution(use);
                       }),
        ZSCRIPT_GLOBAL("SetDesignResolution",
                       [scene](int width, int height) {
                           if (ZEditorView* view = scene->GetEditorView())
                               view->SetDesignResolution(vec2(static_cast<float>(width), static_cast<float>(height)));
                       }),
        ZSCRIPT_GLOBAL("GetDesignResolutionScale",
                       [scene] {
                           const ZSceneView* view = scene->GetView();
                           return view ? view->GetDesignResolutionScale() : 1.0f;
                       }),
        ZSCRIPT_GLOBAL("SetActiveCamera", [scene](const std::string& name) { scene->SetActiveCameraByName(name); }),
        ZSCRIPT_GLOBAL("GetActiveCamera", [scene]() -> ZNode2D* { return scene->GetActiveCamera(); }),
        ZSCRIPT_GLOBAL("IsEditorMode", [scene] { return scene->IsEditorMode(); }),
        ZSCRIPT_GLOBAL("IsVisibleRecursive", [](ZNode2D* node) { return node && node->IsVisibleInHierarchy(); }),
        ZSCRIPT_GLOBAL("GamePause",
                       [scene](bool pause, std::optional<bool> withInterface) {
                           GamePause(scene, pause, withInterface.value_or(false));
                       }),
        ZSCRIPT_GLOBAL("InitScript", [](ZNode2D* node) { InitScripts(node); }),
        ZSCRIPT_GLOBAL("ZLevelUtils_LoadLevel",
                       [scene](const std::string& path) { return AdoptLevel(scene->LoadLevel(path)); }),
        ZSCRIPT_GLOBAL("ZLevelUtils_LoadLevelAsync",
                       [scene](const std::string& path, std::optional<ZLuaFunction> done) {
                           LoadLevelAsync(scene, path, done.value_or(ZLuaFunction()));
                       }),
        ZSCRIPT_GLOBAL("ZUtils_RefreshTreeView", [scene] { scene->RefreshTreeView(); }),
        ZSCRIPT_GLOBAL("GameEditor_GetMousePos", [scene] { return scene->mMouseWorldPosition; }),
        ZSCRIPT_GLOBAL("GameEditor_Project",
                       [scene](float x, float y, vec3* out) {
                           ZEditorView* view = scene->GetEditorView();
                           if (!out || !view)
                               return;
                           const vec3 world = view->ScreenToWorld(vec2(x, y));
                           *out = vec3(world.x, world.y, 0.0f);
                       }),
        ZSCRIPT_GLOBAL("GameEditor_ProjectUI",
                       [scene](float x, float y, vec3* out) {
                           ZEditorView* view = scene->GetEditorView();
                           if (!out || !view)
                               return;
                           const vec2 canvas = view->WindowToCanvas(vec2(x, y));
                           *out = vec3(canvas.x, canvas.y, 0.0f);
                       }),
        ZSCRIPT_GLOBAL("ZPlatform_GetScreenDPI", [] { return gPlatform ? gPlatform->GetScreenDPI() : 0.0f; }),
        ZSCRIPT_GLOBAL("LOGI", [](const std::string& text) { std::printf("%s\n", text.c_str()); }),
        ZSCRIPT_GLOBAL("PlaySound",
                       [](const std::string& event) {
                           std::printf("PlaySound: '%s'\n", event.c_str());
                           if (ZAudioManager* audio = ZAudioManager::GetInstance())
                               audio->PostEvent(event.c_str(), gDefaultSoundObject);
                       }),
        ZSCRIPT_GLOBAL("StopAll",
                       [] {
                           std::printf("Stop all sounds\n");
                           if (ZAudioManager* audio = ZAudioManager::GetInstance())
                               audio->StopAll(nullptr);
                       }),
        ZSCRIPT_GLOBAL("SetSoundVolume",
                       [](float volume) {
                           if (ZAudioManager* audio = ZAudioManager::GetInstance())
                               audio->SetSfxVolume(volume);
                       }),
        ZSCRIPT_GLOBAL("MD5", [](const std::string& text) { return MD5HexOfString(text); }),
        ZSCRIPT_GLOBAL("ZUtils_Time", [] { return ZClock::GetGlobal().GetTime(); }),
        // Node utilities whose bodies live with the editor scene.
        ZSCRIPT_GLOBAL("ZUtils_GetUniqueName",
                       [scene](const std::string& base) { return scene->GetNameGenerator().GetUniqueName(base); }),
        ZSCRIPT_GLOBAL("ZUtils_SetColorRecursively",
                       [](ZNode2D* node, const ZColor& color) { ZGameEditorScene::SetColorRecursively(node, color); }),
        ZSCRIPT_GLOBAL("ZUtils_IsFileExist",
                       [](const std::string& path) { return IsScriptDataPath("ZUtils_IsFileExist", path) && FileExists(path); }),
    };
    return globals;
}
