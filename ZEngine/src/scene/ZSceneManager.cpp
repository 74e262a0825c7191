#include "scene/ZSceneManager.h"

#include <cstdio>

ZSceneManager* ZSceneManager::Instance()
{
    static ZSceneManager sInstance;
    return &sInstance;
}

void ZSceneManager::AddScene(const ptr<ZScene>& scene)
{
    if (!scene || FindScene(scene->GetName()))
        return;
    mScenes.push_back(scene);
}

ZScene* ZSceneManager::FindScene(const std::string& name) const
{
    for (const ptr<ZScene>& scene : mScenes)
    {
        if (scene->GetName() == name)
            return scene.get();
    }
    return nullptr;
}

void ZSceneManager::SetCurrentScene(const std::string& name, bool fade)
{
    if (mCurrentScene && mCurrentScene->GetName() == name)
    {
        std::printf("Unable to set scene '%s' as current, because it is current already.", name.c_str());
        return;
    }
    ptr<ZScene> scene(FindScene(name));
    if (!scene)
        return;
    if (!fade)
    {
        MakeCurrent(scene);
        return;
    }
    mPendingScene = scene;
    mFadePhase = 0;
    mFadeTime = 0.0f;
}

void ZSceneManager::MakeCurrent(const ptr<ZScene>& scene)
{
    if (!scene->IsInitialized())
    {
        if (!scene->Initialize())
            return;
    }
    mCurrentScene = scene;
    scene->OnEnter();
}

float ZSceneManager::GetFadeAmount() const
{
    if (mFadePhase < 0 || mFadeDuration <= 0.0f)
        return 0.0f;
    return mFadeTime / mFadeDuration;
}

void ZSceneManager::UpdateScenes(float dt)
{
    if (mFadePhase == 0)
    {
        mFadeTime += dt;
        if (mFadeTime >= mFadeDuration)
        {
            mFadeTime = mFadeDuration;
            mFadePhase = 1;
            ptr<ZScene> pending = mPendingScene;
            mPendingScene.reset();
            if (pending)
                MakeCurrent(pending);
        }
    }
    else if (mFadePhase == 1)
    {
        mFadeTime -= dt;
        if (mFadeTime <= 0.0f)
        {
            mFadeTime = 0.0f;
            mFadePhase = -1;
        }
    }
    if (mCurrentScene)
        mCurrentScene->Update(dt);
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
    // Taken out first, so a scene's deinitialisation sees an empty manager.
    std::vector<ptr<ZScene>> scenes;
    scenes.swap(mScenes);
    for (const ptr<ZScene>& scene : scenes)
        scene->Deinitialize();
    mCurrentScene.reset();
    mPendingScene.reset();
    mFadePhase = -1;
    mFadeTime = 0.0f;
}
