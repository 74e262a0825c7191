// Registers the keyframe-animation classes with the type registry, in this order. The registered
// names are the "Type" of every object in an animation file, so they and the members the classes
// reflect fix the ".zan" layout; renaming one breaks every stored animation.
#include "animation/ZAnimation.h"
#include "animation/ZAnimationChannel.h"
#include "animation/ZAnimationEventLayer.h"
#include "animation/ZAnimationKey.h"
#include "animation/ZInterpolatorBezier.h"
#include "animation/ZInterpolatorLinear.h"
#include "core/RegisterType.h"
#include "core/ZObjectVector.h"
#include "math/ZColor.h"
#include "math/vec2.h"
#include "math/vec3.h"

#include <string>

namespace
{
// Registers the list of keys, the channel base and one channel class for each animated value type.
// The string is the stored name and the template argument the C++ type; a name paired with another
// type would make stored channels load as the wrong class.
void RegisterAnimationChannelTypes()
{
    // A vector has no Reflect member of its own, so the ReflectObjectVector template is passed for
    // its element type instead.
    RegisterType<std::vector<ZAnimationKeyInterface*>>("vector<ZAnimationKeyInterface*>",
                                                       &ReflectObjectVector<ZAnimationKeyInterface>);
    RegisterType<ZAnimationChannelBase>("ZAnimationChannelBase", &ZAnimationChannelBase::Reflect);
    RegisterType<ZAnimationChannel<float>>("ZAnimationChannel<float>", &ZAnimationChannel<float>::Reflect);
    RegisterType<ZAnimationChannel<vec3>>("ZAnimationChannel<vec3>", &ZAnimationChannel<vec3>::Reflect);
    RegisterType<ZAnimationChannel<vec2>>("ZAnimationChannel<vec2>", &ZAnimationChannel<vec2>::Reflect);
    RegisterType<ZAnimationChannel<int>>("ZAnimationChannel<int>", &ZAnimationChannel<int>::Reflect);
    RegisterType<ZAnimationChannel<bool>>("ZAnimationChannel<bool>", &ZAnimationChannel<bool>::Reflect);
    // The stored name need not match the C++ spelling: std::string is written here without its
    // namespace.
    RegisterType<ZAnimationChannel<std::string>>("ZAnimationChannel<string>",
                                                 &ZAnimationChannel<std::string>::Reflect);
    RegisterType<ZAnimationChannel<std::wstring>>("ZAnimationChannel<wstring>",
                                                  &ZAnimationChannel<std::wstring>::Reflect);
    RegisterType<ZAnimationChannel<ZColor>>("ZAnimationChannel<ZColor>", &ZAnimationChannel<ZColor>::Reflect);
}

// Registers the animation, its curves, keys, layers and descriptor. The keys cover the same eight
// value types as the channels above, so a further value type needs a line in both functions.
void RegisterAnimationTypes()
{
    RegisterType<ZAnimation>("ZAnimation", &ZAnimation::Reflect);
    // Base classes come ahead of the classes that name them in AddBase: ZInterpolator before the
    // linear and Bezier curves, and ZAnimationLayerBase before ZAnimationLayer further down.
    RegisterType<ZInterpolator>("ZInterpolator", &ZInterpolator::Reflect);
    RegisterType<ZInterpolatorLinear>("ZInterpolatorLinear", &ZInterpolatorLinear::Reflect);
    RegisterType<ZInterpolatorBezier>("ZInterpolatorBezier", &ZInterpolatorBezier::Reflect);
    RegisterType<ZAnimationKeyInterface>("ZAnimationKeyInterface", &ZAnimationKeyInterface::Reflect);
    RegisterType<ZAnimationKey<float>>("ZAnimationKey<float>", &ZAnimationKey<float>::Reflect);
    RegisterType<ZAnimationKey<vec3>>("ZAnimationKey<vec3>", &ZAnimationKey<vec3>::Reflect);
    RegisterType<ZAnimationKey<vec2>>("ZAnimationKey<vec2>", &ZAnimationKey<vec2>::Reflect);
    RegisterType<ZAnimationKey<bool>>("ZAnimationKey<bool>", &ZAnimationKey<bool>::Reflect);
    RegisterType<ZAnimationKey<int>>("ZAnimationKey<int>", &ZAnimationKey<int>::Reflect);
    RegisterType<ZAnimationKey<std::string>>("ZAnimationKey<string>", &ZAnimationKey<std::string>::Reflect);
    RegisterType<ZAnimationKey<std::wstring>>("ZAnimationKey<wstring>", &ZAnimationKey<std::wstring>::Reflect);
    RegisterType<ZAnimationKey<ZColor>>("ZAnimationKey<ZColor>", &ZAnimationKey<ZColor>::Reflect);
    // This is the type of the mChannels field that ZAnimationLayerBase reflects, and it is
    // registered before that class.
    RegisterType<std::vector<ZAnimationChannelBase*>>("vector<ZAnimationChannelBase*>",
                                                      &ReflectObjectVector<ZAnimationChannelBase>);
    RegisterType<std::vector<ZAnimationLayer*>>("vector<ZAnimationLayer*>", &ReflectObjectVector<ZAnimationLayer>);
    RegisterType<ZAnimationLayerBase>("ZAnimationLayerBase", &ZAnimationLayerBase::Reflect);
    RegisterType<ZAnimationLayer>("ZAnimationLayer", &ZAnimationLayer::Reflect);
    RegisterType<ZAnimationEventLayer>("ZAnimationEventLayer", &ZAnimationEventLayer::Reflect);
    RegisterType<ZAnimationDescriptor>("ZAnimationDescriptor", &ZAnimationDescriptor::Reflect);
}

// The comma expression calls the function for its effect and yields true for the constant.
// Variables of one source file are initialised in the order they are written, so the channel types
// are registered before the rest. If this is linked from a static library, the linker may leave
// the object out when nothing refers to it, and then none of these types is registered.
const bool sChannelTypes = (RegisterAnimationChannelTypes(), true);
const bool sAnimationTypes = (RegisterAnimationTypes(), true);
} // namespace
