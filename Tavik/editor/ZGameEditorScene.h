// The editor scene: the boot scene of the game, which also hosts play. It reads the editor and game
// configurations, owns the editor view that draws the scene, and starts, stops and loads levels.
// The editor interface, tools and the script API grow on it.
#pragma once

#include "core/ZConfig.h"
#include "scene/ZScene.h"

#include <string>

class ZEditorView;

class ZGameEditorScene : public ZScene
{
public:
    ZGameEditorScene();
    ~ZGameEditorScene() override;

    bool Initialize() override;
    void Deinitialize() override;
    void Update(float dt) override;
    void Resize(int width, int height) override;

    // Play: the node tree starts, "SceneStart" is posted and the physics world runs.
    void StartScene();
    // Back to editing: "SceneStop", the tree stops, nodes tagged 1000 are detached, physics pauses.
    void StopScene();
    bool IsPlaying() const { return mPlaying; }
    // Queued: at the next task-list update the file replaces the root (play restarts when it ran).
    void LoadScene(const std::string& path);
    // The load itself: false, with the old root kept, when the file is missing or not a node tree.
    bool LoadSceneNow(const std::string& path);

    // The script API: the editor's globals, then the bindings that end by running "scripts/root.lua".
    // Registration happens once per run; an error in root.lua is reported and start-up goes on.
    void RegisterScripts();

    ZEditorView* GetEditorView() const { return mEditorView.get(); }
    const ZConfig& GetGameConfig() const { return mGameConfig; }

private:
    void ApplyGameConfig();

    ZConfig mGameConfig;
    ptr<ZEditorView> mEditorView;
    bool mPlaying = false;
};
