// ZAnimationDescriptor: an animation as a resource: its name, its duration and its layers, stored as
// a ".zan" file (the object JSON of the descriptor). Files load once per process through
// LoadAnimationCached; the descriptor knows the animations bound to it, each listed once.
#pragma once

#include "animation/ZAnimationLayer.h"
#include "resources/ZResource.h"

#include <map>
#include <string>
#include <vector>

class ZAnimation;

class ZAnimationDescriptor : public ZResource
{
public:
    ZAnimationDescriptor() = default;
    ~ZAnimationDescriptor() override;
    ZMetaData* GetMetaData() const override;

    bool CanBeSaved() const override { return true; }
    std::vector<std::pair<std::string, std::string>> GetFileFilters() const override;
    std::string GetTypeName() const override { return "Animation"; }

    std::string GetName() const { return mName; }
    // An empty name is ignored.
    void SetName(const std::string& name);
    float GetDuration() const { return mDuration; }
    // A negative duration is stored as 0.
    void SetDuration(float duration);

    // Appends the layer with one reference; null is ignored.
    void AddLayer(ZAnimationLayer* layer);
    std::vector<ZAnimationLayer*>& GetLayers() { return mLayers; }
    // Drops empty layer entries a hand-edited file may leave; the count dropped.
    size_t DropEmptyLayers();

    // The animations bound to this descriptor (borrowed; each removes itself when it goes).
    const std::vector<ZAnimation*>& GetAnimations() const { return mAnimations; }
    void AddAnimation(ZAnimation* animation);
    void RemoveAnimation(ZAnimation* animation);

    static void Reflect(ZMetaData& meta);

private:
    std::string mName = "default";
    float mDuration = 0.0f;
    std::vector<ZAnimationLayer*> mLayers;
    std::vector<ZAnimation*> mAnimations;
};

// The descriptor stored at `path`, read once and cached under the path exactly as given; null (and
// nothing cached) when the file cannot be read, does not parse or holds another type.
ptr<ZAnimationDescriptor> LoadAnimationCached(const std::string& path);
std::map<std::string, ptr<ZAnimationDescriptor>>& GetAnimationCache();
