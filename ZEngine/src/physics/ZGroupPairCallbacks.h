// ZGroupPairCallbacks: the collision test, contact prepare and contact solver installed for one
// ordered pair of body group names. Each is empty until set.
#pragma once

#include <functional>
#include <vector>

class ZBody;
class ZContactHandler;
struct ZContact;

struct ZGroupPairCallbacks
{
    // Must accept its two bodies in either order.
    std::function<bool(ZBody*, ZBody*, std::vector<ZContact>&)> mCollisionTest;
    std::function<void(ZContact&, ZContactHandler&)> mSolve;
    std::function<void(ZContact&, ZContactHandler&)> mPrepare;
};
