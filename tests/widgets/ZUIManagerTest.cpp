/*
 * These tests run the UI manager with small recording widgets and check who receives each event
 * and what the manager reports back. A pointer event goes to the topmost widget under it and
 * climbs to its parents until one handles it; a press captures the pointer, and a running drag
 * takes the events away from all widgets. Other tests cover focus, popups, context menus, dropped
 * files and saved widget lists. Many hinge on lifetime: the manager holds references to its
 * widgets and owns drag handlers, so destruction flags and reference counts are checked along with
 * behaviour.
 */
#include "platform/ZFileDropEvent.h"
#include "platform/ZKeyboard.h"
#include "platform/ZKeyboardEvent.h"
#include "platform/ZMouse.h"
#include "support/UITest.h"
#include "widgets/ZButton.h"
#include "widgets/ZContextMenu.h"
#include "widgets/ZContextView.h"
#include "widgets/ZDragHandler.h"
#include "widgets/ZUIManager.h"
#include "widgets/ZWidget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A widget that records what the UI manager tells it.
struct Probe : ZWidget
{
    Probe(float x, float y, float w, float h)
    {
        SetPosition(vec3(x, y, 0));
        SetSize(vec2(w, h));
    }
    void OnMouseEvent(ZMouseEvent* event) override
    {
        mEvents.push_back(event->mType);
        // Left false, the event stays unhandled and climbs on to the parent, which is how the
        // bubbling tests tell the two cases apart.
        if (mHandles)
            event->SetHandled(true);
        // The hook runs last, after the event is recorded and marked. It may close this very
        // widget, so nothing of the widget is touched after it.
        if (mOnEvent)
            mOnEvent(event);
    }
    void OnMouseEnter(const vec2&) override { mLog += "enter;"; }
    void OnMouseLeave(ZWidget*) override { mLog += "leave;"; }
    void OnFocus() override { mLog += "focus;"; }
    void OnFocusLost() override { mLog += "blur;"; }
    void OnKeyEvent(ZKeyboardEvent* event) override { mKeys.push_back(event->mKey); }
    void OnFilesDropped(ZFileDropEvent* event) override
    {
        mLog += "drop " + std::to_string(event->mPaths.size()) + ";";
        // This writes the flag in both cases, so a probe that does not handle drops explicitly
        // leaves the event open for its parent.
        event->SetHandled(mHandles);
    }
    void OnContextMenu(ZContextMenu* menu) override
    {
        // With the default of zero the menu stays empty, and the manager then shows none.
        for (int i = 0; i < mMenuItems; ++i)
            menu->AddItem(L"item", nullptr);
    }
    bool OnDragEnter(ZDragHandler*) override
    {
        mLog += "dragenter;";
        // The answer decides whether this widget becomes the drop target for the drag.
        return mAccepts;
    }
    void OnDragOver(ZDragHandler*) override { ++mDragOvers; }
    void OnDragLeave(ZDragHandler*) override { mLog += "dragleave;"; }
    void OnDrop(ZDragHandler* handler) override { mLog += "drop:" + handler->mPayloadType + ";"; }

    std::vector<ZMouseEventType> mEvents;
    std::string mLog;
    std::vector<int> mKeys;
    std::function<void(ZMouseEvent*)> mOnEvent;
    bool mHandles = false;
    bool mAccepts = false;
    int mMenuItems = 0;
    int mDragOvers = 0;
};

// A drag handler that counts its own destruction. The tests create handlers with new and never
// delete them, so the counter shows when the manager frees one, whether the drag was refused or
// finished. The counter must outlive the handler.
struct CountedHandler : ZDragHandler
{
    explicit CountedHandler(int* destroyed, bool accept = true) : mDestroyed(destroyed), mAccept(accept) {}
    ~CountedHandler() override { ++*mDestroyed; }
    // False makes the manager refuse the drag before it starts.
    bool Begin() override { return mAccept; }
    void End() override { mEnded = true; }
    int* mDestroyed;
    bool mAccept;
    bool mEnded = false;
};

struct Popup : ZContextView
{
    Popup(float x, float y, float w, float h)
    {
        SetPosition(vec3(x, y, 0));
        SetSize(vec2(w, h));
    }
};

class UIManagerTest : public ztest::UITest
{
protected:
    ZUIManager& ui = *ZUIManager::Instance();
};
} // namespace

TEST_F(UIManagerTest, ConsumesEventsOverWidgetsOnly)
{
    ptr<Probe> probe(new Probe(10, 10, 50, 50));
    ui.AddWidget(probe.get());
    EXPECT_FALSE(Move(100, 100));
    // The result says that the event was consumed, which keeps it from the scene. It is true here
    // although the probe never marks the event as handled.
    EXPECT_TRUE(Move(20, 20)) << "a widget that does nothing with the event still takes it";
    EXPECT_EQ(ui.GetHoveredWidget(), probe.get());
    EXPECT_EQ(probe->mLog, "enter;");
    EXPECT_FALSE(Move(100, 100));
    EXPECT_EQ(probe->mLog, "enter;leave;");
    EXPECT_EQ(ui.GetHoveredWidget(), nullptr);
}

TEST_F(UIManagerTest, TopmostWidgetIsHitAndEventsBubbleToTheParents)
{
    ptr<Probe> below(new Probe(0, 0, 100, 100));
    ptr<Probe> above(new Probe(0, 0, 100, 100));
    ptr<Probe> child(new Probe(10, 10, 20, 20));
    above->AttachChild(child.get());
    ui.AddWidget(below.get());
    // The widget added last lies on top, so the one below gets nothing although both cover the
    // same area.
    ui.AddWidget(above.get());
    Move(15, 15);
    EXPECT_EQ(ui.GetHoveredWidget(), child.get());
    EXPECT_EQ(child->mEvents.size(), 1u);
    EXPECT_EQ(above->mEvents.size(), 1u) << "unhandled, the event goes up to the parent";
    EXPECT_TRUE(below->mEvents.empty());
    child->mHandles = true;
    // The child now handles the move, so the parent's count stays at the one event it got before.
    Move(16, 16);
    EXPECT_EQ(above->mEvents.size(), 1u);
}

TEST_F(UIManagerTest, PressIsCapturedAndReleaseOutsideReachesTheScene)
{
    ptr<Probe> probe(new Probe(10, 10, 50, 50));
    ui.AddWidget(probe.get());
    Move(20, 20);
    EXPECT_TRUE(Down(20, 20));
    EXPECT_EQ(ui.GetPressedWidget(), probe.get());
    // A second button during the press is ignored.
    Down(20, 20, ZMouseButton::Right);
    // The right button did not restart the press; the position is still that of the first button's
    // press.
    EXPECT_EQ(ui.GetPressPosition(), vec2(20, 20));
    // The point is outside the probe, but the captured move still goes to it and counts as
    // consumed.
    EXPECT_TRUE(Mouse(ZMouseEventType::MouseMove, ZMouseButton::None, 150, 150)) << "captured";
    EXPECT_EQ(probe->mEvents.back(), ZMouseEventType::MouseMove);
    // The release goes to the pressed widget and then, nothing being hovered, on to the scene.
    EXPECT_FALSE(Up(150, 150));
    EXPECT_EQ(probe->mEvents.back(), ZMouseEventType::MouseUp);
    EXPECT_FALSE(ui.IsPressing());
    // Ending the press also resets its position to zero.
    EXPECT_EQ(ui.GetPressPosition(), vec2(0, 0));
}

TEST_F(UIManagerTest, FocusMovesAndIsLostOnAReleaseElsewhere)
{
    ptr<Probe> a(new Probe(0, 0, 50, 50));
    ptr<Probe> b(new Probe(100, 0, 50, 50));
    ui.AddWidget(a.get());
    ui.AddWidget(b.get());
    ui.SetFocus(a.get());
    // Setting the same focus again must not notify the widget a second time, so the log holds a
    // single entry.
    ui.SetFocus(a.get());
    EXPECT_EQ(a->mLog, "focus;");
    ZKeyboardEvent key(ZKeyboardEventType::KeyDown, 65);
    ui.OnKeyEvent(&key);
    EXPECT_EQ(a->mKeys, std::vector<int>{ 65 });
    // The probe records the key without marking it, and the manager does not mark it on the
    // widget's behalf.
    EXPECT_FALSE(key.IsHandled()) << "only the focused widget marks keys";
    ui.SetFocus(b.get());
    EXPECT_EQ(a->mLog, "focus;blur;");
    // Neither probe takes the focus on a press. The release over a is enough to take it from b.
    Move(10, 10);
    Click(10, 10);
    EXPECT_EQ(ui.GetFocus(), nullptr) << "the release over another widget took the focus away";
    EXPECT_EQ(b->mLog, "focus;blur;");
}

TEST_F(UIManagerTest, FocusTakenOnAPressStaysWhileTheReleaseIsOverTheWidgetOrAPartOfIt)
{
    // A widget that takes the focus on its press, covered by a child of its own (as a view with its
    // overlay); a sibling beside it.
    ptr<Probe> view(new Probe(0, 0, 100, 100));
    ptr<Probe> cover(new Probe(0, 0, 100, 100));
    ptr<Probe> part(new Probe(10, 10, 20, 20));
    view->AttachChild(cover.get());
    cover->AttachChild(part.get());
    ptr<Probe> beside(new Probe(200, 0, 50, 50));
    ui.AddWidget(view.get());
    ui.AddWidget(beside.get());
    // The manager does not move the focus on a press by itself, so the hook takes it. The press
    // lands on the cover and climbs unhandled to the view, which is where this runs.
    view->mOnEvent = [this, &view](ZMouseEvent* event) {
        if (event->mType == ZMouseEventType::MouseDown)
            ui.SetFocus(view.get());
    };
    struct Case
    {
        vec2 release;
        bool kept;
    };
    // The releases fall on the cover, on the part nested two levels below the view, on the
    // sibling, and on empty space. Only the first two lie within the view, so only they keep the
    // focus.
    for (const Case& c : { Case{ { 50, 50 }, true }, Case{ { 15, 15 }, true }, Case{ { 210, 10 }, false },
                           Case{ { 150, 150 }, false } })
    {
        Move(50, 50);
        Down(50, 50);
        ASSERT_EQ(ui.GetFocus(), view.get());
        Move(c.release.x, c.release.y);
        Up(c.release.x, c.release.y);
        EXPECT_EQ(ui.GetFocus() == view.get(), c.kept) << c.release.x << "," << c.release.y;
        // Cleared so that the next round proves the press itself brought the focus back.
        ui.SetFocus(nullptr);
    }
}

TEST_F(UIManagerTest, ContextMenuOpensOnlyWithItemsAndStaysInsideTheWindow)
{
    ptr<Probe> empty(new Probe(0, 0, 100, 100));
    ptr<Probe> filler(new Probe(100, 100, 156, 156));
    filler->mMenuItems = 3;
    ui.AddWidget(empty.get());
    ui.AddWidget(filler.get());
    Move(50, 50);
    Click(50, 50, ZMouseButton::Right);
    EXPECT_EQ(ui.GetWidgets().size(), 2u) << "nobody added items: no menu";

    // The filler covers 100 to 256, so it is the one asked for items, and the point is close
    // enough to the corner for the menu not to fit.
    Move(240, 230);
    Click(240, 230, ZMouseButton::Right);
    ASSERT_EQ(ui.GetWidgets().size(), 3u);
    // A new menu is appended as a top-level widget, so it is the last in the list.
    ZContextMenu* menu = dynamic_cast<ZContextMenu*>(ui.GetWidgets().back().get());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetSize(), vec2(150, 72));
    // 240 + 150 > 256 and 230 + 72 > 256: moved left and up to the window's edges.
    EXPECT_EQ(menu->GetPosition(), vec3(106, 184, 0));
}

TEST_F(UIManagerTest, PopupsCloseOnAPressOutsideAndStayOnAPressInside)
{
    ptr<Probe> base(new Probe(0, 0, 256, 256));
    ui.AddWidget(base.get());
    ptr<Popup> first(new Popup(10, 10, 40, 40));
    ptr<Popup> second(new Popup(100, 10, 40, 40));
    ptr<ZWidget> inner(new ZWidget());
    inner->SetSize(vec2(10, 10));
    second->AttachChild(inner.get());
    ui.AddWidget(first.get());
    ui.AddWidget(second.get());

    // The inner widget spans 100 to 110 and 10 to 20, so the press hits a child of the second
    // popup. That counts as inside, and the first popup stays as well.
    Move(105, 15);
    Click(105, 15);
    EXPECT_EQ(ui.GetWidgets().size(), 3u) << "a press inside a popup keeps them all";
    Move(200, 200);
    Down(200, 200);
    EXPECT_EQ(ui.GetWidgets().size(), 1u) << "a press outside closes every popup before delivery";
    // The press that closes the popups is not swallowed; the widget beneath still receives it.
    EXPECT_EQ(base->mEvents.back(), ZMouseEventType::MouseDown);
    Up(200, 200);
    // Taller than the window: the popup keeps its top-left corner on screen.
    ptr<Popup> tall(new Popup(10, 100, 40, 400));
    // Adding a popup also fits it to the window. Its bottom edge would ask for 256 - 400 = -144,
    // which is held at 0, so the lower part runs off the screen instead of the top.
    ui.AddWidget(tall.get());
    EXPECT_EQ(tall->GetPosition(), vec3(10, 0, 0));
}

TEST_F(UIManagerTest, WidgetClosingItselfStaysAliveUntilTheNextEvent)
{
    bool destroyed = false;
    struct Watched : Probe
    {
        Watched(bool* flag) : Probe(0, 0, 50, 50), mFlag(flag) {}
        // The flag is declared outside the widget, so it can be read after the widget is gone.
        ~Watched() override { *mFlag = true; }
        bool* mFlag;
    };
    // No reference is taken here, so the manager is the only owner and closing the widget releases
    // the last one.
    Watched* window = new Watched(&destroyed);
    window->mOnEvent = [&](ZMouseEvent* event) {
        if (event->mType != ZMouseEventType::MouseUp)
            return;
        // The widget closes itself from inside its own event. This hook and the probe's handler
        // are still running, so destroying it here would free the code's captures and the log
        // written two lines below.
        ZUIManager::Instance()->CloseWidget(window, false);
        EXPECT_FALSE(destroyed);
        window->mLog += "closed;";
    };
    ui.AddWidget(window);
    Move(10, 10);
    Click(10, 10);
    EXPECT_FALSE(destroyed);
    EXPECT_FALSE(ui.HasWidget(window));
    // The next event releases what was closed during the previous one, so destruction happens only
    // once no handler of that widget is on the stack.
    Move(10, 11);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(ui.GetHoveredWidget(), nullptr);
    // Closing or removing what is not there changes nothing.
    ptr<Probe> stranger(new Probe(0, 0, 1, 1));
    ui.CloseWidget(stranger.get(), true);
    ui.RemoveWidget(stranger.get());
    EXPECT_TRUE(ui.GetWidgets().empty());
}

TEST_F(UIManagerTest, PushAndPopHideAndRestoreTheTopLevelList)
{
    ptr<Probe> editor(new Probe(0, 0, 100, 100));
    ui.AddWidget(editor.get());
    ui.PopWidgets();
    EXPECT_EQ(ui.GetWidgets().size(), 1u) << "nothing saved: nothing changes";
    ui.PushWidgets();
    EXPECT_TRUE(ui.GetWidgets().empty());
    EXPECT_FALSE(Move(10, 10)) << "hidden widgets are not hit";
    ptr<Probe> view(new Probe(0, 0, 100, 100));
    ui.AddWidget(view.get());
    // There are two saved lists now and an empty current one. The first pop discards the empty
    // list and brings back the view; the second drops the view and restores the editor.
    ui.PushWidgets();
    ui.PopWidgets();
    EXPECT_EQ(ui.GetWidgets().size(), 1u);
    EXPECT_EQ(ui.GetWidgets()[0].get(), view.get());
    ui.PopWidgets();
    ASSERT_EQ(ui.GetWidgets().size(), 1u);
    EXPECT_EQ(ui.GetWidgets()[0].get(), editor.get());
    // Only the local pointer is left, so the discarded list has released its reference.
    EXPECT_EQ(view->GetReferencesCount(), 1);

    // Clear releases the saved lists too.
    ui.PushWidgets();
    // The editor is held by a saved list at this point, not the current one, and its count must
    // still fall to 1.
    ui.Clear();
    EXPECT_EQ(ui.GetSavedListCount(), 0u);
    EXPECT_EQ(editor->GetReferencesCount(), 1);
}

TEST_F(UIManagerTest, DragConsumesEveryEventAndTracksTheDropTarget)
{
    int destroyed = 0;
    ptr<Probe> source(new Probe(0, 0, 50, 50));
    ptr<Probe> target(new Probe(100, 0, 50, 50));
    target->mAccepts = true;
    ui.AddWidget(source.get());
    ui.AddWidget(target.get());
    CountedHandler* handler = new CountedHandler(&destroyed);
    handler->mPayloadType = "cppobj/Thing";
    // The source is hovered first, so that starting the drag has a hover to end, which shows as
    // the leave entry.
    Move(10, 10);
    ASSERT_TRUE(ui.BeginDrag(handler));
    EXPECT_EQ(ui.GetHoveredWidget(), nullptr);
    EXPECT_EQ(source->mLog, "enter;leave;");
    // Emptied so that the later check on events covers the drag alone.
    source->mEvents.clear();
    // The manager takes ownership even when it refuses, so the second handler is destroyed at once
    // and the first remains active.
    EXPECT_FALSE(ui.BeginDrag(new CountedHandler(&destroyed))) << "one drag at a time";
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(ui.GetDragHandler(), handler);

    EXPECT_TRUE(Move(200, 200)) << "even over nothing";
    // Entering the target asks it once and then also reports the first drag-over. The next move
    // inside it adds only another drag-over.
    EXPECT_TRUE(Move(120, 10));
    EXPECT_EQ(target->mLog, "dragenter;");
    EXPECT_EQ(target->mDragOvers, 1);
    Move(121, 10);
    EXPECT_EQ(target->mDragOvers, 2);
    EXPECT_TRUE(source->mEvents.empty() && target->mEvents.empty()) << "widgets see no events during a drag";
    // The left button is not required. The target is told of the leave before the drop, and the
    // handler is still alive then, since the drop reads its payload type.
    EXPECT_TRUE(Up(121, 10, ZMouseButton::Right)) << "any release ends the base handler's drag";
    EXPECT_EQ(target->mLog, "dragenter;dragleave;drop:cppobj/Thing;");
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(ui.GetDragHandler(), nullptr);
    // A null handler is refused without further effect. One whose own Begin says no is destroyed,
    // which brings the count to 3.
    EXPECT_FALSE(ui.BeginDrag(nullptr));
    EXPECT_FALSE(ui.BeginDrag(new CountedHandler(&destroyed, false))) << "refused by Begin";
    EXPECT_EQ(destroyed, 3);
}

TEST_F(UIManagerTest, DragVisualFollowsThePointerAndKey84OutlinesTheHoveredWidget)
{
    ptr<Probe> base(new Probe(100, 100, 100, 100));
    // Fill and border are fully transparent, so a red pixel on the edge can only come from the
    // outline.
    base->SetColor(ZColor(0, 0, 0, 0));
    base->SetBorderColor(ZColor(0, 0, 0, 0));
    ui.AddWidget(base.get());
    Move(150, 150);
    ZKeyboardEvent press(ZKeyboardEventType::KeyDown, ZUIManager::kOutlineKey);
    // The key state is set on the keyboard itself, since the outline is drawn only while the key
    // is down. It must be released after the draw, or the second draw would show the outline too.
    gKeyboard.OnKeyEvent(&press);
    DrawUI();
    ZKeyboardEvent release(ZKeyboardEventType::KeyUp, ZUIManager::kOutlineKey);
    gKeyboard.OnKeyEvent(&release);
    EXPECT_EQ(Pixel(150, 100), 0xFF0000FFu) << "the top edge in red";
    EXPECT_EQ(base->mBorderColor, ZColor(0, 0, 0, 0)) << "the border colour is put back";
    DrawUI();
    EXPECT_EQ(Pixel(150, 100), 0x000000FFu);

    int destroyed = 0;
    CountedHandler* handler = new CountedHandler(&destroyed);
    ZWidget* visual = new ZWidget();
    visual->SetSize(vec2(10, 10));
    visual->SetColor(ZColor(0, 1, 0, 1));
    handler->SetDragVisual(visual);
    ASSERT_TRUE(ui.BeginDrag(handler));
    Move(40, 60);
    DrawUI();
    // With the pointer at (40, 60) the 10 pixel visual starts at (45, 55). Pixel (46, 56) is just
    // inside its corner, x 44 is left of it and y 66 is below it.
    EXPECT_EQ(Pixel(46, 56), 0x00FF00FFu) << "5 right and 5 up of the pointer";
    EXPECT_EQ(Pixel(44, 56), 0x000000FFu);
    EXPECT_EQ(Pixel(46, 66), 0x000000FFu);
    // The drag can be ended without a release event, and the handler is freed all the same.
    ui.FinishDrag();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(UIManagerTest, DroppedFilesGoUpFromTheHoveredWidget)
{
    ptr<Probe> outer(new Probe(0, 0, 100, 100));
    ptr<Probe> inner(new Probe(10, 10, 20, 20));
    outer->AttachChild(inner.get());
    ui.AddWidget(outer.get());
    // The point lies over the inner probe, but drops go by the hover and not by the position
    // alone, so one that comes before any move is ignored.
    ZFileDropEvent nowhere(vec2(15, 15), { L"a.png" });
    ui.OnFilesDropped(&nowhere);
    EXPECT_EQ(inner->mLog, "") << "nothing hovered yet";
    Move(15, 15);
    // Only the inner log needs emptying: the enter notice went to the hovered widget and not to
    // its parent.
    inner->mLog.clear();
    ZFileDropEvent drop(vec2(15, 15), { L"a.png", L"b.zsc" });
    ui.OnFilesDropped(&drop);
    EXPECT_EQ(inner->mLog, "drop 2;");
    EXPECT_EQ(outer->mLog, "drop 2;") << "unhandled, it goes on to the parent";
    inner->mHandles = true;
    ZFileDropEvent taken(vec2(15, 15), { L"a.png" });
    ui.OnFilesDropped(&taken);
    EXPECT_TRUE(taken.IsHandled());
    // Once the inner probe handles the drop it goes no further, so the outer log is unchanged.
    EXPECT_EQ(outer->mLog, "drop 2;");
    // Dropped where the hovered widget is not (the pointer left the window): nothing.
    ZFileDropEvent away(vec2(200, 200), { L"a.png" });
    // The hover still names the inner probe, yet the drop point is outside it, so both conditions
    // have to hold for a delivery.
    ui.OnFilesDropped(&away);
    EXPECT_EQ(inner->mLog, "drop 2;drop 1;");
}

TEST_F(UIManagerTest, UpdateReachesWidgetsAddedDuringThePass)
{
    struct Spawner : Probe
    {
        Spawner() : Probe(0, 0, 10, 10) {}
        void Update(float dt) override
        {
            Probe::Update(dt);
            ++mUpdates;
            if (!mChild)
            {
                mChild = new Spawner();
                // Any non-null value stops the spawning. Without it every new widget would add
                // another, and since additions are updated in the same pass, that pass would not
                // end.
                mChild->mChild = this; // the spawned one spawns nothing
                ZUIManager::Instance()->AddWidget(mChild);
            }
        }
        Spawner* mChild = nullptr;
        int mUpdates = 0;
    };
    Spawner* first = new Spawner();
    ui.AddWidget(first);
    // The list grows while it is being walked, so the walk has to survive the addition and include
    // the new widget.
    ui.Update();
    ASSERT_EQ(ui.GetWidgets().size(), 2u);
    EXPECT_EQ(first->mUpdates, 1);
    EXPECT_EQ(first->mChild->mUpdates, 1) << "appended during the pass, updated in it";
}

TEST_F(UIManagerTest, DestroyedWidgetsAreForgottenAsFocusHoverAndPress)
{
    // The manager is the sole owner here, so the pointer is dead after RemoveWidget and only the
    // manager's own state is checked from there on.
    ZWidget* widget = new Probe(0, 0, 50, 50);
    ui.AddWidget(widget);
    Move(10, 10);
    // Hover, press and focus all refer to the widget by now. Each has to be cleared on
    // destruction, or the release below would be sent to freed memory.
    Down(10, 10);
    ui.SetFocus(widget);
    EXPECT_EQ(ui.GetPressedWidget(), widget);
    ui.RemoveWidget(widget);
    EXPECT_EQ(ui.GetFocus(), nullptr);
    EXPECT_EQ(ui.GetHoveredWidget(), nullptr);
    EXPECT_EQ(ui.GetPressedWidget(), nullptr);
    EXPECT_FALSE(Up(10, 10)) << "nothing left to take the release";
}
