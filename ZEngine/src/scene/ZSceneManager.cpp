/*
 * Keeps the list of scenes and passes updates, drawing, size changes and input to the current one.
 * A switch either happens at once in SetCurrentScene or is stored as pending; then UpdateScenes
 * counts the timer up and calls SwitchToPendingScene. Both ways end in StartFadeIn, after which
 * the same timer counts down to zero.
 */
#include "scene/ZSceneManager.h"

#include <cstdio>

ZSceneManager* ZSceneManager::Instance()
{
    static ZSceneManager sInstance;
    return &sInstance;
}

void ZSceneManager::AddScene(const ptr<ZScene>& scene)
{
    if (!scene || GetScene(scene->GetName()))
        return;
    mScenes.push_back(scene);
}

ZScene* ZSceneManager::GetScene(const std::string& name) const
{
    for (const ptr<ZScene>& scene : mScenes)
    {
        if (scene->GetName() == name)
            return scene.get();
    }
    return nullptr;
}

void ZSceneManager::StartFadeIn()
{
    mFadePhase = 1;
    mFadeTimer = mFadeDuration;
    mFading = true;
}

void ZSceneManager::SetCurrentScene(const std::string& name, bool fade)
{
    // An unknown name gives a null pointer here, and the current scene and the fade state then
    // stay as they are.
    ptr<ZScene> scene(GetScene(name));
    if (scene && scene == mCurrentScene)
    {
        std::printf("Unable to set scene '%s' as current, because it is current already.", name.c_str());
        return;
    }
    if (!scene)
        return;
    if (fade && !mCurrentScene)
    {
        mPendingScene = scene;
        mFadePhase = 0;
        mFadeTimer = 0.0f;
        mFading = true;
        return;
    }
    // The previous scene stays listed and initialised; it gets neither OnExit nor Deinitialize.
    mCurrentScene = scene;
    if (!scene->IsInitialized())
    {
        if (scene->Initialize())
            scene->OnEnter();
    }
    else
    {
        scene->OnEnter();
    }
    StartFadeIn();
}

void ZSceneManager::SwitchToPendingScene()
{
    if (!mPendingScene)
        return;
    if (mCurrentScene)
    {
        // This extra reference keeps the leaving scene alive until both calls have returned, even
        // if one of them changes the manager's own pointers.
        ptr<ZScene> leaving = mCurrentScene;
        leaving->OnExit();
        leaving->Deinitialize();
    }
    mCurrentScene = mPendingScene;
    // Cleared before the scene's callbacks run, so they no longer see a pending scene.
    mPendingScene.reset();
    if (!mCurrentScene->IsInitialized())
        mCurrentScene->Initialize();
    mCurrentScene->OnEnter();
    StartFadeIn();
}

void ZSceneManager::UpdateScenes(float dt)
{
    if (mFading)
    {
        if (mFadePhase == 1)
        {
            mFadeTimer -= dt;
            if (mFadeTimer <= 0.0f)
                mFading = false;
        }
        else if (mFadePhase == 0)
        {
            mFadeTimer += dt;
            // The comparison is strict: with a duration of 1 and steps of 0.25 the timer is
            // exactly 1 after four updates, and the switch comes on the fifth. The new scene then
            // gets its first Update in that same call.
            if (mFadeTimer > mFadeDuration)
            {
                if (mPendingScene)
                    SwitchToPendingScene();
                else
                    mFading = false; // the pending scene went away (shutdown): nothing to switch to
            }
        }
    }
    if (mCurrentScene)
    {
        // Holds the scene through its own Update, which may switch scenes or shut them down.
        ptr<ZScene> current = mCurrentScene;
        current->Update(dt);
    }
}

void ZSceneManager::Draw()
{
    if (mCurrentScene)
        mCurrentScene->Draw();
}

void ZSceneManager::Resize(int width, int height)
{
    if (mCurrentScene)
        mCurrentScene->Resize(width, height);
}

void ZSceneManager::OnMouseEvent(ZMouseEvent* event)
{
    if (mCurrentScene)
        mCurrentScene->OnMouseEvent(event);
}

void ZSceneManager::OnKeyboardEvent(ZKeyboardEvent* event)
{
    if (mCurrentScene)
        mCurrentScene->OnKeyboardEvent(event);
}

void ZSceneManager::ShutdownScenes()
{
    // Iterates over a copy, so a Deinitialize that changes the list cannot invalidate the loop.
    const std::vector<ptr<ZScene>> scenes = mScenes;
    for (const ptr<ZScene>& scene : scenes)
    {
        if (scene->IsInitialized())
            scene->Deinitialize();
    }
    mScenes.clear();
    mCurrentScene.reset();
    mPendingScene.reset();
}
