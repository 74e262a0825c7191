#include "physics/ZWindController.h"

#include <algorithm>

ZWindController* ZWindController::Instance()
{
    static ptr<ZWindController> sInstance(new ZWindController());
    return sInstance.get();
}

void ZWindController::Add(ZWindInterface* listener)
{
    if (listener && std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
        mListeners.push_back(listener);
}

void ZWindController::Remove(ZWindInterface* listener)
{
    auto it = std::find(mListeners.begin(), mListeners.end(), listener);
    if (it != mListeners.end())
        mListeners.erase(it);
}
