/*
 * Registers the per-point record, and the vector of such records as a type of its own, during
 * static initialisation; Reflect gives the record a default and a copy constructor and exposes its
 * three fields by name.
 */
#include "physics/components/ZDynamicBezierParticleParams.h"

#include "core/RegisterType.h"
#include "core/VectorTypes.h"

namespace
{
const bool sRegistered = [] {
    RegisterType<ZDynamicBezierParticleParams>("ZDynamicBezierParticleParams", &ZDynamicBezierParticleParams::Reflect);
    RegisterType<ZDynamicBezierParticleParamsVector>("vector<ZDynamicBezierParticleParams>",
                                                      &ReflectVector<ZDynamicBezierParticleParams>);
    return true;
}();
} // namespace

void ZDynamicBezierParticleParams::Reflect(ZMetaData& meta)
{
    using P = ZDynamicBezierParticleParams;
    meta.AddConstructor<P>()
        .AddConstructor<P, const P&>()
        .AddField("PointName", &P::PointName)
        .AddField("Fixed", &P::Fixed)
        .AddField("OriginalPos", &P::OriginalPos);
}
