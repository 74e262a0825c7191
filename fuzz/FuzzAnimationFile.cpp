// ".zan" files as the animation cache reads them, and a descriptor that loads played on a small tree
// whose node names the layers can find.
#include "animation/ZAnimation.h"
#include "animation/ZAnimationDescriptor.h"
#include "scene/ZNode2D.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zfuzz::ReflectTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zfuzz::Quiet quiet;
    zfuzz::PutInput("input.zan", data, size);
    const ptr<ZAnimationDescriptor> descriptor = LoadAnimationCached("input.zan");
    GetAnimationCache().clear();
    if (!descriptor)
        return 0;
    ptr<ZNode2D> root = new ZNode2D();
    root->SetName("root");
    ptr<ZNode2D> child = new ZNode2D();
    child->SetName("child");
    root->AttachChild(child.get());
    {
        ZAnimation animation(root.get(), descriptor);
        const float duration = descriptor->GetDuration();
        for (const float time : {0.0f, duration * 0.5f, duration, duration * 2.0f, -1.0f})
        {
            animation.Rewind(time);
            animation.UpdateChannels();
        }
    }
    return 0;
}
