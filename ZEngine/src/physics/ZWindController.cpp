/*
 * Keeps wind listeners in one process-wide list with a parallel list of addition numbers, and a
 * listener takes itself out on destruction.
 */
#include "physics/ZWindController.h"

#include <algorithm>

namespace
{
// Set when the controller goes at exit: listeners destroyed after it have no list to leave.
bool sControllerGone = false;
} // namespace

ZWindInterface::~ZWindInterface()
{
    if (!sControllerGone)
        ZWindController::Instance()->Remove(this);
}

ZWindController* ZWindController::Instance()
{
    static ptr<ZWindController> sInstance(new ZWindController());
    return sInstance.get();
}

ZWindController::~ZWindController()
{
    sControllerGone = true;
}

void ZWindController::Add(ZWindInterface* listener)
{
    if (listener && std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
    {
        mListeners.push_back(listener);
        mAddedAt.push_back(++mAdditions);
    }
}

bool ZWindController::HoldsSince(ZWindInterface* listener, uint64_t additions) const
{
    // If the count read was 5 and a new listener at a freed address arrives as addition 6, then 6
    // <= 5 fails and it is not mistaken for the old one.
    auto it = std::find(mListeners.begin(), mListeners.end(), listener);
    return it != mListeners.end() && mAddedAt[size_t(it - mListeners.begin())] <= additions;
}

void ZWindController::Remove(ZWindInterface* listener)
{
    auto it = std::find(mListeners.begin(), mListeners.end(), listener);
    if (it != mListeners.end())
    {
        // The index comes from the iterator, so this erase must run before the one that
        // invalidates it.
        mAddedAt.erase(mAddedAt.begin() + (it - mListeners.begin()));
        mListeners.erase(it);
    }
}
