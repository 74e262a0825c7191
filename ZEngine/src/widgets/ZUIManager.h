// ZUIManager: the single owner of the top-level widgets. The application updates it, draws it over the
// scene and routes mouse, keyboard and file-drop events through it before the scene sees them. It
// tracks the hovered widget, the widget that captured the press and the one with keyboard focus, runs
// the single drag, opens context menus on a right release, keeps popups on screen and closes them on a
// press elsewhere, and gives all input to a modal widget while one is shown. Main thread only.
#pragma once

#include "core/ptr.h"
#include "math/vec2.h"

#include <memory>
#include <vector>

class ZMouseEvent;
class ZKeyboardEvent;
class ZFileDropEvent;
class ZWidget;
class ZDragHandler;

class ZUIManager
{
public:
    // Key code held to outline the hovered widget in red.
    static constexpr int kOutlineKey = 84;

    static ZUIManager* Instance();
    // The manager, or null once static destruction has taken it (widgets dying later ask this).
    static ZUIManager* InstanceIfAlive();

    void Update();
    // The modal widgets alone: everything under them waits, like the level under a dialog.
    void UpdateModal();
    void Draw();
    // Releases every widget it holds (the current list, the saved lists, the pending releases) and
    // forgets focus, hover, press and the running drag.
    void Clear();
    // The outcome is the event's handled flag.
    void OnMouseEvent(ZMouseEvent* event);
    void OnKeyEvent(ZKeyboardEvent* event);
    void OnFilesDropped(ZFileDropEvent* event);

    // Top-level widgets: index 0 is drawn first, the last is on top and hit first. Each entry holds one
    // reference. A context view is moved to stay inside the window.
    void AddWidget(ZWidget* widget);
    // Removes the first occurrence and releases it at once.
    void RemoveWidget(ZWidget* widget);
    // Removes the first occurrence; without releaseNow the widget lives until the next mouse event
    // handled outside a drag, so that a widget may close itself from its own handler.
    void CloseWidget(ZWidget* widget, bool releaseNow);
    bool HasWidget(const ZWidget* widget) const;
    const std::vector<ptr<ZWidget>>& GetWidgets() const { return mWidgets; }

    void SetFocus(ZWidget* widget);
    ZWidget* GetFocus() const { return mFocused; }
    ZWidget* GetHoveredWidget() const { return mHoveredWidget; }
    ZWidget* GetPressedWidget() const { return mPressedWidget; }
    bool IsPressing() const { return mPressing; }
    vec2 GetPressPosition() const { return mPressPosition; }

    // Hides the current widgets until the matching PopWidgets, which releases what was added since.
    void PushWidgets();
    void PopWidgets();
    size_t GetSavedListCount() const { return mSavedLists.size(); }

    // A modal widget goes on top and takes every mouse, key and file-drop event while it is shown:
    // the widgets below go on drawing and updating but get no input, and widgets closed before it
    // opened are released only once it has ended. Modal widgets stack; the last one begun has the input.
    void BeginModal(ZWidget* widget);
    // Takes the widget off the screen and gives the input back to the one below.
    void EndModal(ZWidget* widget);
    ZWidget* GetModalWidget() const { return mModal.empty() ? nullptr : mModal.back().get(); }

    // Takes ownership of the handler in every case; false while another drag runs or when refused.
    bool BeginDrag(ZDragHandler* handler);
    void FinishDrag();
    ZDragHandler* GetDragHandler() const { return mDragHandler.get(); }

    void OnWidgetDestroyed(ZWidget* widget);

private:
    ZUIManager() = default;
    ~ZUIManager();

    void RouteDrag(ZMouseEvent* event);
    void CloseContextViews();
    void KeepOnScreen(ZWidget* widget);

    std::unique_ptr<ZDragHandler> mDragHandler;
    ZWidget* mFocused = nullptr;
    // Under the pointer; during a drag, the current drop target.
    ZWidget* mHoveredWidget = nullptr;
    ZWidget* mPressedWidget = nullptr;
    bool mPressing = false;
    bool mDragAccepted = false;
    vec2 mPressPosition{ 0.0f, 0.0f };
    std::vector<ptr<ZWidget>> mWidgets;
    std::vector<ptr<ZWidget>> mPendingRelease;
    std::vector<std::vector<ptr<ZWidget>>> mSavedLists;
    std::vector<ptr<ZWidget>> mModal;
};
