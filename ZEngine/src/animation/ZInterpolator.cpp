#include "animation/ZInterpolator.h"

#include "core/RegisterType.h"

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
        .AddMethod("ModifyTime", &ZInterpolator::ModifyTime);
}
