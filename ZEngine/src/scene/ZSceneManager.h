// The scene manager: the list of scenes, the current and the pending scene, and the fade between
// them. A function-local singleton that lives until exit; ShutdownScenes empties it.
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
    ZScene* FindScene(const std::string& name) const;
    ZScene* GetCurrentScene() const { return mCurrentScene.get(); }

    // Without fade the named scene becomes current at once (initialised first when needed);
    // with fade it becomes current halfway through the fade.
    void SetCurrentScene(const std::string& name, bool fade);

    void UpdateScenes(float dt);
    void Draw();
    void Resize(int width, int height);
    void OnMouseEvent(ZMouseEvent* event);
    void OnKeyboardEvent(ZKeyboardEvent* event);

    // Deinitialises every initialised scene and releases them all; a second call does nothing.
    void ShutdownScenes();

    // 0 while fading out towards the pending scene, 1 while fading in; -1 when no fade runs.
    int GetFadePhase() const { return mFadePhase; }
    // 0 (clear) to 1 (fully faded).
    float GetFadeAmount() const;

private:
    ZSceneManager() = default;
    void MakeCurrent(const ptr<ZScene>& scene);

    std::vector<ptr<ZScene>> mScenes;
    ptr<ZScene> mCurrentScene;
    ptr<ZScene> mPendingScene;
    float mFadeDuration = 1.0f;
    float mFadeTime = 0.0f;
    int mFadePhase = -1;
};
