/*
 * Implements a list of Any values as an engine object whose constructor and methods are reachable
 * by name through reflection.
 */
#include "core/ZArray.h"

#include "core/RegisterType.h"

ZArray::~ZArray()
{
    Clear();
}

ZMetaData* ZArray::GetMetaData() const
{
    return ::GetMetaData<ZArray>();
}

Any ZArray::ElementAt(int index) const
{
    // A bad index gives an empty Any, where the reflected vectors throw.
    if (index < 0 || index >= Size())
        return Any();
    return mElements[static_cast<size_t>(index)];
}

void ZArray::PushBack(Any value)
{
    mElements.push_back(std::move(value));
}

void ZArray::Clear()
{
    // Elements are released one by one, last first.
    while (!mElements.empty())
        mElements.pop_back();
}

namespace
{
void ReflectArray(ZMetaData& meta)
{
    meta.AddConstructor<ZArray>()
        .AddBase<ZObject, ZArray>()
        .AddMethod("ElementAt", &ZArray::ElementAt)
        .AddMethod("Size", &ZArray::Size)
        .AddMethod("PushBack", &ZArray::PushBack)
        .AddMethod("Clear", &ZArray::Clear);
}

// The comma expression makes registration run during static initialisation.
const bool gArrayRegistered = (RegisterType<ZArray>("ZArray", &ReflectArray), true);
} // namespace
