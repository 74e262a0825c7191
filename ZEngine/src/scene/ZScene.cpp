#include "scene/ZScene.h"

bool ZScene::Initialize()
{
    if (mInitialized)
        return true;
    mInitialized = OnInitialize();
    return mInitialized;
}

void ZScene::Deinitialize()
{
    if (!mInitialized)
        return;
    mInitialized = false;
    OnDeinitialize();
}
