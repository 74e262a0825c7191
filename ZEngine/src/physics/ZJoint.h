// ZJoint: the base of the joints the world solves after the contacts of every sub-step: pin, angle
// and particle-to-body ball joints. The owner configures a joint, rebuilds it and adds it to the
// world; the world never rebuilds a joint.
// A joint keeps pointers to particles of its bodies. It holds a reference to each body and remembers
// each body's rebuild count: a joint whose body replaced its particles since the joint's last rebuild
// rebuilds itself on the new particles before it next solves, whichever of the two was built first.
#pragma once

#include "core/ptr.h"
#include "physics/ZBody.h"
#include "physics/ZPhysicsWorldEntity.h"

#include <cstdint>

class ZJoint : public ZPhysicsWorldEntity
{
public:
    virtual void DrawDebug() {}
    // Once per sub-step, with the full step length.
    virtual void Solve(float step) { (void)step; }
    // Builds the joint anew from its bodies as they are now.
    virtual void Rebuild() {}

protected:
    // A body held by a joint, with the rebuild count it had when the joint was built.
    struct BodyLink
    {
        void Set(ZBody* body)
        {
            mBody = body;
            Mark();
        }
        void Mark() { mRebuildCount = mBody ? mBody->GetRebuildCount() : 0; }
        // True for a body whose particles are no longer those the joint was built on.
        bool IsStale() const { return mBody && mBody->GetRebuildCount() != mRebuildCount; }
        ZBody* Get() const { return mBody.get(); }

        ptr<ZBody> mBody;
        uint64_t mRebuildCount = 0;
    };
};
