// The scene manager: the list of scenes, the current and the pending scene, and the fade state that
// times a delayed switch. The one path from the application to a scene: update, draw, size and the
// mouse and keyboard events the widgets left. A function-local singleton that lives until exit.
#pragma once

#include "core/ptr.h"
#include "scene/ZScene.h"

#include <string>
#include <vector>

class ZMouseEvent;
class ZKeyboardEvent;

class ZSceneManager
{
public:
    static ZSceneManager* Instance();

    // Takes a reference; a scene whose name is already listed is not added again.
    void AddScene(const ptr<ZScene>& scene);
    ZScene* GetScene(const std::string& name) const;
    ZScene* GetCurrentScene() const { return mCurrentScene.get(); }
    ZScene* GetPendingScene() const { return mPendingScene.get(); }
    const std::vector<ptr<ZScene>>& GetScenes() const { return mScenes; }

    // Without fade, or with a scene already current, the switch is immediate; a fade request with
    // no current scene waits for the fade-out to end. Every switch ends in the fade-in phase.
    void SetCurrentScene(const std::string& name, bool fade);
    void SwitchToPendingScene();

    void UpdateScenes(float dt);
    void Draw();
    void Resize(int width, int height);
    void OnMouseEvent(ZMouseEvent* event);
    void OnKeyboardEvent(ZKeyboardEvent* event);

    // Deinitialises every initialised scene (no OnExit) and releases them all.
    void ShutdownScenes();

    bool IsFading() const { return mFading; }
    // 0 fading out towards a pending switch, 1 fading in after a switch.
    int GetFadePhase() const { return mFadePhase; }
    float GetFadeTimer() const { return mFadeTimer; }
    float GetFadeDuration() const { return mFadeDuration; }

private:
    ZSceneManager() = default;
    void StartFadeIn();

    ptr<ZScene> mCurrentScene;
    ptr<ZScene> mPendingScene;
    std::vector<ptr<ZScene>> mScenes;
    float mFadeDuration = 1.0f;
    float mFadeTimer = 1.0f;
    bool mFading = false;
    int mFadePhase = 0;
};
