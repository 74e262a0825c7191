// ZToolEx: the base of the editor's tools. A tool receives the editor view's input while it is the
// active tool of the tool manager, draws over the scene in world and screen space, and is told when
// the active camera or the selection changes. Every operation does nothing here; tools override what
// they need. ZToolMouseInput is the record in which the editor view hands a tool one mouse event.
#pragma once

#include "core/Any.h"
#include "core/ZObject.h"
#include "math/vec2.h"
#include "math/vec3.h"

#include <functional>
#include <string>

class ZMouseEvent;
class ZKeyboardEvent;
class ZToolManager;
class ZWidget;

struct ZToolMouseInput
{
    // During the call its position is the pointer's world point on the plane z = 0.
    ZMouseEvent* mEvent = nullptr;
    // The pointer unprojected through the active camera at depth 0 and 1.
    vec3 mRayNear{ 0.0f, 0.0f, 0.0f };
    vec3 mRayFar{ 0.0f, 0.0f, 0.0f };
    // Camera-viewport units, origin bottom-left, y up: the space of DrawOverlay.
    vec2 mScreenPoint{ 0.0f, 0.0f };
};

class ZToolEx : public ZObject
{
public:
    using PickCallback = std::function<void(Any tool, Any node)>;

    ZToolEx() = default;
    ZMetaData* GetMetaData() const override;

    virtual void OnToolRegistered() {}
    virtual void Update(float /*dt*/) {}
    // World pass, with the active camera's matrices, after the scene.
    virtual void Draw() {}
    // Screen pass, in view units with the origin at the bottom-left.
    virtual void DrawOverlay() {}
    virtual void OnMouseEvent(ZToolMouseInput* /*input*/) {}
    virtual void OnKeyboardEvent(ZKeyboardEvent* /*event*/) {}
    // The tool stops being the active one: drop drag state and options.
    virtual void Reset() {}
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    // Active: a selected camera leaves the selection, else the tool re-activates.
    virtual void OnCameraChanged(bool active);
    // Active: the tool re-activates, rebuilding what it derived from the selection.
    virtual void OnSelectionChanged(bool active);
    // A new widget with the tool's own options, or null.
    virtual ZWidget* GetGUI() { return nullptr; }

    ZToolManager* GetToolManager() const { return mToolManager; }
    const std::string& GetName() const { return mName; }
    void SetPickCallback(PickCallback callback) { mPickCallback = std::move(callback); }
    // Calls the callback once with (this tool, node) and forgets it.
    void InvokePickCallback(const Any& node);

    static void Reflect(ZMetaData& meta);

private:
    friend class ZToolManager;

    // Set when registered with a manager.
    ZToolManager* mToolManager = nullptr;
    std::string mName;
    PickCallback mPickCallback;
};
