// ZComponent: a unit of behaviour or drawing attached to one node. It receives its owner's
// life-cycle, frame and transform events through the owner's component set.
#pragma once

#include "core/ZObject.h"

#include <string>

class ZNode2D;
class ZComponentSet;

class ZComponent : public ZObject
{
public:
    ZComponent() = default;
    ~ZComponent() override = default;
    ZMetaData* GetMetaData() const override;

    virtual bool IsEnabled() const { return mEnabled; }
    virtual void SetEnabled(bool enabled) { mEnabled = enabled; }
    // Asked of the component already registered under a name when another of that name arrives.
    virtual bool IsMultipleAllowed() const { return true; }
    virtual void OnStart() { mStarted = true; }
    virtual void OnStop() { mStarted = false; }
    virtual void OnResume() { mPaused = false; }
    virtual void OnPause() { mPaused = true; }
    virtual void OnReset() {}
    virtual void OnAdd() {}
    virtual void OnRemove() {}
    // Pass 0 before the owner draws itself, 1 after it and before its children, 2 after the children.
    virtual void OnDraw(int /*pass*/) {}
    virtual void OnUpdate(float /*dt*/) {}
    virtual void OnTransformChanged() {}
    virtual void OnOwnerChanged() {}

    ZNode2D* GetOwner() const { return mOwner; }
    std::string GetName() const { return mName; }
    // Renaming a registered component does not move its entry in the owner's set.
    void SetName(const std::string& name) { mName = name; }
    bool IsStarted() const { return mStarted; }
    bool IsPaused() const { return mPaused; }

    static void Reflect(ZMetaData& meta);

protected:
    friend class ZComponentSet;

    ZNode2D* mOwner = nullptr;
    std::string mName;
    bool mEnabled = true;
    bool mStarted = false;
    bool mPaused = false;
};
