#include "animation/ZInterpolator.h"

#include "core/RegisterType.h"

#include <string>

namespace
{
// A curve without settings has an empty text form, so the object JSON stores it as its type alone.
std::string NoText(ZInterpolator* /*interpolator*/)
{
    return std::string();
}
} // namespace

ZMetaData* ZInterpolator::GetMetaData() const
{
    return ::GetMetaData<ZInterpolator>();
}

float ZInterpolator::ModifyTime(float /*t*/)
{
    return 0.0f;
}

int ZInterpolator::GetKind() const
{
    return Base;
}

void ZInterpolator::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZObject, ZInterpolator>()
        .AddConstructor<ZInterpolator>()
        .AddMethod("ModifyTime", &ZInterpolator::ModifyTime)
        .AddStaticMethod("(cast)", &NoText);
}
