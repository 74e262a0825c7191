/*
 * Ties a resource's lifetime to the manager: the constructor takes the next id and registers the
 * object, and the destructor unregisters it. The remaining virtuals are neutral defaults for
 * derived types, so a plain ZResource loads nothing and cannot be saved.
 */
#include "resources/ZResource.h"

#include "core/NotificationManager.h"
#include "core/RegisterType.h"
#include "resources/ZResourceManager.h"

namespace
{
// Construction happens on the main thread only, so the counter needs no atomics.
int32_t gNextResourceId = 0;
} // namespace

ZResource::ZResource() : mUniqueId(gNextResourceId++)
{
    ZResourceManager::Instance().Register(this);
}

ZResource::~ZResource()
{
    ZResourceManager::Instance().Unregister(this);
}

bool ZResource::CanBeSaved() const
{
    return false;
}

std::vector<std::pair<std::string, std::string>> ZResource::GetFileFilters() const
{
    return {};
}

std::string ZResource::GetTypeName() const
{
    return "EmptyResource!";
}

void ZResource::ReservedHook() {}

void ZResource::Load() {}

void ZResource::FinishLoad() {}

void ZResource::SetSourcePath(const std::string& path)
{
    mSourcePath = path;
    SetDirty(true);
}

void ZResource::SetDirty(bool dirty)
{
    // A type that cannot be saved leaves here with mDirty untouched, so SetSourcePath changes its
    // path without a notification. For savable types only a real change notifies: a second
    // SetDirty(true) in a row sends nothing.
    if (!CanBeSaved() || dirty == mDirty)
        return;
    mDirty = dirty;
    NotificationManager::Instance().Notify("ZEngine:OnResourceDirty", Any(this));
}

ZMetaData* ZResource::GetMetaData() const
{
    return ::GetMetaData<ZResource>();
}

void ZResource::Reflect(ZMetaData& meta)
{
    meta.AddConstructor<ZResource>()
        .AddBase<ZObject, ZResource>()
        .AddProperty("SourcePath", &ZResource::GetSourcePath, &ZResource::SetSourcePath, {"ReadOnly"});
}

namespace
{
const bool sResourceRegistered = [] {
    RegisterType<ZResource>("ZResource", &ZResource::Reflect);
    return true;
}();
} // namespace
