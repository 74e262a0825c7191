/*
 * Provides the defaults of a reflected callable: what a subclass does not override calls nothing
 * and yields an empty Any or false.
 */
#include "core/ZFunction.h"

Any ZFunction::Invoke(const Any*, size_t) const
{
    return Any();
}

Any ZFunction::InvokeOn(void*, const Any*, size_t) const
{
    return Any();
}

bool ZFunction::GetInto(void*, ZMetaData*, void*) const
{
    return false;
}

bool ZFunction::SetFrom(void*, ZMetaData*, const void*) const
{
    return false;
}

ZMetaData* ZFunction::GetArgType(int32_t index) const
{
    // The sign is tested first, because -1 cast to size_t would become a huge index.
    if (index < 0 || static_cast<size_t>(index) >= mArgTypes.size())
        return nullptr;
    return mArgTypes[static_cast<size_t>(index)];
}

const Any& zdetail::ArgumentAt(const Any* args, size_t count, size_t index)
{
    // A call with fewer arguments than parameters sees the missing ones as empty.
    static const Any sMissing;
    return (args && index < count) ? args[index] : sMissing;
}
