#include "animation/ZInterpolatorLinear.h"

#include "core/RegisterType.h"

#include <string>

namespace
{
// No settings: the object JSON stores the curve as its type alone.
std::string NoText(ZInterpolatorLinear* /*interpolator*/)
{
    return std::string();
}
} // namespace

ZMetaData* ZInterpolatorLinear::GetMetaData() const
{
    return ::GetMetaData<ZInterpolatorLinear>();
}

void ZInterpolatorLinear::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZInterpolator, ZInterpolatorLinear>()
        .AddConstructor<ZInterpolatorLinear>()
        .AddStaticMethod("(cast)", &NoText);
}
