// ZContactHandler: the contact set of one touching body pair, kept by value in the world's contact
// map. Contacts are rebuilt every sub-step; Merge carries the accumulated impulses of contacts with
// the same features from one sub-step to the next.
#pragma once

#include "physics/ZContact.h"

#include <vector>

class ZBody;
struct ZGroupPairCallbacks;

class ZContactHandler
{
public:
    ZContactHandler() = default;
    // Runs the group pair's collision test for (a, b), offers every contact to a's listener, then b's,
    // and keeps the contacts no listener disabled. The world passes its bodies in list order.
    ZContactHandler(ZBody* a, ZBody* b);

    // Runs the test into `contacts` (emptied first) and filters it through the listeners. Returns the
    // callbacks record of the pair, or null when the pair has no collision test.
    static ZGroupPairCallbacks* Collect(ZBody* a, ZBody* b, std::vector<ZContact>& contacts);

    // The new contacts replace the old ones; a new contact with the same edge and vertex particles as
    // an old one takes over its impulses. Marks the set touched.
    void Merge(std::vector<ZContact>& contacts);
    void Prepare();
    void Solve();

    // Points every contact back at this set (after the set found its place in the map).
    void Adopt();

    ZBody* mBodyA = nullptr;
    ZBody* mBodyB = nullptr;
    std::vector<ZContact> mContacts;
    float mFriction = 0.0f;
    ZGroupPairCallbacks* mCallbacks = nullptr;
    bool mTouched = false;
};
