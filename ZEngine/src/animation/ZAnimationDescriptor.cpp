/*
 * Holds an animation's layers with one reference each, tracks the bound animations without owning
 * them, and loads descriptors through a process-wide cache. A load looks in the cache, then reads
 * and parses the file, checks the object's type, removes null layers and only then stores the
 * result, so callers asking for the same path share one descriptor.
 */
#include "animation/ZAnimationDescriptor.h"

#include "core/ObjectJson.h"
#include "core/RegisterType.h"
#include "core/ZFileUtils.h"
#include "core/ZLog.h"

#include <algorithm>

ZAnimationDescriptor::~ZAnimationDescriptor()
{
    std::vector<ZAnimationLayer*> layers;
    layers.swap(mLayers);
    for (ZAnimationLayer* layer : layers)
        if (layer)
            layer->Dereference();
}

ZMetaData* ZAnimationDescriptor::GetMetaData() const
{
    return ::GetMetaData<ZAnimationDescriptor>();
}

std::vector<std::pair<std::string, std::string>> ZAnimationDescriptor::GetFileFilters() const
{
    return { { "Animation (*.zan)", "zan" } };
}

void ZAnimationDescriptor::SetName(const std::string& name)
{
    if (!name.empty())
        mName = name;
}

void ZAnimationDescriptor::SetDuration(float duration)
{
    mDuration = duration < 0.0f ? 0.0f : duration;
}

void ZAnimationDescriptor::AddLayer(ZAnimationLayer* layer)
{
    if (!layer)
        return;
    layer->Reference();
    mLayers.push_back(layer);
}

size_t ZAnimationDescriptor::DropEmptyLayers()
{
    const size_t before = mLayers.size();
    // Only null entries go, so there is no reference to release.
    std::erase(mLayers, nullptr);
    return before - mLayers.size();
}

void ZAnimationDescriptor::AddAnimation(ZAnimation* animation)
{
    if (animation && std::find(mAnimations.begin(), mAnimations.end(), animation) == mAnimations.end())
        mAnimations.push_back(animation);
}

void ZAnimationDescriptor::RemoveAnimation(ZAnimation* animation)
{
    std::erase(mAnimations, animation);
}

void ZAnimationDescriptor::Reflect(ZMetaData& meta)
{
    using D = ZAnimationDescriptor;
    // Duration is registered with its setter, so a negative value written through the property
    // becomes 0. The layers are a raw field that bypasses AddLayer and its null check.
    meta.AddBase<ZResource, D>()
        .AddConstructor<D>()
        .AddProperty("Name", &D::GetName, &D::SetName)
        .AddProperty("Duration", &D::GetDuration, &D::SetDuration)
        .AddField("mLayers", &D::mLayers, { "Hidden" });
}

std::map<std::string, ptr<ZAnimationDescriptor>>& GetAnimationCache()
{
    // Built on the first call, so it is ready whenever it is first needed.
    static std::map<std::string, ptr<ZAnimationDescriptor>> cache;
    return cache;
}

ptr<ZAnimationDescriptor> LoadAnimationCached(const std::string& path)
{
    auto& cache = GetAnimationCache();
    if (auto found = cache.find(path); found != cache.end())
        return found->second;
    std::string text;
    // Failures return before the cache is touched, so a later call with the same path tries the
    // file again.
    if (!ReadFile(path, text))
        return nullptr;
    Any value = DeserializeFromJson(text);
    if (!value.HasBox())
        return nullptr;
    // Another type of object gives nothing, silently: the readers have reported what they found.
    if (value.GetType() != ::GetMetaData<ZAnimationDescriptor>())
        return nullptr;
    ptr<ZAnimationDescriptor> descriptor(AnyCast<ZAnimationDescriptor*>(value));
    if (!descriptor)
        return nullptr;
    descriptor->DropEmptyLayers();
    descriptor->SetSourcePath(path);
    // The cache keeps its own reference, so the descriptor outlives its users until the entry is
    // removed.
    cache[path] = descriptor;
    return descriptor;
}
