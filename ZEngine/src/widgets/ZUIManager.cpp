// ZUIManager: drawing of the top-level widgets in window pixels, and the routing of mouse events
// (hover, press capture, drag start, context menus, deferred release), keys (focus) and drags.
#include "widgets/ZUIManager.h"

#include "core/ZFrameClock.h"
#include "platform/ZFileDropEvent.h"
#include "platform/ZKeyboard.h"
#include "platform/ZKeyboardEvent.h"
#include "platform/ZMouse.h"
#include "platform/ZMouseEvent.h"
#include "platform/ZPlatform.h"
#include "render/ZRender.h"
#include "widgets/ZContextMenu.h"
#include "widgets/ZContextView.h"
#include "widgets/ZDragHandler.h"
#include "widgets/ZWidget.h"

#include <algorithm>

namespace
{
// A plain bool has no destructor, so it can still be read at program exit after the manager is
// gone.
bool sAlive = false;

ZWidget* PickWidget(ZWidget* top, const vec2& point)
{
    return dynamic_cast<ZWidget*>(top->PickNode(point, true));
}

// A node counts as within itself, and a null node is within nothing.
bool IsWithin(const ZNode2D* node, const ZNode2D* top)
{
    for (; node; node = node->GetParent())
    {
        if (node == top)
            return true;
    }
    return false;
}
} // namespace

ZUIManager* ZUIManager::Instance()
{
    static ZUIManager sInstance;
    sAlive = true;
    return &sInstance;
}

ZUIManager* ZUIManager::InstanceIfAlive()
{
    // Also null before the first call of Instance, so asking does not create the manager.
    return sAlive ? Instance() : nullptr;
}

ZUIManager::~ZUIManager()
{
    sAlive = false;
}

// ---------------------------------------------------------------- top-level list

void ZUIManager::AddWidget(ZWidget* widget)
{
    if (!widget)
        return;
    // The list order is the stacking order: later widgets are drawn over earlier ones and are
    // searched first for the pointer.
    mWidgets.emplace_back(widget);
    if (dynamic_cast<ZContextView*>(widget))
        KeepOnScreen(widget);
}

void ZUIManager::KeepOnScreen(ZWidget* widget)
{
    float windowW = static_cast<float>(gRender.GetViewportWidth());
    float windowH = static_cast<float>(gRender.GetViewportHeight());
    // The window's size is preferred; the viewport stands in without a platform or while the
    // window reports no size.
    if (gPlatform && gPlatform->GetWindowWidth() > 0 && gPlatform->GetWindowHeight() > 0)
    {
        windowW = static_cast<float>(gPlatform->GetWindowWidth());
        windowH = static_cast<float>(gPlatform->GetWindowHeight());
    }
    vec3 position = widget->GetPosition();
    const vec2 size = widget->GetSize();
    // A popup at y 580 with height 60 in a window 600 high sticks out by 40 and moves up to 540.
    if (position.y + size.y - windowH > 0.0f)
        position.y -= position.y + size.y - windowH;
    if (position.x + size.x - windowW > 0.0f)
        position.x -= position.x + size.x - windowW;
    // A popup taller or wider than the window keeps its top-left corner reachable.
    position.x = std::max(position.x, 0.0f);
    position.y = std::max(position.y, 0.0f);
    widget->SetPosition(position);
}

void ZUIManager::RemoveWidget(ZWidget* widget)
{
    auto it = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (it == mWidgets.end())
        return;
    // Holds the widget until the function returns, so a destructor that calls back finds the list
    // already without it.
    ptr<ZWidget> released = *it;
    mWidgets.erase(it);
}

void ZUIManager::CloseWidget(ZWidget* widget, bool releaseNow)
{
    auto it = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (it == mWidgets.end())
        return;
    ptr<ZWidget> closed = *it;
    mWidgets.erase(it);
    // A deferred widget lives on until a mouse event arrives outside a drag and with no modal
    // dialog open, so a handler can close the widget it is running in.
    if (!releaseNow)
        mPendingRelease.push_back(closed);
}

bool ZUIManager::HasWidget(const ZWidget* widget) const
{
    return std::find(mWidgets.begin(), mWidgets.end(), widget) != mWidgets.end();
}

void ZUIManager::Clear()
{
    // Moved out first: the widgets' destructors call back into the manager.
    std::vector<ptr<ZWidget>> widgets = std::move(mWidgets);
    std::vector<ptr<ZWidget>> pending = std::move(mPendingRelease);
    std::vector<std::vector<ptr<ZWidget>>> saved = std::move(mSavedLists);
    std::vector<ptr<ZWidget>> modal = std::move(mModal);
    std::unique_ptr<ZDragHandler> drag = std::move(mDragHandler);
    mModal.clear();
    mWidgets.clear();
    mPendingRelease.clear();
    mSavedLists.clear();
    // These plain pointers are reset before the references below are dropped, so nothing points at
    // a widget while it is being destroyed.
    mFocused = nullptr;
    mHoveredWidget = nullptr;
    mPressedWidget = nullptr;
    mPressing = false;
    mDragAccepted = false;
    mPressPosition = vec2(0.0f, 0.0f);
    drag.reset();
    widgets.clear();
    pending.clear();
    saved.clear();
    modal.clear();
}

void ZUIManager::BeginModal(ZWidget* widget)
{
    if (!widget)
        return;
    // Keeps the dialog alive while the key releases below run.
    ptr<ZWidget> held(widget);
    // Keys held now would never be seen going up by the game and the widgets below: they go up here.
    gKeyboard.ReleaseHeldKeys();
    if (!HasWidget(widget))
        AddWidget(widget);
    mModal.push_back(held);
    // A press that opened the dialog (a button's click, a menu entry) ends here: what follows is the
    // dialog's.
    mPressing = false;
    mPressedWidget = nullptr;
    if (ZWidget* hovered = mHoveredWidget)
    {
        mHoveredWidget = nullptr;
        // The cast picks the overload that takes the widget gaining the hover, here none, rather
        // than the one that takes a position.
        hovered->SetHovered(static_cast<ZWidget*>(nullptr));
    }
    SetFocus(nullptr);
}

void ZUIManager::EndModal(ZWidget* widget)
{
    auto it = std::find(mModal.begin(), mModal.end(), widget);
    if (it == mModal.end())
        return;
    // Keeps the widget alive for the checks and the removal below, whatever the focus callback
    // lets go of.
    ptr<ZWidget> ended = *it;
    mModal.erase(it);
    // Focus, hover and press may sit on a part deep inside the dialog, so the test goes up the
    // parents instead of comparing with the dialog itself.
    if (IsWithin(mFocused, widget))
        SetFocus(nullptr);
    if (IsWithin(mHoveredWidget, widget))
        mHoveredWidget = nullptr;
    if (IsWithin(mPressedWidget, widget))
    {
        mPressedWidget = nullptr;
        mPressing = false;
    }
    RemoveWidget(widget);
}

void ZUIManager::PushWidgets()
{
    mSavedLists.push_back(std::move(mWidgets));
    mWidgets.clear();
}

void ZUIManager::PopWidgets()
{
    if (mSavedLists.empty())
        return;
    // The current widgets are let go when the function returns, by which time the saved list is
    // back in place.
    std::vector<ptr<ZWidget>> released = std::move(mWidgets);
    mWidgets = std::move(mSavedLists.back());
    mSavedLists.pop_back();
}

void ZUIManager::SetFocus(ZWidget* widget)
{
    if (widget == mFocused)
        return;
    // The old widget hears of the loss while mFocused still names it, and the new one hears of the
    // gain once mFocused names it. Setting the same widget again calls neither.
    if (mFocused)
        mFocused->OnFocusLost();
    mFocused = widget;
    if (widget)
        widget->OnFocus();
}

// Clears the plain pointers to a dying widget without calling it, since focus, hover and press
// hold no references.
void ZUIManager::OnWidgetDestroyed(ZWidget* widget)
{
    if (mFocused == widget)
        mFocused = nullptr;
    if (mHoveredWidget == widget)
        mHoveredWidget = nullptr;
    if (mPressedWidget == widget)
        mPressedWidget = nullptr;
}

// ---------------------------------------------------------------- frame

void ZUIManager::Update()
{
    const float dt = ZFrameClock::Get().GetDelta();
    // Widgets appended during the pass are updated in the same pass.
    for (size_t i = 0; i < mWidgets.size(); ++i)
    {
        // The reference keeps a widget alive that removes itself during its own update, and the
        // index stays usable when the list reallocates.
        ptr<ZWidget> widget = mWidgets[i];
        widget->Update(dt);
    }
}

void ZUIManager::UpdateModal()
{
    const float dt = ZFrameClock::Get().GetDelta();
    // A copy, so dialogs opened or ended by an update do not disturb the loop.
    const std::vector<ptr<ZWidget>> modal = mModal;
    for (const ptr<ZWidget>& widget : modal)
        widget->Update(dt);
}

void ZUIManager::Draw()
{
    if (mWidgets.empty() && !mDragHandler)
        return;
    const float width = static_cast<float>(gRender.GetViewportWidth());
    const float height = static_cast<float>(gRender.GetViewportHeight());
    gRender.PushState(ZRenderState::Model);
    gRender.PushState(ZRenderState::View);
    gRender.PushState(ZRenderState::Projection);
    gRender.PushState(ZRenderState::Scissor);
    gRender.ResetMatrix(ZMatrixType::Model);
    gRender.ResetMatrix(ZMatrixType::View);
    // Zero is at the top and y grows downward, so one unit is one pixel from the top-left corner.
    gRender.SetMatrix(ZMatrixType::Projection, mat4x4::MakeOrtho(0.0f, width, height, 0.0f, -1.0f, 1.0f));
    // The clip of the outermost widgets is the whole viewport.
    gRender.SetScissor(0, 0, static_cast<int>(width), static_cast<int>(height));
    gRender.SetScissorTest(true);

    const std::vector<ptr<ZWidget>> widgets = mWidgets;
    for (const ptr<ZWidget>& widget : widgets)
        widget->Visit();
    if (mDragHandler)
    {
        if (ZWidget* visual = mDragHandler->GetDragVisual())
        {
            const vec2 pointer = gMouse.GetMousePosition();
            // Drawn after the widgets, so it lies over them, slightly right of and above the
            // pointer.
            visual->SetPosition(vec3(pointer.x + 5.0f, pointer.y - 5.0f, 0.0f));
            visual->Visit();
        }
    }
    // Off before the outline, so the border of a partly clipped widget is shown whole.
    gRender.SetScissorTest(false);

    if (gKeyboard.IsKeyDown(kOutlineKey) && mHoveredWidget)
    {
        gRender.PushState(ZRenderState::Model);
        gRender.SetMatrix(ZMatrixType::Model, mHoveredWidget->GetWorldMatrix());
        // The widget's own border drawing is borrowed with a red colour, and the real colour is
        // put back at once.
        const ZColor border = mHoveredWidget->mBorderColor;
        mHoveredWidget->mBorderColor = ZColor(1.0f, 0.0f, 0.0f, 1.0f);
        mHoveredWidget->DrawBorder();
        mHoveredWidget->mBorderColor = border;
        gRender.PopState(ZRenderState::Model);
    }
    // Flushed while this pass's matrices are still set; the pops then run in the reverse order of
    // the pushes.
    gRender.Flush();
    gRender.PopState(ZRenderState::Scissor);
    gRender.PopState(ZRenderState::Projection);
    gRender.PopState(ZRenderState::View);
    gRender.PopState(ZRenderState::Model);
}

// ---------------------------------------------------------------- input

void ZUIManager::CloseContextViews()
{
    // Collects the references so that destructors, which may call back into the manager, run after
    // the loop has finished with the list.
    std::vector<ptr<ZWidget>> closed;
    for (auto it = mWidgets.begin(); it != mWidgets.end();)
    {
        if (dynamic_cast<ZContextView*>(it->get()))
        {
            closed.push_back(*it);
            it = mWidgets.erase(it);
        }
        else
            ++it;
    }
}

// The order matters: a press is captured, the hover is brought up to date, the event is delivered,
// then a drag or context menu may start from the result, and a release ends the capture last.
// Handlers can destroy widgets at each step, hence the local references around the calls.
void ZUIManager::OnMouseEvent(ZMouseEvent* event)
{
    if (!event)
        return;
    if (mDragHandler)
    {
        RouteDrag(event);
        return;
    }
    const vec2 p = event->mPosition;
    ZWidget* modal = GetModalWidget();
    // A widget closed from a handler that opened a modal dialog may still be on the stack below it.
    if (mModal.empty())
    {
        std::vector<ptr<ZWidget>> released = std::move(mPendingRelease);
        mPendingRelease.clear();
    }

    // A second button pressed during a press does not move the capture.
    if (event->mType == ZMouseEventType::MouseDown && !mPressing)
    {
        mPressing = true;
        mPressedWidget = mHoveredWidget;
        mPressPosition = gMouse.GetMousePosition();
        // A press inside a context view leaves it open so that its entries can react; a press
        // elsewhere closes them all.
        if (!mPressedWidget || !dynamic_cast<ZContextView*>(mPressedWidget->GetTopWidget()))
            CloseContextViews();
    }

    ZWidget* candidate = nullptr;
    if (modal)
    {
        // With a dialog open no other widget is searched, so those below it get no hover.
        candidate = PickWidget(modal, p);
    }
    else
    {
        const std::vector<ptr<ZWidget>> widgets = mWidgets;
        for (auto it = widgets.rbegin(); it != widgets.rend() && !candidate; ++it)
            candidate = PickWidget(it->get(), p);
    }
    if (candidate != mHoveredWidget)
    {
        if (ptr<ZWidget> old = mHoveredWidget)
            old->SetHovered(candidate);
        // Changed between the two calls: the old widget is told which one takes over, and the new
        // one gets the pointer position.
        mHoveredWidget = candidate;
        if (ptr<ZWidget> hovered = candidate)
            hovered->SetHovered(p);
    }

    // During a press the captured widget gets the events even when the pointer has left it. If it
    // was destroyed meanwhile, the hovered widget gets them.
    if (ptr<ZWidget> target = (mPressing && mPressedWidget) ? mPressedWidget : mHoveredWidget)
        target->BubbleMouseEvent(event);

    // A drag starts from the widget that was pressed, once the mouse has moved by at least 1 and
    // if no handler has used the event.
    if (mPressing && mHoveredWidget && mHoveredWidget == mPressedWidget && gMouse.GetMoveOffset(0) >= 1.0f &&
        !event->IsHandled())
    {
        ptr<ZWidget> hovered = mHoveredWidget;
        event->SetHandled(hovered->OnDragStart(p));
        if (event->IsHandled())
            return;
    }

    if (event->mType == ZMouseEventType::MouseUp && event->mButton == ZMouseButton::Right && !event->IsHandled() &&
        mHoveredWidget && mHoveredWidget == mPressedWidget)
    {
        // Held locally, so a menu the widget left empty is freed at the end of this block. Press
        // and release must both have been on this widget.
        ptr<ZContextMenu> menu(new ZContextMenu());
        menu->SetSize(vec2(150.0f, 0.0f));
        menu->SetPosition(vec3(p.x, p.y, 0.0f));
        ptr<ZWidget> hovered = mHoveredWidget;
        hovered->OnContextMenu(menu.get());
        if (!menu->IsEmpty())
            AddWidget(menu.get());
    }

    if ((event->mType == ZMouseEventType::MouseUp || event->mType == ZMouseEventType::MouseLost) && mPressing)
    {
        mPressing = false;
        mPressedWidget = nullptr;
        mPressPosition = vec2(0.0f, 0.0f);
        // A release over a part of the focused widget (a child laid over it) is still a release over it.
        if (mFocused && !IsWithin(mHoveredWidget, mFocused))
        {
            // Cleared before the call, so the widget already finds itself without focus. This is
            // how a click outside the focused widget takes the focus away.
            ZWidget* focused = mFocused;
            mFocused = nullptr;
            focused->OnFocusLost();
        }
    }

    // Over a widget or under a dialog the event counts as used, even if no handler wanted it.
    if (mHoveredWidget || mPressedWidget || modal)
        event->SetHandled(true);
}

void ZUIManager::RouteDrag(ZMouseEvent* event)
{
    ZDragHandler* handler = mDragHandler.get();
    // The handler sees the event before the widgets do and may end the drag with it, in which case
    // no enter or over call follows.
    handler->OnMouseEvent(event);
    if (handler->IsFinished())
    {
        FinishDrag();
    }
    else
    {
        const vec2 p = event->mPosition;
        const std::vector<ptr<ZWidget>> widgets = mWidgets;
        for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        {
            ZWidget* hit = PickWidget(it->get(), p);
            if (!hit)
            {
                if (mHoveredWidget)
                {
                    mHoveredWidget->OnDragLeave(handler);
                    mHoveredWidget = nullptr;
                }
                continue;
            }
            // Still over the same widget, so it is not entered a second time.
            if (hit == mHoveredWidget)
                break;
            if (mHoveredWidget)
                mHoveredWidget->OnDragLeave(handler);
            mHoveredWidget = hit;
            // The answer is kept: it decides whether this widget gets the over calls and, at the
            // end, the drop.
            mDragAccepted = hit->OnDragEnter(handler);
            break;
        }
        if (mHoveredWidget && mDragAccepted)
            mHoveredWidget->OnDragOver(handler);
    }
    event->SetHandled(true);
}

bool ZUIManager::BeginDrag(ZDragHandler* offered)
{
    // Ownership is taken at once, so a handler that is refused is deleted here and the caller must
    // not use it after a false result.
    std::unique_ptr<ZDragHandler> handler(offered);
    if (mDragHandler || !handler)
        return false;
    mDragHandler = std::move(handler);
    // The handler is already installed while it begins, so a nested BeginDrag is refused.
    if (!mDragHandler->Begin())
    {
        mDragHandler.reset();
        return false;
    }
    // The drag takes over the press. Its release goes to RouteDrag, so the ordinary end of a press
    // would not clear these.
    mPressing = false;
    mPressedWidget = nullptr;
    if (ZWidget* hovered = mHoveredWidget)
    {
        mHoveredWidget = nullptr;
        hovered->SetHovered(static_cast<ZWidget*>(nullptr));
    }
    mDragAccepted = false;
    return true;
}

void ZUIManager::FinishDrag()
{
    if (!mDragHandler)
        return;
    ZDragHandler* handler = mDragHandler.get();
    if (ptr<ZWidget> target = mHoveredWidget)
    {
        // The target gets the leave call even when a drop follows, so it can undo its drag display
        // first.
        target->OnDragLeave(handler);
        if (mDragAccepted)
            target->OnDrop(handler);
    }
    handler->End();
    // Destroyed last, because the target and End still use it through the plain pointer.
    mDragHandler.reset();
}

void ZUIManager::OnKeyEvent(ZKeyboardEvent* event)
{
    if (!event)
        return;
    if (ptr<ZWidget> modal = GetModalWidget())
    {
        // The dialog sees the key first (Return, Escape, the arrows), then its focused widget.
        modal->OnKeyEvent(event);
        // The focused widget gets the key if it lies inside the dialog and the dialog left the key
        // unhandled. The dialog itself is excluded, or it would see the key twice.
        if (ptr<ZWidget> focused = mFocused; focused && focused != modal && !event->IsHandled() &&
                                             IsWithin(focused.get(), modal.get()))
            focused->OnKeyEvent(event);
        // No key gets past an open dialog, used or not.
        event->SetHandled(true);
        return;
    }
    if (ptr<ZWidget> focused = mFocused)
        focused->OnKeyEvent(event);
}

void ZUIManager::OnFilesDropped(ZFileDropEvent* event)
{
    // Dropped files are ignored during a drag or while a dialog is open.
    if (!event || mDragHandler || !mHoveredWidget || !mModal.empty())
        return;
    ptr<ZWidget> hovered = mHoveredWidget;
    // The hover dates from an earlier event, so the drop position is checked against the widget
    // before the files are passed on.
    if (hovered->PickNode(event->mPosition, true))
        hovered->BubbleFilesDropped(event);
}
