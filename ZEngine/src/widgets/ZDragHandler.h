// ZDragHandler: one running drag, owned by the UI manager from BeginDrag to FinishDrag. It sees every
// mouse event of the drag, says when the drag is over, and carries a payload with its type string
// for drop targets and an optional drag visual that the UI manager draws next to the pointer.
#pragma once

#include "core/Any.h"
#include "core/ptr.h"

#include <string>

class ZMouseEvent;
class ZWidget;

class ZDragHandler
{
public:
    ZDragHandler() = default;
    ZDragHandler(const ZDragHandler&) = delete;
    ZDragHandler& operator=(const ZDragHandler&) = delete;
    virtual ~ZDragHandler();

    // Called once by ZUIManager::BeginDrag; false refuses the drag.
    virtual bool Begin() { return true; }
    // Called by ZUIManager::FinishDrag after the drop target has been told.
    virtual void End() {}
    // Every mouse event while the drag runs; a release or loss of any button ends it.
    virtual void OnMouseEvent(ZMouseEvent* event);

    bool IsFinished() const { return mFinished; }
    ZWidget* GetDragVisual() const { return mDragVisual.get(); }
    void SetDragVisual(ZWidget* visual);

    bool mFinished = false;
    Any mPayload;
    std::string mPayloadType;

protected:
    ptr<ZWidget> mDragVisual;
};
