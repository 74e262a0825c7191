/*
 * Copies the parent's size in points to the owner through SetSize on each OnUpdate, so a size set
 * elsewhere lasts only until the next one.
 */
#include "scene/ZComponentResizer.h"

#include "core/RegisterType.h"
#include "scene/ZNode2D.h"

namespace
{
const bool sRegistered = [] {
    RegisterType<ZComponentResizer>("ZComponentResizer", &ZComponentResizer::Reflect);
    return true;
}();
} // namespace

ZComponentResizer::ZComponentResizer()
{
    SetName("Resizer");
}

ZMetaData* ZComponentResizer::GetMetaData() const
{
    return ::GetMetaData<ZComponentResizer>();
}

void ZComponentResizer::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZComponent, ZComponentResizer>().AddConstructor<ZComponentResizer>();
}

void ZComponentResizer::OnUpdate(float)
{
    // A node without a parent has nothing to follow and keeps its size.
    if (!mOwner || !mOwner->GetParent())
        return;
    const vec2 size = mOwner->GetParent()->GetSizeInPoints();
    mOwner->SetSize(size);
}
