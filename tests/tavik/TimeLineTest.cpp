// The animation time line: keys pressed, dragged as a group, duplicated, box-selected and deleted on
// its panel; the cursor and its label; the layer rows' menu; nodes added as layers; the curve editor
// of a key's interpolator; and "Create new" of the editor view's menu opening a time line.
#include "EditorSceneFixture.h"
#include "MenuLabels.h"

#include "animation/ZAnimation.h"
#include "core/StringConversions.h"
#include "core/ZFileSystem.h"
#include "animation/ZAnimationChannel.h"
#include "animation/ZAnimationDescriptor.h"
#include "animation/ZAnimationKeyInterface.h"
#include "animation/ZAnimationLayer.h"
#include "animation/ZComponentAnimator.h"
#include "animation/ZInterpolatorBezier.h"
#include "animation/ZInterpolatorLinear.h"
#include "core/NotificationManager.h"
#include "core/Value.h"
#include "core/ZWeak.h"
#include "editor/ZEditorView.h"
#include "editor/ZSelection.h"
#include "editor/panels/ZCurveEditor.h"
#include "editor/panels/ZPropertyGrid.h"
#include "editor/panels/ZTimeLine.h"
#include "platform/ZKeyboard.h"
#include "platform/ZKeyboardEvent.h"
#include "platform/ZMouseEvent.h"
#include "render/ZRender.h"
#include "support/HeadlessGL.h"
#include "widgets/ZButton.h"
#include "widgets/ZContextMenuItem.h"
#include "widgets/ZMenu.h"
#include "widgets/ZTable.h"
#include "widgets/ZTableCell.h"
#include "widgets/ZTextBox.h"
#include "widgets/ZTreeView.h"

#include <gtest/gtest.h>

using ztest::EditorSceneFixture;
using ztest::MenuLabels;

namespace
{
// Drives the animation time line through its own handlers: mouse events at points of its panel,
// key events, menu items clicked through their callbacks and notifications. The keys' times and
// values, the layers and the curve editor are then read back. The first fixture builds a small
// scene with one animated node and a time line laid out by hand; Key holds a modifier down in the
// global keyboard for the mouse events that follow, so it has to be released again. A separate
// test covers the curve editor alone, and the last fixture opens a demo level and reaches its time
// line through the menus.
void Key(ZKeyboardEventType type, int key)
{
    ZKeyboardEvent event(type, key);
    gKeyboard.OnKeyEvent(&event);
}

class TimeLine : public EditorSceneFixture
{
protected:
    void SetUp() override
    {
        EditorSceneFixture::SetUp();
        if (IsSkipped())
            return;
        Start();
        // root / child / node, the node animated along "Position" with keys at 0.5, 1 and 1.5 of 2 s.
        mRoot = mScene->GetRoot();
        mChild = Named(new ZNode2D(), "child", mRoot);
        mNode = Named(new ZNode2D(), "node", mChild);
        mDescriptor = new ZAnimationDescriptor();
        mDescriptor->SetDuration(2.0f);
        ZAnimationLayer* layer = new ZAnimationLayer();
        // The path starts below the root and leaves out the root's own name. It has to match the
        // names given above, or the layer would not find its node.
        layer->SetNodePath("/child/node");
        mChannel = new ZAnimationChannel<vec3>();
        mChannel->SetName("Position");
        // Each key's x value equals its time, so a key can still be recognised by its value after
        // it has been moved or copied.
        for (float t : { 0.5f, 1.0f, 1.5f })
            mChannel->SetKeyValue(mChannel->CreateKey(t), Any(vec3(t, 0.0f, 0.0f)));
        layer->AddChannel(mChannel);
        mDescriptor->AddLayer(layer);
        // The animation needs the finished tree and descriptor, because the time line builds its
        // rows from them.
        mAnimation = new ZAnimation(mRoot, mDescriptor);
        mTimeLine = new ZTimeLine(mAnimation.get(), "anims/walk.zan");
        // Laid out as the animation page lays it out; the tests place the pointer by the panel's width.
        mTimeLine->SetSize(vec2(702.0f, 300.0f));
        auto* table = dynamic_cast<ZTable*>(mTimeLine->GetChilds()[0]);
        ASSERT_NE(table, nullptr);
        // The width is read only after this layout pass. Every pointer position in the tests is a
        // fraction of it, so a wrong width would shift them all.
        table->UpdateLayout();
        mW = float(mTimeLine->GetPanelWidth());
        ASSERT_GT(mW, 100.0f);
        mRow = mTimeLine->GetTreeNodeByChannel(mChannel);
        ASSERT_NE(mRow, nullptr);
        // The span is measured within the panel. Its middle is the height at which the tests press
        // the channel's keys.
        const auto [top, height] = mTimeLine->GetRowSpan(mRow);
        ASSERT_GT(height, 0.0f);
        mRowY = top + height / 2.0f;
    }
    void TearDown() override
    {
        // The modifiers are released even when a failed assertion ended the test early. The
        // keyboard is global, so a key still held would turn the next test's drag into a copy or a
        // box selection.
        for (int key : { ZTimeLine::kKeyDuplicate, ZTimeLine::kKeyBoxSelect })
            Key(ZKeyboardEventType::KeyUp, key);
        // The time line goes before the base fixture tears down the editor scene it works on.
        mTimeLine.reset();
        EditorSceneFixture::TearDown();
    }

    static ZNode2D* Named(ZNode2D* node, const std::string& name, ZNode2D* parent)
    {
        node->SetName(name);
        parent->AttachChild(node);
        return node;
    }
    // A mouse event at that point of the panel.
    bool Mouse(ZMouseEventType type, float x, float y)
    {
        const ZRectF panel = mTimeLine->GetPanel()->GetWorldRect();
        ZMouseEvent event(type, ZMouseButton::Left, panel.mPosition + vec2(x, y));
        mTimeLine->OnPanelMouseEvent(&event);
        return event.IsHandled();
    }
    // The stop halfway makes the drag arrive in two moves, so the handler has to cope with a
    // position that is updated more than once before the release.
    void Drag(float x0, float x1, float y0, float y1)
    {
        Mouse(ZMouseEventType::MouseDown, x0, y0);
        Mouse(ZMouseEventType::MouseMove, (x0 + x1) / 2.0f, (y0 + y1) / 2.0f);
        Mouse(ZMouseEventType::MouseMove, x1, y1);
        Mouse(ZMouseEventType::MouseUp, x1, y1);
    }
    // The panel x of a fraction of the duration.
    float X(float fraction) const { return fraction * mW; }
    // Lists the times in the channel's own order and not sorted here, so comparisons also check
    // the order of the keys.
    std::vector<float> Times() const
    {
        std::vector<float> times;
        for (ZAnimationKeyInterface* key : mChannel->GetKeys())
            times.push_back(key->GetTime());
        return times;
    }

    ZNode2D* mRoot = nullptr;
    ZNode2D* mChild = nullptr;
    ZNode2D* mNode = nullptr;
    ptr<ZAnimationDescriptor> mDescriptor;
    // A plain pointer to the channel that was handed to the layer; the descriptor, held above,
    // keeps the layer.
    ZAnimationChannelBase* mChannel = nullptr;
    ptr<ZAnimation> mAnimation;
    ptr<ZTimeLine> mTimeLine;
    ZTreeViewAnimationNode* mRow = nullptr;
    float mRowY = 0.0f;
    float mW = 0.0f;
};
} // namespace

TEST_F(TimeLine, BoxSelectEitherWayThenAGroupDragStopsAtZero)
{
    // Key 130 held: a drag on empty space selects the keys whose centres it covers, in either direction.
    Key(ZKeyboardEventType::KeyDown, ZTimeLine::kKeyBoxSelect);
    // From 0.2 to 0.55 of the width is 0.4 to 1.1 s, which covers the keys at 0.5 and 1. The
    // second drag runs backwards from 1.6 to 0.9 s and covers those at 1 and 1.5; the count of two
    // shows that it replaces the first selection.
    Drag(X(0.2f), X(0.55f), mRowY - 5.0f, mRowY + 5.0f);
    EXPECT_EQ(mTimeLine->GetSelectedKeys().size(), 2u);
    Drag(X(0.8f), X(0.45f), mRowY + 5.0f, mRowY - 5.0f);
    ASSERT_EQ(mTimeLine->GetSelectedKeys().size(), 2u);
    EXPECT_EQ(mTimeLine->GetSelectedKeys()[0]->GetTime(), 1.0f);
    EXPECT_EQ(mTimeLine->GetSelectedKeys()[1]->GetTime(), 1.5f);
    Key(ZKeyboardEventType::KeyUp, ZTimeLine::kKeyBoxSelect);
    EXPECT_EQ(Times(), (std::vector<float>{ 0.5f, 1.0f, 1.5f })) << "selecting moves nothing";

    // A press on a key of the selection keeps it; the group follows the pressed key, none below 0.
    ASSERT_TRUE(Mouse(ZMouseEventType::MouseDown, X(0.75f), mRowY));
    EXPECT_EQ(mTimeLine->GetSelectedKeys().size(), 2u);
    Mouse(ZMouseEventType::MouseMove, X(0.15f), mRowY);
    Mouse(ZMouseEventType::MouseMove, X(-0.4f), mRowY);
    Mouse(ZMouseEventType::MouseUp, X(-0.4f), mRowY);
    const std::vector<float> times = Times();
    ASSERT_EQ(times.size(), 3u);
    // Dragged to −0.4 of the width, both selected keys end at 0: each one is limited by itself, so
    // the half second between them is lost. The 0.5 left over is the key that was not selected.
    EXPECT_FLOAT_EQ(times[0], 0.0f);
    EXPECT_FLOAT_EQ(times[1], 0.0f);
    EXPECT_FLOAT_EQ(times[2], 0.5f);
    EXPECT_TRUE(mDescriptor->IsDirty());

    // A press on an unselected key selects it alone; a press on empty space clears the selection.
    Mouse(ZMouseEventType::MouseDown, X(0.25f), mRowY);
    Mouse(ZMouseEventType::MouseUp, X(0.25f), mRowY);
    ASSERT_EQ(mTimeLine->GetSelectedKeys().size(), 1u);
    EXPECT_EQ(mTimeLine->GetSelectedKeys()[0]->GetTime(), 0.5f);
    Mouse(ZMouseEventType::MouseDown, X(0.95f), mRowY);
    Mouse(ZMouseEventType::MouseUp, X(0.95f), mRowY);
    // The last key is the one selected just before, so finding it unselected shows that the press
    // on empty space cleared it.
    EXPECT_FALSE(mTimeLine->IsKeySelected(mChannel->GetKeys()[2]));
}

TEST_F(TimeLine, Key129DuplicatesThePressedKeyAnd144DeletesTheSelection)
{
    ZInterpolatorBezier* curve = new ZInterpolatorBezier();
    // The pressed key gets a curve of its own, so that the copy's interpolator can be compared
    // with it.
    mChannel->GetKeys()[2]->SetInterpolator(curve);
    Key(ZKeyboardEventType::KeyDown, ZTimeLine::kKeyDuplicate);
    Mouse(ZMouseEventType::MouseDown, X(0.75f), mRowY);
    // The copy exists as soon as the button goes down, before any movement. The drag that follows
    // moves the copy and leaves the pressed key in place.
    ZAnimationKeyInterface* copy = mTimeLine->GetDuplicatedKey();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(mChannel->GetKeysCount(), 4);
    Mouse(ZMouseEventType::MouseMove, X(0.9f), mRowY);
    Mouse(ZMouseEventType::MouseUp, X(0.9f), mRowY);
    Key(ZKeyboardEventType::KeyUp, ZTimeLine::kKeyDuplicate);
    EXPECT_EQ(mTimeLine->GetDuplicatedKey(), nullptr);
    const std::vector<float> times = Times();
    ASSERT_EQ(times.size(), 4u);
    EXPECT_EQ(times[2], 1.5f) << "the pressed key stays";
    // 0.9 of 2 s is 1.8 s. The copy comes after the key at 1.5 s and is therefore the last in the
    // channel.
    EXPECT_NEAR(times[3], 1.8f, 1e-4f);
    EXPECT_EQ(mChannel->GetKeys()[3], copy);
    EXPECT_EQ(AnyCast<vec3>(copy->GetEndValue()), vec3(1.5f, 0.0f, 0.0f));
    ASSERT_NE(copy->PeekInterpolator(), nullptr);
    // The interpolator has to be another object of the same kind. If both keys shared one, editing
    // the copy's curve would bend the original's too.
    EXPECT_NE(copy->PeekInterpolator(), curve);
    EXPECT_EQ(copy->PeekInterpolator()->GetKind(), int(ZInterpolator::Bezier));
    // The curve editor already shows the copy's curve, so the copy is the selected key, which the
    // deletion below relies on.
    EXPECT_EQ(mTimeLine->GetCurveEditor()->GetInterpolator(), copy->PeekInterpolator());

    // Releasing 144 deletes every selected key; other keys are swallowed.
    ZKeyboardEvent other(ZKeyboardEventType::KeyUp, 65);
    mTimeLine->OnPanelKeyEvent(&other);
    EXPECT_TRUE(other.IsHandled());
    EXPECT_EQ(mChannel->GetKeysCount(), 4);
    ZKeyboardEvent remove(ZKeyboardEventType::KeyUp, ZTimeLine::kKeyDelete);
    mTimeLine->OnPanelKeyEvent(&remove);
    // The copy was the selection, so the three original times remain. The curve editor must let go
    // of the interpolator as well, because the key it belonged to is gone.
    EXPECT_EQ(Times(), (std::vector<float>{ 0.5f, 1.0f, 1.5f }));
    EXPECT_EQ(mTimeLine->GetCurveEditor()->GetInterpolator(), nullptr);
}

TEST_F(TimeLine, TheCursorScrubsAndItsLabelSurvivesADurationOfZero)
{
    EXPECT_EQ(mTimeLine->GetTimeLabel(), "Time: 0.00s");
    // 30 points below the middle of the channel's row no key is hit, so the drag moves the cursor
    // and not a key.
    Mouse(ZMouseEventType::MouseDown, X(0.95f), mRowY + 30.0f);
    Mouse(ZMouseEventType::MouseMove, X(0.375f), mRowY + 30.0f);
    EXPECT_EQ(mTimeLine->GetCursorX(), int(X(0.375f)));
    // 0.375 of 2 s is 0.75 s. The cursor stands on whole pixels, and on a panel more than 100 wide
    // one pixel is less than 0.02 s, hence the tolerance.
    EXPECT_NEAR(mTimeLine->CursorTime(), 0.75f, 0.02f);
    EXPECT_EQ(mTimeLine->GetTimeLabel().substr(0, 8), "Time: 0.");
    // The animation takes the cursor's time, rounded to its pixel, so this comparison can be much
    // tighter than the one with 0.75.
    EXPECT_NEAR(mAnimation->CurrentTime(), mTimeLine->CursorTime(), 1e-4f);
    Mouse(ZMouseEventType::MouseMove, X(2.5f), mRowY + 30.0f);
    // The pointer is far beyond the panel, and the cursor stops at the right end, which stands for
    // the full duration.
    EXPECT_EQ(mTimeLine->GetCursorX(), int(mW));
    Mouse(ZMouseEventType::MouseUp, X(2.5f), mRowY + 30.0f);

    // "UpdateKeyValues" writes into the key at the cursor only.
    Mouse(ZMouseEventType::MouseDown, X(0.95f), mRowY + 30.0f);
    Mouse(ZMouseEventType::MouseMove, X(0.5f), mRowY + 30.0f);
    Mouse(ZMouseEventType::MouseUp, X(0.5f), mRowY + 30.0f);
    // The node is moved after the scrub, so the value to be written is the one set here and not
    // one taken from the animation at the new time.
    mNode->SetPosition(vec3(7.0f, 8.0f, 0.0f));
    NotificationManager::Instance().Notify("UpdateKeyValues");
    EXPECT_EQ(AnyCast<vec3>(mChannel->GetKeys()[1]->GetEndValue()), vec3(7.0f, 8.0f, 0.0f));
    EXPECT_EQ(AnyCast<vec3>(mChannel->GetKeys()[0]->GetEndValue()), vec3(0.5f, 0.0f, 0.0f));

    // With no duration a time can't be divided by it. Every time then maps to x = 0, and the label
    // has to stay a plain zero while the cursor is dragged and the panel resized.
    mDescriptor->SetDuration(0.0f);
    EXPECT_EQ(mTimeLine->TimeToX(1.5f), 0);
    Mouse(ZMouseEventType::MouseDown, X(0.95f), mRowY + 30.0f);
    Mouse(ZMouseEventType::MouseMove, X(0.6f), mRowY + 30.0f);
    Mouse(ZMouseEventType::MouseUp, X(0.6f), mRowY + 30.0f);
    EXPECT_EQ(mTimeLine->GetTimeLabel(), "Time: 0.00s");
    vec2 size(300.0f, 100.0f);
    mTimeLine->OnResize(size);
    EXPECT_EQ(mTimeLine->GetCursorX(), 0);
}

TEST_F(TimeLine, TheLayerMenuOffersOnlyPropertiesWithoutAChannel)
{
    // The channel's row hangs below its layer's row, so the parent is the row whose menu adds
    // channels.
    ZTreeViewAnimationNode* layerRow = dynamic_cast<ZTreeViewAnimationNode*>(mRow->GetParent());
    ASSERT_NE(layerRow, nullptr);
    // Nothing selected: no items.
    ptr<ZContextMenu> none(new ZContextMenu());
    mTimeLine->FillLayerMenu(none.get());
    EXPECT_TRUE(none->IsEmpty());

    layerRow->SetSelected(true);
    ptr<ZContextMenu> menu(new ZContextMenu());
    mTimeLine->FillLayerMenu(menu.get());
    std::vector<std::wstring> labels = MenuLabels(menu.get());
    // The layer already has a Position channel, so that property is not offered, while Rotation is
    // offered once.
    EXPECT_EQ(std::count(labels.begin(), labels.end(), L"Add Position"), 0);
    ASSERT_EQ(std::count(labels.begin(), labels.end(), L"Add Rotation"), 1);
    EXPECT_EQ(labels.back(), L"Delete");
    for (size_t i = 0; i < labels.size(); ++i)
    {
        if (labels[i] == L"Add Rotation")
            menu->GetItems()[i]->mOnClick(menu->GetItems()[i]);
    }
    ZAnimationChannelBase* rotation = layerRow->mLayer->FindChannel("Rotation");
    ASSERT_NE(rotation, nullptr);
    EXPECT_NE(mTimeLine->GetTreeNodeByChannel(rotation), nullptr);
    ptr<ZContextMenu> again(new ZContextMenu());
    mTimeLine->FillLayerMenu(again.get());
    labels = MenuLabels(again.get());
    EXPECT_EQ(std::count(labels.begin(), labels.end(), L"Add Rotation"), 0);

    // A channel row: "Add Key" at the cursor with the property's value, then "Delete".
    layerRow->SetSelected(false);
    ZTreeViewAnimationNode* rotationRow = mTimeLine->GetTreeNodeByChannel(rotation);
    rotationRow->SetSelected(true);
    // The rotation is set before the click because the new key takes the property's current value:
    // 30 has to come back as the key's end value.
    mNode->SetRotation(30.0f);
    ptr<ZContextMenu> channelMenu(new ZContextMenu());
    mTimeLine->FillLayerMenu(channelMenu.get());
    EXPECT_EQ(MenuLabels(channelMenu.get()), (std::vector<std::wstring>{ L"Add Key", L"Delete" }));
    channelMenu->GetItems()[0]->mOnClick(channelMenu->GetItems()[0]);
    ASSERT_EQ(rotation->GetKeysCount(), 1);
    EXPECT_EQ(AnyCast<float>(rotation->GetKeys()[0]->GetEndValue()), 30.0f);
    // Deleting removes the channel from its layer, which may be its last holder. This reference
    // keeps it alive for the lookup by pointer afterwards.
    ptr<ZAnimationChannelBase> heldRotation(rotation);
    channelMenu->GetItems()[1]->mOnClick(channelMenu->GetItems()[1]);
    EXPECT_EQ(layerRow->mLayer->FindChannel("Rotation"), nullptr);
    EXPECT_EQ(mTimeLine->GetTreeNodeByChannel(rotation), nullptr);
}

TEST_F(TimeLine, NodesJoinAsLayersWithTheirPathFromTheRoot)
{
    ZNode2D* other = Named(new ZNode2D(), "other", mChild);
    ZNode2D* deeper = Named(new ZNode2D(), "deeper", other);
    EXPECT_FALSE(mTimeLine->CanAddNode(mNode)) << "already a layer";
    EXPECT_TRUE(mTimeLine->CanAddNode(deeper));
    // The count is taken first so that the end of the test can show exactly two additions, the
    // other node and the root, with the two refused nodes adding none.
    const size_t layers = mDescriptor->GetLayers().size();
    mTimeLine->AddNodeToAnimation(other);
    ASSERT_EQ(mDescriptor->GetLayers().size(), layers + 1);
    EXPECT_EQ(mDescriptor->GetLayers().back()->GetNodePath(), "/child/other");
    // The new layer is bound to its node at once; the animation does not have to be created again.
    EXPECT_EQ(mAnimation->GetLayerNode(mDescriptor->GetLayers().back()), other);
    mTimeLine->AddNodeToAnimation(mRoot);
    // The root's path from itself is the empty string, and it is still accepted as a layer.
    EXPECT_EQ(mDescriptor->GetLayers().back()->GetNodePath(), "");

    ptr<ZNode2D> outside(new ZNode2D());
    // Earlier message boxes are cleared, so entries 0 and 1 belong to the two refusals below. The
    // first node has no place in the animated tree, and the second was made a layer above.
    mPlatform->ClearShownBoxes();
    mTimeLine->AddNodeToAnimation(outside.get());
    mTimeLine->AddNodeToAnimation(other);
    ASSERT_EQ(mPlatform->GetShownBoxes().size(), 2u);
    EXPECT_EQ(mPlatform->GetShownBoxes()[0], (std::pair<std::string, std::string>("Error", "Node must be child of animation root!")));
    EXPECT_EQ(mPlatform->GetShownBoxes()[1], (std::pair<std::string, std::string>("Error", "Node already in animation")));
    EXPECT_EQ(mDescriptor->GetLayers().size(), layers + 2);
}

TEST_F(TimeLine, CreateNewWritesTheFileAndOpensATimeLine)
{
    ZEditorView* view = mScene->GetEditorView();
    // The view's menu is built for the selection, so the node is selected before the menu is
    // filled.
    mScene->GetSelection()->Set(mNode);
    ptr<ZContextMenu> menu(new ZContextMenu());
    view->OnContextMenu(menu.get());
    ZContextMenuItem* animation = nullptr;
    const std::vector<std::wstring> labels = MenuLabels(menu.get());
    for (size_t i = 0; i < labels.size(); ++i)
        if (labels[i] == L"Animation")
            animation = menu->GetItems()[i];
    ASSERT_NE(animation, nullptr);
    ptr<ZContextMenu> submenu(new ZContextMenu());
    // A submenu is empty until its fill function runs, so the test calls it as opening the submenu
    // would. The node has no animation yet, and creating one is the single choice.
    animation->mFillSubmenu(submenu.get());
    ASSERT_EQ(MenuLabels(submenu.get()), (std::vector<std::wstring>{ L"Create new" }));
    // The answer has to be queued before the click, because the click asks for the file name and
    // carries on with the reply.
    mPlatform->QueueOpenDialogAnswer("anims/jump.zan");
    submenu->GetItems()[0]->mOnClick(submenu->GetItems()[0]);
    EXPECT_TRUE(mRoots.writable.Exists("anims/jump.zan"));
    auto* opened = dynamic_cast<ZTimeLine*>(mScene->GetTimeLine());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetFilePath(), "anims/jump.zan");
    ASSERT_NE(opened->GetDescriptor(), nullptr);
    // A new animation starts with a duration of 2 s.
    EXPECT_EQ(opened->GetDescriptor()->GetDuration(), 2.0f);
    // The fixture gave the node no component, so one being there now shows that creating the
    // animation added it.
    EXPECT_NE(mNode->GetComponentSet()->GetAll().empty(), true);
    mScene->CloseAnimationPanel();
}

TEST_F(TimeLine, AnAnimatedTreeDeletedWhileOpenIsNeverReachedFreed)
{
    // The whole animated subtree leaves the scene (a Delete) while the time line stays open.
    ptr<ZNode2D> detached(mChild);
    mRoot->DetachChild(mChild);
    detached.reset();
    mNode->SetPosition(vec3(1.0f, 2.0f, 0.0f));
    NotificationManager::Instance().Notify("UpdateKeyValues");
    // 0.75 is the place of the key at 1.5 s. Dragging it must still work on the channel and leave
    // the number of keys as it was, although the animated nodes have left the scene.
    Mouse(ZMouseEventType::MouseDown, X(0.75f), mRowY);
    Mouse(ZMouseEventType::MouseMove, X(0.8f), mRowY);
    Mouse(ZMouseEventType::MouseUp, X(0.8f), mRowY);
    EXPECT_FALSE(mTimeLine->CanAddNode(mNode));
    EXPECT_EQ(mChannel->GetKeysCount(), 3);
}

TEST_F(TimeLine, AnAnimationGoingAwayClosesOnlyTheTimeLineThatEditsIt)
{
    // Sends the notification by hand with the animation as its argument, so the reaction can be
    // tested while the object still exists.
    auto deleting = [](ZAnimation* animation) {
        NotificationManager::Instance().Notify("ZEngine:AnimationDeleting", MakeHolder(animation));
    };
    // It shares both root and descriptor with the fixture's animation. The time line therefore has
    // to compare the animation itself, since comparing descriptors would close it for this one
    // too.
    ptr<ZAnimation> other(new ZAnimation(mRoot, mDescriptor));
    deleting(other.get()); // no time line open: nothing happens
    mScene->OpenAnimationPanel(mTimeLine.get());
    ASSERT_EQ(mScene->GetTimeLine(), mTimeLine.get());
    deleting(other.get());
    EXPECT_EQ(mScene->GetTimeLine(), mTimeLine.get()) << "another animation leaves the time line open";
    deleting(mAnimation.get());
    EXPECT_EQ(mScene->GetTimeLine(), nullptr);
    // The fixture still holds the time line, so it can be asked for its parent after the panel has
    // let it go.
    EXPECT_EQ(mTimeLine->GetParent(), nullptr);
}

TEST(CurveEditor, PressesNearAControlPointDragItClampedToTheUnitSquare)
{
    ptr<ZCurveEditor> editor(new ZCurveEditor());
    // At the origin, event positions and the editor's local points are the same, and with a size
    // of 100 × 100 one hundredth of the curve's range is one point.
    editor->SetPosition(vec3(0.0f, 0.0f, 0.0f));
    editor->SetSize(vec2(100.0f, 100.0f));
    ptr<ZInterpolatorBezier> curve(new ZInterpolatorBezier());
    editor->SetInterpolator(curve.get());
    const vec2 a = editor->CurveToLocal(curve->GetControlA());
    auto send = [&](ZMouseEventType type, vec2 at) {
        ZMouseEvent event(type, ZMouseButton::Left, at);
        editor->OnMouseEvent(&event);
        return event.IsHandled();
    };
    // 12 points from both handles: handled, nothing moves.
    const vec2 before = curve->GetControlA();
    EXPECT_TRUE(send(ZMouseEventType::MouseDown, a + vec2(0.0f, -12.0f)));
    // 0 means that no handle is dragged, 1 stands for A and 2 for B. The press is handled even
    // though it misses both.
    EXPECT_EQ(editor->GetDraggedHandle(), 0);
    EXPECT_EQ(curve->GetControlA(), before);
    send(ZMouseEventType::MouseUp, a);
    // 8 points away: the drag starts and A jumps under the pointer.
    EXPECT_TRUE(send(ZMouseEventType::MouseDown, a + vec2(8.0f, 0.0f)));
    EXPECT_EQ(editor->GetDraggedHandle(), 1);
    // The 8 points to the right are 0.08 of the width, which takes A from 0.25 to 0.33. The handle
    // jumps to the pointer, so the distance at the press is not kept as an offset.
    EXPECT_NEAR(curve->GetControlA().x, 0.33f, 1e-4f);
    EXPECT_TRUE(send(ZMouseEventType::MouseMove, vec2(150.0f, 50.0f)));
    // x = 150 would be 1.5 on the curve and is held at 1.
    EXPECT_EQ(curve->GetControlA().x, 1.0f);
    EXPECT_TRUE(send(ZMouseEventType::MouseUp, vec2(150.0f, 50.0f)));
    EXPECT_EQ(editor->GetDraggedHandle(), 0);
    // Once the button is up, moves are no longer taken, so they stay free for other widgets.
    EXPECT_FALSE(send(ZMouseEventType::MouseMove, vec2(10.0f, 10.0f)));

    // A new interpolator ends a drag; a linear one cannot be edited.
    send(ZMouseEventType::MouseDown, editor->CurveToLocal(curve->GetControlB()));
    EXPECT_EQ(editor->GetDraggedHandle(), 2);
    ptr<ZInterpolatorLinear> linear(new ZInterpolatorLinear());
    // The change comes in the middle of a drag of B. The editor has to forget the handle, or the
    // next move would be applied to an interpolator that has no such point.
    editor->SetInterpolator(linear.get());
    EXPECT_EQ(editor->GetDraggedHandle(), 0);
    EXPECT_FALSE(send(ZMouseEventType::MouseDown, vec2(0.0f, 100.0f)));
}

namespace
{
// The demo level in the editor, drawn into the headless context: the time line is opened on the
// coin's animation the way a user opens it, from the view's menu.
class DemoCoinTimeLine : public EditorSceneFixture
{
protected:
    void SetUp() override
    {
        EditorSceneFixture::SetUp();
        if (IsSkipped())
            return;
        // The skip comes before anything is started in a window, so a machine without a usable
        // context reports the test as skipped and not as failed.
        if (!ztest::HeadlessGL::MakeCurrent() || !ztest::HeadlessGL::InitRenderer())
            GTEST_SKIP() << "no EGL context";
        StartInWindow(ztest::HeadlessGL::kWidth, ztest::HeadlessGL::kHeight);
        // After the start, so that the scratch configuration and scripts are the ones read.
        ZFileSystem::Instance()->AddSearchPath("built", ZORVANE_DEFAULT_CONTENT_DIR, -3);
        mScene->LoadScene("scenes/demo.zsc");
        // The scene is checked only after one update of the task manager, which lets work queued
        // by the load run; a time step of 0 moves no clock forward.
        ZTaskManager::Instance().Update(0.0f);
        ASSERT_EQ(mScene->GetScenePath(), "scenes/demo.zsc");
        mCoin = mScene->GetRoot()->FindNode("root/coin");
        ASSERT_NE(mCoin, nullptr);
    }

    // "Animation", "Edit existing", then the coin's animation by its name.
    ZTimeLine* OpenFromTheMenu()
    {
        mScene->GetSelection()->Set(mCoin);
        ptr<ZContextMenu> menu(new ZContextMenu());
        mScene->GetEditorView()->OnContextMenu(menu.get());
        for (const wchar_t* label : { L"Animation", L"Edit existing" })
        {
            ZContextMenuItem* item = Item(menu.get(), label);
            // The helper returns a pointer, and the ASSERT macros work only in functions returning
            // void, so it records the failure and returns null for the caller to check.
            EXPECT_NE(item, nullptr) << WideToUTF8(label);
            if (!item)
                return nullptr;
            ptr<ZContextMenu> submenu(new ZContextMenu());
            item->mFillSubmenu(submenu.get());
            // The item belongs to the menu that is replaced here, so its fill function has to be
            // called before this assignment. The submenu then becomes the menu searched in the
            // next pass.
            menu = submenu;
        }
        ZContextMenuItem* coin = Item(menu.get(), L"coin drift");
        EXPECT_NE(coin, nullptr);
        if (!coin)
            return nullptr;
        coin->mOnClick(coin);
        return dynamic_cast<ZTimeLine*>(mScene->GetTimeLine());
    }

    static ZContextMenuItem* Item(ZContextMenu* menu, const std::wstring& label)
    {
        const std::vector<std::wstring> labels = MenuLabels(menu);
        for (size_t i = 0; i < labels.size(); ++i)
        {
            if (labels[i] == label)
                return menu->GetItems()[i];
        }
        return nullptr;
    }

    // The result points into the grid's own list, so it should be looked up again after the grid
    // has been refilled. It is null when no row has that name.
    static const ZPropertyRow* Row(ZPropertyGrid* grid, const std::string& name)
    {
        for (const ZPropertyRow& row : grid->GetRows())
        {
            if (row.mName == name)
                return &row;
        }
        return nullptr;
    }

    static std::wstring Text(const ZPropertyRow* row)
    {
        auto* box = row ? dynamic_cast<ZTextBox*>(row->mEditor) : nullptr;
        // A missing row or an editor that is not a text box gives a marker text, so the comparison
        // fails with a readable message and nothing is read through a null pointer.
        return box ? box->GetText() : std::wstring(L"<none>");
    }

    ZNode2D* mCoin = nullptr;
};

constexpr uint32_t kOrangePixel = 0xFFA500FFu;
} // namespace

TEST_F(DemoCoinTimeLine, ShowsTheDescriptorAndAChannelsValueAndItsDurationMovesTheKeys)
{
    ZTimeLine* opened = OpenFromTheMenu();
    ASSERT_NE(opened, nullptr);
    // Held from here on, because the time line is about to leave the tab that contains it.
    ptr<ZTimeLine> timeLine(opened);
    auto* table = dynamic_cast<ZTable*>(timeLine->GetChilds()[0]);
    ASSERT_NE(table, nullptr);
    auto* descriptorGrid = dynamic_cast<ZPropertyGrid*>(table->GetCell(1, 3)->GetChild());
    ASSERT_NE(descriptorGrid, nullptr);
    EXPECT_EQ(Text(Row(descriptorGrid, "Name")), L"coin drift");
    EXPECT_EQ(Text(Row(descriptorGrid, "Duration")), L"2");

    // Drawn alone at the frame's left edge: the panel (column 1) starts near x 0, about 240 wide.
    mScene->GetAnimationTab()->GetContent()->DetachChild(timeLine.get());
    mScene->CloseAnimationPanel();
    timeLine->SetDockType(ZDockType::None);
    timeLine->SetPosition(vec3(-100.0f, 0.0f, 0.0f));
    timeLine->SetSize(vec2(740.0f, 250.0f));
    table->UpdateLayout();
    const int w = timeLine->GetPanelWidth();
    ASSERT_GT(w, 200);
    ZUIManager::Instance()->AddWidget(timeLine.get());

    ZTreeViewAnimationNode* position = nullptr;
    timeLine->GetLayersView()->ForEachItem([&](ZTreeViewItem* item) {
        auto* row = dynamic_cast<ZTreeViewAnimationNode*>(item);
        // The first Position row found is kept, and later ones are passed over.
        if (!position && row && row->mChannel && row->mChannel->GetName() == "Position")
            position = row;
    });
    ASSERT_NE(position, nullptr);
    // The user opens the coin's row with its "+" and clicks the channel's row.
    auto* layerRow = dynamic_cast<ZTreeViewAnimationNode*>(position->GetParent());
    ASSERT_NE(layerRow, nullptr);
    // The layer is expanded through its own button, since the channel's row has to be open to have
    // a place on the panel where its keys are drawn.
    layerRow->GetExpander()->mOnClick(layerRow->GetExpander());
    ASSERT_TRUE(layerRow->IsExpanded());
    position->mOnClick();
    // The coin's position at time 0, its x, y and z each in a row.
    EXPECT_EQ(Text(Row(timeLine->GetValueGrid(), "x")), L"880");
    EXPECT_EQ(Text(Row(timeLine->GetValueGrid(), "y")), L"560");

    // Duration 4 through the grid: the key at 2 s moves from the ruler's end to its middle.
    auto* duration = dynamic_cast<ZTextBox*>(Row(descriptorGrid, "Duration")->mEditor);
    ASSERT_NE(duration, nullptr);
    duration->SetTextUtf8("4");
    ZKeyboardEvent enter(ZKeyboardEventType::KeyUp, ZPropertyGrid::kCommitKey);
    // Setting the text alone changes no property; releasing the commit key in the box writes it to
    // the descriptor.
    duration->OnKeyEvent(&enter);
    EXPECT_EQ(timeLine->GetDescriptor()->GetDuration(), 4.0f);
    // 2 of 4 s is half the width. Under the former duration of 2 s the same key stood at the right
    // end.
    EXPECT_EQ(timeLine->TimeToX(2.0f), w / 2);

    gRender.SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gRender.Clear(GL_COLOR_BUFFER_BIT);
    ZUIManager::Instance()->Draw();
    gRender.Flush();
    // Drawing has to be complete before pixels are read back.
    glFinish();
    const ZRectF panel = timeLine->GetPanel()->GetWorldRect();
    const auto [top, height] = timeLine->GetRowSpan(position);
    const int x = int(panel.mPosition.x) + w / 2;
    // Widget positions count downwards from the top, and the pixels are read from the top as well,
    // so the row's middle needs no flipping.
    const int y = int(panel.mPosition.y + top + height / 2.0f);
    // Filled: orange inside the diamond on both sides of its centre, not only on its edges.
    for (const int dx : { -2, 0, 2 })
        EXPECT_EQ(ztest::HeadlessGL::PixelFromTop(x + dx, y + (dx == 0 ? 2 : 0)), kOrangePixel) << dx;
    // The interface manager is global, so the time line is taken out before the test ends and the
    // fixture closes the editor.
    ZUIManager::Instance()->RemoveWidget(timeLine.get());
}

TEST_F(DemoCoinTimeLine, AnOpenTimeLineGoesWithTheEditorAfterTheSelectionMoved)
{
    ASSERT_NE(OpenFromTheMenu(), nullptr);
    ZNode2D* crate = mScene->GetRoot()->FindNode("root/crate");
    ASSERT_NE(crate, nullptr);
    // The selection moves off the coin, so that what remains of its animation hangs on the open
    // time line when the editor closes.
    mScene->GetSelection()->Set(crate);
    ZTaskManager::Instance().Update(0.0f);
    // Weak references are used on purpose: an owning pointer here would keep the time line alive
    // and the check after closing could not succeed. Both are required to be alive first, so that
    // their end means something.
    ZWeak<ZWidget> timeLine(mScene->GetTimeLine());
    ZWeak<ZMenuTab> page(mScene->GetAnimationTab());
    ASSERT_TRUE(timeLine.Get() && page.Get());
    // The editor's window closes: its time line, the last holder of the coin's animation, goes with
    // the interface, and the animation's announcement finds no time line open.
    mScene->Deinitialize();
    EXPECT_TRUE(timeLine.IsGone());
    EXPECT_EQ(mScene->GetTimeLine(), nullptr);
    EXPECT_EQ(mScene->GetAnimationTab(), nullptr);
}
