#include "scene/ZComponentSet.h"

#include "core/ZWeak.h"
#include "scene/ZNode2D.h"

#include <algorithm>

ZComponentSet::ZComponentSet()
{
    mComponentsMap.max_load_factor(1.0f);
}

// Storage only: the node releases the components through Clear before it releases the set.
// A set that never had an owner (made by reflection and dropped) still owns its vector.
ZComponentSet::~ZComponentSet()
{
    std::vector<ZComponent*> components;
    components.swap(mComponentsVector);
    for (ZComponent* component : components)
    {
        if (component)
            component->Dereference();
    }
}

void ZComponentSet::UpdateOwnerFlag()
{
    if (mOwner && mOwner->mComponents.get() == this)
        mOwner->mHasComponents = !mComponentsVector.empty();
}

void ZComponentSet::SetOwner(ZNode2D* owner)
{
    mOwner = owner;
    UpdateOwnerFlag();
    // Held, and the set checked after each add: a component's hooks may remove another one, or
    // release the node and this set with it.
    const ZWeak<ZComponentSet> self(this);
    const std::vector<ptr<ZComponent>> held(mComponentsVector.begin(), mComponentsVector.end());
    for (const ptr<ZComponent>& component : held)
    {
        if (!component || component->mOwner || !Holds(component.get()))
            continue;
        Add(component.get());
        if (!self)
            return;
        // A component that Add refused (a second one under a name whose holder allows only one) would
        // otherwise stay in the vector without an owner and get every hook; it is dropped instead.
        if (owner && component->mOwner != owner)
        {
            auto it = std::find(mComponentsVector.begin(), mComponentsVector.end(), component.get());
            if (it != mComponentsVector.end())
            {
                mComponentsVector.erase(it);
                component->Dereference();
            }
        }
    }
    UpdateOwnerFlag();
}

bool ZComponentSet::Holds(const ZComponent* component) const
{
    return std::find(mComponentsVector.begin(), mComponentsVector.end(), component) != mComponentsVector.end();
}

void ZComponentSet::Add(ZComponent* component)
{
    if (!component || component->mOwner)
        return;
    auto found = mComponentsMap.find(component->mName);
    if (found != mComponentsMap.end() && found->second && !found->second->IsMultipleAllowed())
        return;

    // A hook may release the node, and this set with it (a node held only by its parent that detaches
    // itself): each is checked again after the hooks, and nothing of a gone set is read.
    const ZWeak<ZComponentSet> self(this);
    const ZWeak<ZNode2D> owner(mOwner);
    component->mOwner = mOwner;
    component->OnOwnerChanged();
    component->OnAdd();
    if (!self)
    {
        // The node went before the component joined it: it leaves as the node's own components did.
        component->mOwner = nullptr;
        component->OnOwnerChanged();
        component->OnRemove();
        return;
    }

    mComponentsMap[component->mName] = component;
    if (!Holds(component))
    {
        component->Reference();
        mComponentsVector.push_back(component);
        UpdateOwnerFlag();
    }
    if (owner && owner.Get()->IsStarted())
    {
        const ptr<ZComponent> keep(component);
        component->OnStart();
        if (self && owner && owner.Get()->IsPaused() && component->mOwner == owner.Get())
            component->OnPause();
    }
}

bool ZComponentSet::IsCanAdd(const std::string& name) const
{
    auto found = mComponentsMap.find(name);
    if (found == mComponentsMap.end() || !found->second)
        return true;
    return found->second->IsMultipleAllowed();
}

void ZComponentSet::Remove(ZComponent* component)
{
    if (!component || !Holds(component))
        return;
    ptr<ZComponent> keep(component);
    // A hook may release the node and this set with it; the node's release then detached the
    // component already.
    const ZWeak<ZComponentSet> self(this);
    if (mOwner && mOwner->IsStarted())
        component->OnStop();
    if (!self || !Holds(component))
        return;
    component->OnRemove();
    if (!self || !Holds(component))
        return;

    mComponentsMap.erase(component->mName);
    auto it = std::find(mComponentsVector.begin(), mComponentsVector.end(), component);
    if (it != mComponentsVector.end())
    {
        mComponentsVector.erase(it);
        UpdateOwnerFlag();
        component->mOwner = nullptr;
        component->OnOwnerChanged();
        component->Dereference();
    }
}

ZComponent* ZComponentSet::Get(const std::string& name) const
{
    auto found = mComponentsMap.find(name);
    return found == mComponentsMap.end() ? nullptr : found->second;
}

std::vector<ZComponent*> ZComponentSet::GetAllByName(const std::string& name) const
{
    std::vector<ZComponent*> result;
    if (mComponentsMap.empty())
        return result;
    for (ZComponent* component : mComponentsVector)
    {
        if (component && component->mName == name)
            result.push_back(component);
    }
    return result;
}

void ZComponentSet::Clear()
{
    std::vector<ZComponent*> components;
    components.swap(mComponentsVector);
    mComponentsMap.clear();
    UpdateOwnerFlag();
    for (ZComponent* component : components)
    {
        if (!component)
            continue;
        component->mOwner = nullptr;
        component->OnOwnerChanged();
        component->OnRemove();
        component->Dereference();
    }
}

template <typename Fn>
void ZComponentSet::ForEach(Fn&& fn, bool enabledOnly)
{
    if (mComponentsVector.empty())
        return;
    std::vector<ptr<ZComponent>> snapshot(mComponentsVector.begin(), mComponentsVector.end());
    for (const ptr<ZComponent>& component : snapshot)
    {
        if (!component || !Holds(component.get()))
            continue;
        if (enabledOnly && !component->IsEnabled())
            continue;
        fn(component.get());
    }
}

void ZComponentSet::Start()
{
    ForEach([](ZComponent* c) { c->OnStart(); }, false);
}

void ZComponentSet::Stop()
{
    ForEach([](ZComponent* c) { c->OnStop(); }, false);
}

void ZComponentSet::Resume()
{
    ForEach([](ZComponent* c) { c->OnResume(); }, false);
}

void ZComponentSet::Pause()
{
    ForEach([](ZComponent* c) { c->OnPause(); }, false);
}

void ZComponentSet::Update(float dt)
{
    ForEach([dt](ZComponent* c) { c->OnUpdate(dt); }, true);
}

void ZComponentSet::Draw(int pass)
{
    ForEach([pass](ZComponent* c) { c->OnDraw(pass); }, true);
}

void ZComponentSet::NotifyTransformChanged()
{
    ForEach([](ZComponent* c) { c->OnTransformChanged(); }, false);
}
