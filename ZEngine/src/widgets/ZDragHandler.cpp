/*
 * The base drag counts as over at the first release or loss, and its destructor lets go of the
 * visual and payload.
 */
#include "widgets/ZDragHandler.h"

#include "platform/ZMouseEvent.h"
#include "widgets/ZWidget.h"

ZDragHandler::~ZDragHandler()
{
    mDragVisual.reset();
    mPayload = Any();
}

void ZDragHandler::SetDragVisual(ZWidget* visual)
{
    mDragVisual = visual;
}

void ZDragHandler::OnMouseEvent(ZMouseEvent* event)
{
    if (event->mType == ZMouseEventType::MouseUp || event->mType == ZMouseEventType::MouseLost)
        mFinished = true;
}
