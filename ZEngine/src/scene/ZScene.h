// A scene: a named unit that the scene manager initialises, enters, updates and draws.
// The scene graph grows it with its root node and camera; this is the part the application drives.
#pragma once

#include "core/ZObject.h"

#include <string>

class ZMouseEvent;
class ZNode2D;
class ZKeyboardEvent;

class ZScene : public ZObject
{
public:
    explicit ZScene(std::string name) : mName(std::move(name)) {}

    const std::string& GetName() const { return mName; }
    bool IsInitialized() const { return mInitialized; }

    // Runs OnInitialize once; a failed initialisation leaves the scene uninitialised.
    bool Initialize();
    // Runs OnDeinitialize when the scene was initialised.
    void Deinitialize();

    virtual void OnEnter() {}
    virtual void Update(float /*dt*/) {}
    virtual void Draw() {}
    virtual void Resize(int /*width*/, int /*height*/) {}
    virtual void OnMouseEvent(ZMouseEvent* /*event*/) {}
    virtual void OnKeyboardEvent(ZKeyboardEvent* /*event*/) {}

    // Told about every node that enters (parents first) or leaves (children first) the scene's tree.
    virtual void OnNodeAdded(ZNode2D* /*node*/) {}
    virtual void OnNodeRemoved(ZNode2D* /*node*/) {}

protected:
    virtual bool OnInitialize() { return true; }
    virtual void OnDeinitialize() {}

private:
    std::string mName;
    bool mInitialized = false;
};
