#include "animation/ZInterpolatorLinear.h"

#include "core/RegisterType.h"

ZMetaData* ZInterpolatorLinear::GetMetaData() const
{
    return ::GetMetaData<ZInterpolatorLinear>();
}

void ZInterpolatorLinear::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZInterpolator, ZInterpolatorLinear>().AddConstructor<ZInterpolatorLinear>();
}
