/*
 * Builds the keyframe editor of an animation: a tree of layers and channels, a drawn panel where
 * keys are picked, dragged, duplicated and deleted, two property grids and a curve editor. Tree
 * rows and panel rows are matched by world position, so drawing and hit testing both rely on
 * GetRowSpan and TimeToX. Dragging keys changes their times, after which SortAndApply reorders the
 * channels and refreshes the animation. The cursor is kept as a pixel column, mCursorX, which the
 * animation's signals rebuild from its time and CursorTime turns back into seconds.
 */
#include "editor/panels/ZTimeLine.h"

#include "animation/ZAnimation.h"
#include "animation/ZAnimationChannelBase.h"
#include "animation/ZAnimationDescriptor.h"
#include "animation/ZAnimationKeyInterface.h"
#include "animation/ZAnimationLayer.h"
#include "animation/ZAnimationLayerInstance.h"
#include "animation/ZNodeChannelConnectorBase.h"
#include "core/NotificationManager.h"
#include "core/ObjectJson.h"
#include "core/StringConversions.h"
#include "core/ZFunction.h"
#include "core/ZMetaData.h"
#include "core/ZMetaProperty.h"
#include "editor/panels/ZCurveEditor.h"
#include "editor/panels/ZPropertyGrid.h"
#include "platform/ZKeyboard.h"
#include "platform/ZKeyboardEvent.h"
#include "platform/ZMouseEvent.h"
#include "platform/ZPlatform.h"
#include "render/ZRender.h"
#include "resources/ZFont.h"
#include "resources/ZFontManager.h"
#include "resources/ZTextureManager.h"
#include "scene/ZComponent.h"
#include "scene/ZComponentSet.h"
#include "scene/ZNode2D.h"
#include "widgets/ZButton.h"
#include "widgets/ZContextMenu.h"
#include "widgets/ZDropDownList.h"
#include "widgets/ZTable.h"
#include "widgets/ZTableCell.h"
#include "widgets/ZTableCol.h"
#include "widgets/ZTableRow.h"
#include "widgets/ZTreeView.h"
#include "widgets/ZUIManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <map>

namespace
{
const vec4 kBlack{ 0.0f, 0.0f, 0.0f, 1.0f };
const vec4 kRed{ 1.0f, 0.0f, 0.0f, 1.0f };
const vec4 kCyan{ 0.0f, 1.0f, 1.0f, 1.0f };
const vec4 kOrange{ 1.0f, 0.647f, 0.0f, 1.0f };
const vec4 kWhite{ 1.0f, 1.0f, 1.0f, 1.0f };
const vec4 kGrey{ 0.5f, 0.5f, 0.5f, 1.0f };
const vec4 kTick{ 0.5f, 0.5f, 0.5f, 0.5f };
const ZColor kTransparent{ 0.0f, 0.0f, 0.0f, 0.0f };
// A key within this many points of the cursor is the one at the cursor.
constexpr float kCursorTolerance = 6.0f;

ZTexture* Icon(const std::string& path)
{
    return ZTextureManager::Instance().GetTexture(path, 1, 0).get();
}

// The whole name has to match, so a prefixed name such as "Body.Position" gets the general points
// icon, as does a name missing from the table.
std::string PropertyIcon(const std::string& name)
{
    static const std::map<std::string, std::string> icons = {
        { "Position", "images/effects/pos.png" },     { "Rotation", "images/effects/rot.png" },
        { "Opacity", "images/effects/opacity.png" }, { "Scale", "images/effects/scale.png" },
        { "Anchor", "images/effects/anchor.png" },
    };
    const auto found = icons.find(name);
    return found != icons.end() ? found->second : "images/effects/points.png";
}

std::string Format2(float value)
{
    // snprintf stops at 31 characters plus the terminator, so a huge float is cut short instead of
    // overrunning the buffer. 2.5 gives "2.50".
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", double(value));
    return text;
}

// Finds a property by exact name among those marked "CanBeAnimated". One without a getter counts
// as not found, so the caller may invoke the getter without testing it.
ZMetaProperty* FindAnimatable(ZMetaData* meta, const std::string& name)
{
    for (ZMetaProperty* property : meta->GetPropertiesWithAttribute("CanBeAnimated"))
    {
        if (property->GetName() == name && property->GetGetter())
            return property;
    }
    return nullptr;
}
} // namespace

// Reads the present value of the property a channel name stands for. The node's own properties are
// tried first, then those of its components, whose name and a dot form a prefix: for "Body.Mass"
// the component "Body" is asked for "Mass". A null node, an unknown name or a getter that throws
// gives an empty Any, so code that writes keys tests IsNull first.
Any GetAnimatedPropertyValue(ZNode2D* node, const std::string& name, ZMetaData** type)
{
    if (!node)
        return Any();
    ZObject* target = node;
    ZMetaProperty* property = FindAnimatable(node->GetMetaData(), name);
    if (!property)
    {
        for (ZComponent* component : node->GetComponentSet()->GetAll())
        {
            const std::string prefix = component->GetName() + ".";
            if (name.compare(0, prefix.size(), prefix) != 0)
                continue;
            property = FindAnimatable(component->GetMetaData(), name.substr(prefix.size()));
            // A component whose name fits but which lacks the property does not end the search, so
            // a later one with the same name still gets its turn.
            if (property)
            {
                target = component;
                break;
            }
        }
    }
    if (!property)
        return Any();
    // Set before the getter runs, so the type is known even when reading the value throws. When no
    // property is found, *type keeps what the caller put there, which is why FillLayerMenu starts
    // it at null.
    if (type)
        *type = property->GetType();
    try
    {
        return property->GetGetter()->InvokeOn(target, nullptr, 0);
    }
    catch (const std::exception&)
    {
        return Any();
    }
}

// ---- ZAnimationPanel ----

ZAnimationPanel::ZAnimationPanel()
{
    SetColor(kTransparent);
    SetClipChildren(true);
}

ZAnimationPanel::~ZAnimationPanel() = default;

// The callback paints before the base class draws, so whatever ZWidget::Draw paints lands on top
// of it.
void ZAnimationPanel::Draw()
{
    if (mOnDraw)
        mOnDraw();
    ZWidget::Draw();
}

// The base handler is not called: the callback alone decides what the event does and whether it is
// marked as handled.
void ZAnimationPanel::OnMouseEvent(ZMouseEvent* event)
{
    if (mOnMouseEvent)
        mOnMouseEvent(event);
}

void ZAnimationPanel::OnKeyEvent(ZKeyboardEvent* event)
{
    if (mOnKeyEvent)
        mOnKeyEvent(event);
}

// ---- ZTreeViewAnimationNode ----

ZTreeViewAnimationNode::ZTreeViewAnimationNode(ZTreeView* tree, ZNode2D* node, ZAnimationLayer* layer)
    : ZTreeViewItem(tree), mIsNode(true), mNode(node), mLayer(layer)
{
    SetText(UTF8ToWide(node ? node->GetName() : std::string()));
}

ZTreeViewAnimationNode::ZTreeViewAnimationNode(ZTreeView* tree, ZAnimationChannelBase* channel)
    : ZTreeViewItem(tree), mChannel(channel)
{
    SetText(UTF8ToWide(channel ? channel->GetName() : std::string()));
}

ZTreeViewAnimationNode::~ZTreeViewAnimationNode() = default;

// The callback adds its items before the event goes on to the base class, so they come first in
// the menu.
void ZTreeViewAnimationNode::OnContextMenu(ZContextMenu* menu)
{
    if (mOnContextMenu)
        mOnContextMenu(menu);
    ZWidget::OnContextMenu(menu);
}

// The base class sees the event first, then a left press runs mOnClick. The press is marked as
// handled even on layer rows, which have no click callback.
void ZTreeViewAnimationNode::OnMouseEvent(ZMouseEvent* event)
{
    ZTreeViewItem::OnMouseEvent(event);
    if (event->mType == ZMouseEventType::MouseDown && event->mButton == ZMouseButton::Left)
    {
        if (mOnClick)
            mOnClick();
        event->SetHandled(true);
    }
}

// ---- ZTimeLine ----

ZTimeLine::ZTimeLine(ZAnimation* animation, const std::string& filePath)
    : mAnimation(animation), mFilePath(filePath)
{
    // Row 0 is the 25-unit tool bar with the play button and the playback list. Row 1 holds, from
    // column 0 to 4, the layer tree, the key panel, the grid for the value at the cursor, the
    // descriptor's grid and the curve editor. Column 1, the key panel's, is the one given no width
    // here.
    ZTable* table = new ZTable();
    table->SetBorderColor(kTransparent);
    table->SetDockType(ZDockType::Fill);
    table->SetRowsCount(2);
    table->SetColsCount(5);
    for (int col : { 0, 2, 3 })
        table->GetCol(col)->SetWidth(false, 100.0f);
    table->GetCol(4)->SetWidth(false, 200.0f);
    table->GetRow(0)->SetHeight(false, 25.0f);

    mValueGrid = new ZPropertyGrid();
    mLayersView = new ZTreeView();
    if (mAnimation)
    {
        mDescriptor = mAnimation->GetDescriptor();
        mRoot = mAnimation->GetRootNode();
    }
    MarkModified();

    mPanel = new ZAnimationPanel();
    mPanel->SetMargins(1, 1, 1, 1);
    // Drawing drives playback: the animation is advanced after the panel is painted, so as far as
    // this widget is concerned it moves on only while the panel is being drawn. The new time shows
    // in the next frame.
    mPanel->mOnDraw = [this] {
        DrawPanel();
        if (mAnimation && mAnimation->IsActive())
            mAnimation->AdvanceAnimation();
    };
    mPanel->mOnMouseEvent = [this](ZMouseEvent* event) { OnPanelMouseEvent(event); };
    mPanel->mOnKeyEvent = [this](ZKeyboardEvent* event) { OnPanelKeyEvent(event); };
    for (ZWidget* widget : { static_cast<ZWidget*>(mPanel), static_cast<ZWidget*>(mValueGrid),
                             static_cast<ZWidget*>(mLayersView) })
        widget->SetDockType(ZDockType::Fill);
    mLayersView->SetMargins(0, 0, 53, 0);

    ZDropDownList* playback = new ZDropDownList();
    playback->SetItems({ L"Normal", L"PingPong", L"Loop" });
    playback->SetDockType(ZDockType::Fill);
    playback->mOnItemSelected = [this](ZDropDownList* list) {
        const std::wstring& text = list->GetText();
        // The choice is recognised by its text, so these strings must stay equal to the items set
        // above. Normal, PingPong and Loop become 0, 1 and 2; other text gives -1 and leaves the
        // animation as it was.
        const int type = text == L"Normal" ? 0 : text == L"PingPong" ? 1 : text == L"Loop" ? 2 : -1;
        if (type < 0 || !mAnimation)
            return;
        mAnimation->SetPlaybackType(type);
        MarkModified();
    };
    table->GetCell(0, 1)->SetChild(playback);

    mPlayButton = new ZButton("play", L"Play", [this](ZButton* button) {
        if (!mAnimation)
            return;
        if (mAnimation->IsActive())
        {
            mAnimation->Pause();
            button->SetText(L"Play");
        }
        else
        {
            mAnimation->Play();
            button->SetText(L"Pause");
        }
    });
    mPlayButton->SetDockType(ZDockType::Fill);
    table->GetCell(0, 0)->SetChild(mPlayButton);

    // Playback may also be started or paused from elsewhere, so the button text and the cursor
    // follow the animation's signals and not just the button. The handlers capture this, so the
    // destructor has to unsubscribe them.
    if (mAnimation)
    {
        mAnimation->mOnPlay.Subscribe(this, [this](Any, const ZSignal::Arguments&) {
            mPlayButton->SetText(L"Pause");
            RecomputeCursor(false);
        });
        mAnimation->mOnTimeChanged.Subscribe(this, [this](Any, const ZSignal::Arguments&) { RecomputeCursor(false); });
        mAnimation->mOnPause.Subscribe(this, [this](Any, const ZSignal::Arguments&) {
            mPlayButton->SetText(L"Play");
            RecomputeCursor(false);
        });
    }

    ZPropertyGrid* descriptorGrid = new ZPropertyGrid();
    descriptorGrid->SetDockType(ZDockType::Fill);
    if (mDescriptor)
        descriptorGrid->SetObject(Any(mDescriptor.get()));
    // SetObject only rebinds the grid, so the rows appear with this call. Without a descriptor the
    // grid is built from an empty Any.
    descriptorGrid->Update();
    table->GetCell(1, 3)->SetChild(descriptorGrid);
    table->GetCell(1, 0)->SetChild(mLayersView);
    table->GetCell(1, 1)->SetChild(mPanel);
    table->GetCell(1, 2)->SetChild(mValueGrid);

    mCurveEditor = new ZCurveEditor();
    mCurveEditor->SetDockType(ZDockType::Fill);
    mCurveEditor->SetMargins(2, 2, 2, 2);
    table->GetCell(1, 4)->SetChild(mCurveEditor);

    AttachChild(table);
    NotificationManager::Instance().Subscribe("UpdateKeyValues", this, [this](const Any&) {
        UpdateKeyValues();
        MarkModified();
    });
    UpdateLayersView();
}

// The animation and the notification manager can outlive this widget, and their handlers capture
// this, so every subscription made in the constructor is ended here. The curve editor also lets go
// of the interpolator it was showing.
ZTimeLine::~ZTimeLine()
{
    NotificationManager::Instance().UnsubscribeAll(this);
    if (mAnimation)
    {
        mAnimation->mOnPlay.Unsubscribe(this);
        mAnimation->mOnTimeChanged.Unsubscribe(this);
        mAnimation->mOnPause.Unsubscribe(this);
    }
    MarkModified();
    if (mCurveEditor)
        mCurveEditor->SetInterpolator(nullptr);
}

void ZTimeLine::MarkModified()
{
    if (mDescriptor)
        mDescriptor->SetDirty(true);
}

// The panel's width cut to whole units and never below 0. Callers that divide by it must test for
// 0 themselves.
int ZTimeLine::GetPanelWidth() const
{
    return mPanel ? std::max(0, int(mPanel->GetSize().x)) : 0;
}

// Maps seconds to a panel column, dropping the fraction: with a duration of 4 and a width of 200,
// 1.03 s is 51.5 and gives 51. The negated test also catches a NaN duration. Times outside the
// duration are not clamped and land outside the panel.
int ZTimeLine::TimeToX(float time) const
{
    const float duration = mAnimation ? mAnimation->Duration() : 0.0f;
    if (!(duration > 0.0f))
        return 0;
    return int(time / duration * float(GetPanelWidth()));
}

// The inverse of TimeToX for the cursor column: column 50 of 200 with a duration of 4 is 1.0 s.
// The steps are whole columns, here 0.02 s, so the result can differ slightly from the animation's
// own CurrentTime.
float ZTimeLine::CursorTime() const
{
    const int width = GetPanelWidth();
    const float duration = mAnimation ? mAnimation->Duration() : 0.0f;
    if (width <= 0 || !(duration > 0.0f))
        return 0.0f;
    return duration * float(mCursorX) / float(width);
}

std::string ZTimeLine::GetTimeLabel() const
{
    return "Time: " + Format2(CursorTime()) + "s";
}

// Derives the cursor column from the animation's current time. With clamp the cursor stays within
// the panel, as OnResize wants; without it, as in the signal handlers, a time beyond the duration
// may put it outside the visible width.
void ZTimeLine::RecomputeCursor(bool clamp)
{
    const float duration = mAnimation ? mAnimation->Duration() : 0.0f;
    if (!(duration > 0.0f))
    {
        mCursorX = 0;
        return;
    }
    const int width = GetPanelWidth();
    const float x = float(width) * mAnimation->CurrentTime() / duration;
    // A time far past the duration must not overflow the conversion.
    mCursorX = int(std::clamp(x, clamp ? 0.0f : -1e6f, clamp ? float(width) : 1e6f));
}

// mCursorX is a pixel column and loses its meaning when the width changes, so it is worked out
// again from the time.
void ZTimeLine::OnResize(vec2& /*newSize*/)
{
    RecomputeCursor(true);
}

void ZTimeLine::OnKeyEvent(ZKeyboardEvent* event)
{
    if (event)
        event->SetHandled(true);
}

ZTreeViewAnimationNode* ZTimeLine::AddLayerRow(ZNode2D* node, ZAnimationLayer* layer)
{
    ZTreeViewAnimationNode* row = new ZTreeViewAnimationNode(mLayersView, node, layer);
    row->mOnContextMenu = [this](ZContextMenu* menu) { FillLayerMenu(menu); };
    mLayersView->AttachChild(row);
    return row;
}

// The click handler shows the channel's value at the current time in the value grid, and
// SetTimeFromMouse runs it again as the cursor moves. It holds a bare channel pointer, so a row
// must not outlive its channel; DeleteRow removes both together.
ZTreeViewAnimationNode* ZTimeLine::AddChannelRow(ZTreeViewAnimationNode* layerRow, ZAnimationChannelBase* channel)
{
    ZTreeViewAnimationNode* row = new ZTreeViewAnimationNode(mLayersView, channel);
    row->mOnClick = [this, channel] {
        if (!mAnimation || !mValueGrid)
            return;
        mValueGrid->SetObject(channel->GetValueAt(mAnimation->CurrentTime()));
        mValueGrid->Update();
    };
    layerRow->AttachChild(row);
    return row;
}

// Rebuilds the tree from the descriptor. A layer whose node cannot be found is reported on the
// standard output and gets no rows, so its keys are neither drawn nor hit by the mouse, though
// they stay in the descriptor.
void ZTimeLine::UpdateLayersView()
{
    mLayersView->DetachAllChilds();
    if (!mDescriptor || !mAnimation)
        return;
    for (ZAnimationLayer* layer : mDescriptor->GetLayers())
    {
        ZNode2D* node = mAnimation->GetLayerNode(layer);
        if (!node)
        {
            std::printf("ERROR: Animation layer node NOT found: '%s'\n", layer->GetNodePath().c_str());
            continue;
        }
        ZTreeViewAnimationNode* row = AddLayerRow(node, layer);
        for (ZAnimationChannelBase* channel : layer->GetChannels())
            AddChannelRow(row, channel);
    }
}

// ForEachItem offers no way to stop early here, so the walk goes on after a match and the first
// row found is kept. Null is the answer for a channel without a row.
ZTreeViewAnimationNode* ZTimeLine::GetTreeNodeByChannel(ZAnimationChannelBase* channel)
{
    ZTreeViewAnimationNode* found = nullptr;
    if (!channel)
        return nullptr;
    mLayersView->ForEachItem([&](ZTreeViewItem* item) {
        auto* row = dynamic_cast<ZTreeViewAnimationNode*>(item);
        if (!found && row && row->mChannel == channel)
            found = row;
    });
    return found;
}

// Top and height of a tree row in panel coordinates, which keeps the keys level with their row in
// the neighbouring cell. The item's body is measured when it has one, otherwise the widget itself.
// A row at world y 140 beside a panel at 101 gives a top of 39.
std::pair<float, float> ZTimeLine::GetRowSpan(ZWidget* row) const
{
    auto* item = dynamic_cast<ZTreeViewItem*>(row);
    ZWidget* body = item && item->GetBody() ? static_cast<ZWidget*>(item->GetBody()) : row;
    const ZRectF rect = body->GetWorldRect();
    const ZRectF panel = mPanel->GetWorldRect();
    return { rect.mPosition.y - panel.mPosition.y, rect.mSize.y };
}

vec2 ZTimeLine::ToPanel(const vec2& window) const
{
    const ZRectF panel = mPanel->GetWorldRect();
    return window - panel.mPosition;
}

// Walks the keys of channels that have a tree row, passing the key, its column and the row's top
// and height. The visitor returns false to end the whole walk, not just the current channel. The
// row is looked up once per channel because that lookup scans the tree.
void ZTimeLine::ForEachShownKey(const std::function<bool(ZAnimationKeyInterface*, float, float, float)>& visit)
{
    if (!mDescriptor)
        return;
    for (ZAnimationLayer* layer : mDescriptor->GetLayers())
    {
        for (ZAnimationChannelBase* channel : layer->GetChannels())
        {
            ZTreeViewAnimationNode* row = GetTreeNodeByChannel(channel);
            if (!row)
                continue;
            const auto [top, height] = GetRowSpan(row);
            for (ZAnimationKeyInterface* key : channel->GetKeys())
            {
                if (!visit(key, float(TimeToX(key->GetTime())), top, height))
                    return;
            }
        }
    }
}

// The first key in layer, channel and key order wins when several overlap. A hit lies strictly
// inside the row's height and within 3 points to either side: with the mouse at 100, columns 97 to
// 103 count. Returning false after a hit ends the walk.
ZAnimationKeyInterface* ZTimeLine::GetKeyUnderMouse()
{
    ZAnimationKeyInterface* hit = nullptr;
    ForEachShownKey([&](ZAnimationKeyInterface* key, float x, float top, float height) {
        if (mMouse.y > top && mMouse.y < top + height && x >= mMouse.x - 3.0f && x <= mMouse.x + 3.0f)
            hit = key;
        return hit == nullptr;
    });
    return hit;
}

std::vector<ZAnimationKeyInterface*> ZTimeLine::GetKeysInSelectionRect()
{
    std::vector<ZAnimationKeyInterface*> keys;
    // The drag may run in either direction, so the corners are sorted first. A key is taken when
    // its centre, the middle of its row, lies in the rectangle or on its edge.
    const float x0 = std::min(mPressPosition.x, mMouse.x), x1 = std::max(mPressPosition.x, mMouse.x);
    const float y0 = std::min(mPressPosition.y, mMouse.y), y1 = std::max(mPressPosition.y, mMouse.y);
    ForEachShownKey([&](ZAnimationKeyInterface* key, float x, float top, float height) {
        const float y = top + height / 2.0f;
        if (x >= x0 && x <= x1 && y >= y0 && y <= y1)
            keys.push_back(key);
        return true;
    });
    return keys;
}

// The pressed key counts as selected as long as the selection is not empty, even if it is not
// listed there. A null key is not selected, although the list may hold a null entry after a press
// on an empty spot.
bool ZTimeLine::IsKeySelected(const ZAnimationKeyInterface* key) const
{
    if (!key || mSelectedKeys.empty())
        return false;
    if (key == mPressedKey.get())
        return true;
    return std::any_of(mSelectedKeys.begin(), mSelectedKeys.end(),
                       [key](const ptr<ZAnimationKeyInterface>& selected) { return selected.get() == key; });
}

// Moves the cursor to the mouse and the animation to the cursor. mCursorX has to be set first
// because CursorTime reads it.
void ZTimeLine::SetTimeFromMouse()
{
    const int width = GetPanelWidth();
    mCursorX = std::clamp(int(mMouse.x), 0, width);
    if (mAnimation)
    {
        mAnimation->Rewind(CursorTime());
        mAnimation->UpdateChannels();
    }
    // With one channel row selected, its click handler runs again so that the value grid shows the
    // value at the new time. Layer rows have no such handler and are passed over.
    const std::vector<ZTreeViewItem*> selected = mLayersView->GetSelectedList();
    if (selected.size() == 1)
    {
        if (auto* row = dynamic_cast<ZTreeViewAnimationNode*>(selected[0]); row && row->mOnClick)
            row->mOnClick();
    }
}

void ZTimeLine::DeleteKey(ZAnimationKeyInterface* key)
{
    if (!mDescriptor || !key)
        return;
    // The channel may hold the last other reference, so this one keeps the key alive while the
    // search goes on comparing its address.
    ptr<ZAnimationKeyInterface> keep(key);
    for (ZAnimationLayer* layer : mDescriptor->GetLayers())
    {
        for (ZAnimationChannelBase* channel : layer->GetChannels())
        {
            const std::vector<ZAnimationKeyInterface*>& keys = channel->GetKeys();
            const auto found = std::find(keys.begin(), keys.end(), key);
            if (found == keys.end())
                continue;
            channel->RemoveKey(int(found - keys.begin()));
            // The curve editor may be showing this key's interpolator, so it is emptied as the key
            // goes.
            mCurveEditor->SetInterpolator(nullptr);
            MarkModified();
        }
    }
}

// Runs on the "UpdateKeyValues" notification and records the scene in the keys: in each channel
// with a key near the current time, that key takes the node's present property value. Where the
// node is missing or the value cannot be read, the key keeps its old one.
void ZTimeLine::UpdateKeyValues()
{
    if (!mDescriptor || !mAnimation || !mPanel)
        return;
    const float width = mPanel->GetSize().x;
    const float tolerance = width > 0.0f ? kCursorTolerance / width : 0.0f;
    for (ZAnimationLayer* layer : mDescriptor->GetLayers())
    {
        ZNode2D* node = mAnimation->GetLayerNode(layer);
        for (ZAnimationChannelBase* channel : layer->GetChannels())
        {
            ZAnimationKeyInterface* key = channel->FindNearestKey(mAnimation->CurrentTime(), tolerance);
            if (!key || !node)
                continue;
            const Any value = GetAnimatedPropertyValue(node, channel->GetName());
            if (!value.IsNull())
                key->SetEndValue(value);
        }
    }
}

// Must follow changes to key times, since dragging can carry one key past another. The channels
// are sorted before the animation is updated, so it works with ordered keys.
void ZTimeLine::SortAndApply()
{
    if (!mDescriptor)
        return;
    for (ZAnimationLayer* layer : mDescriptor->GetLayers())
    {
        for (ZAnimationChannelBase* channel : layer->GetChannels())
            channel->SortKeys();
    }
    if (mAnimation)
        mAnimation->UpdateChannels();
}

void ZTimeLine::OnPanelMouseEvent(ZMouseEvent* event)
{
    if (!event)
        return;
    // Stored for every event type, pressed or not, because hit testing, the selection rectangle
    // and dragging all read mMouse and not the event.
    mMouse = ToPanel(event->mPosition);
    const float duration = mAnimation ? mAnimation->Duration() : 0.0f;
    switch (event->mType)
    {
    case ZMouseEventType::MouseDown:
    {
        if (event->mButton != ZMouseButton::Left || mMousePressed)
            return;
        mMousePressed = true;
        mPressPosition = mMouse;
        event->SetHandled(true);
        ZAnimationKeyInterface* hit = GetKeyUnderMouse();
        // Pressing a key that is already selected keeps the selection, so a group picked with the
        // rectangle can be dragged by one of its members. Otherwise the selection becomes just the
        // key hit. A press on an empty spot stores a null entry, so loops over the list must allow
        // for null.
        if (!IsKeySelected(hit))
        {
            mSelectedKeys.clear();
            mSelectedKeys.push_back(ptr<ZAnimationKeyInterface>(hit));
        }
        mPressedKey = hit;
        const bool single = hit && mSelectedKeys.size() == 1;
        // With the duplicate key held, the pressed key is cloned through JSON and the clone is
        // added to the same channel at the same time. The clone then becomes the pressed and
        // selected key, so the drag carries it away and the original stays put. If the clone
        // cannot be made, the press acts as an ordinary one on the original.
        if (single && gKeyboard.IsKeyDown(kKeyDuplicate))
        {
            ptr<ZAnimationKeyInterface> copy;
            try
            {
                const Any read = DeserializeFromJson(SerializeToJson(Any(hit)));
                if (!read.IsNull())
                    copy = AnyCast<ZAnimationKeyInterface*>(read);
            }
            catch (const std::exception&)
            {
                copy = nullptr;
            }
            if (copy && hit->GetChannel())
            {
                MarkModified();
                mDuplicatedKey = copy;
                mPressedKey = copy;
                mSelectedKeys.assign(1, copy);
                hit->GetChannel()->AddKey(copy.get());
            }
        }
        // The curve editor edits a single key, so a group or an empty spot clears it. mPressedKey
        // is read here and not hit, because it may by now be the duplicate.
        mCurveEditor->SetInterpolator(single ? mPressedKey->GetInterpolator().get() : nullptr);
        ZUIManager::Instance()->SetFocus(mPanel);
        return;
    }
    case ZMouseEventType::MouseUp:
        if (event->mButton != ZMouseButton::Left || !mMousePressed)
            return;
        // Ends the cyan colouring of a fresh copy. mPressedKey and the selection remain, so the
        // keys can still be deleted from the keyboard.
        mDuplicatedKey = nullptr;
        mMousePressed = false;
        event->SetHandled(true);
        return;
    case ZMouseEventType::MouseMove:
    {
        if (!mMousePressed)
            return;
        // The press began on an empty spot: the drag either draws a selection rectangle, once it
        // is longer than 2 points and the box key is held, or moves the time cursor.
        if (!mPressedKey)
        {
            const vec2 moved = mMouse - mPressPosition;
            const bool dragged = std::sqrt(moved.x * moved.x + moved.y * moved.y) > 2.0f;
            if (dragged && gKeyboard.IsKeyDown(kKeyBoxSelect))
            {
                mPressedKey = nullptr;
                mSelectedKeys.clear();
                // The selection is rebuilt from the rectangle on each move, so keys that fall
                // outside again are dropped.
                for (ZAnimationKeyInterface* key : GetKeysInSelectionRect())
                    mSelectedKeys.push_back(ptr<ZAnimationKeyInterface>(key));
            }
            else
                SetTimeFromMouse();
        }
        else
        {
            const int width = GetPanelWidth();
            if (!mSelectedKeys.empty() && width > 0)
            {
                // Read before the loop, because the loop changes the pressed key's own time and
                // the later offsets would then be wrong.
                const float pressed = mPressedKey->GetTime();
                const float g = std::clamp(mMouse.x, 0.0f, float(width)) / float(width);
                for (const ptr<ZAnimationKeyInterface>& key : mSelectedKeys)
                {
                    // Keeps the spacing within the group. With a duration of 4, a width of 200 and
                    // the mouse at 100, the pressed key goes to 2.0 s; if it was at 1.5, a
                    // companion at 1.75 goes to 2.25.
                    if (key)
                        key->SetTime(g * duration + (key->GetTime() - pressed));
                }
                // The pressed key itself moves once even when the selection does not list it.
                if (!IsKeySelected(mPressedKey.get()))
                    mPressedKey->SetTime(g * duration);
                MarkModified();
            }
            SortAndApply();
        }
        event->SetHandled(true);
        return;
    }
    default:
        return;
    }
}

void ZTimeLine::OnPanelKeyEvent(ZKeyboardEvent* event)
{
    if (!event)
        return;
    // Deletion happens on release of the delete key. DeleteKey ignores the null entry that a press
    // on an empty spot leaves in the selection.
    if (event->mType == ZKeyboardEventType::KeyUp && event->GetKeyCode() == kKeyDelete)
    {
        const std::vector<ptr<ZAnimationKeyInterface>> selected = mSelectedKeys;
        for (const ptr<ZAnimationKeyInterface>& key : selected)
            DeleteKey(key.get());
    }
    event->SetHandled(true);
}

// Paints from back to front: background, rows with their keys, cursor line, selection rectangle,
// cursor handle, then the time labels. y0, the top of the layer tree in panel coordinates, is the
// base line, and the ruler is drawn at fixed offsets above it.
void ZTimeLine::DrawPanel()
{
    if (!mPanel)
        return;
    const vec2 size = mPanel->GetSize();
    const float wf = size.x, h = size.y;
    const float y0 = GetRowSpan(mLayersView).first;
    const float duration = mAnimation ? mAnimation->Duration() : 0.0f;
    const int width = GetPanelWidth();
    gRender.FillRect(vec2(0.0f, 0.0f), size, kWhite);
    gRender.DrawLine(vec2(0.0f, y0), vec2(wf, y0), kBlack);
    const float tolerance = width > 0 ? kCursorTolerance / float(width) : 0.0f;
    mLayersView->ForEachItem([&](ZTreeViewItem* item) {
        auto* row = dynamic_cast<ZTreeViewAnimationNode*>(item);
        if (!row || !row->IsVisibleInHierarchy())
            return;
        const auto [top, height] = GetRowSpan(row);
        // A layer row is just a grey band; keys belong to the channel rows, which get a line
        // through their middle, red when selected.
        if (row->mIsNode)
        {
            gRender.FillRect(vec2(0.0f, top), vec2(wf - 1.0f, height), kGrey);
            return;
        }
        const float ym = top + height / 2.0f;
        gRender.DrawLine(vec2(0.0f, ym), vec2(wf - 1.0f, ym), row->IsSelected() ? kRed : kGrey);
        if (!row->mChannel)
            return;
        ZAnimationKeyInterface* atCursor =
            row->mChannel->FindNearestKey(mAnimation ? mAnimation->CurrentTime() : 0.0f, tolerance);
        const float yk = std::floor(ym);
        for (ZAnimationKeyInterface* key : row->mChannel->GetKeys())
        {
            const float x = float(TimeToX(key->GetTime()));
            // A key is a diamond 10 points wide and high, made of two triangles sharing the line
            // from left to right. Its centre is the same column and nearly the same height that
            // the hit tests use.
            const vec2 left(x - 5.0f, yk), up(x, yk - 5.0f), right(x + 5.0f, yk), down(x, yk + 5.0f);
            // The grey of the key at the cursor wins over the cyan of a fresh copy, and that over
            // the usual orange. Selection shows in the outline, so it stays visible with each of
            // these fills.
            const vec4 fill = key == atCursor ? kGrey : key == mDuplicatedKey.get() ? kCyan : kOrange;
            gRender.FillTriangle(left, up, right, fill);
            gRender.FillTriangle(left, right, down, fill);
            const vec4 outline = IsKeySelected(key) ? kRed : kBlack;
            gRender.DrawLine(left, up, outline);
            gRender.DrawLine(up, right, outline);
            gRender.DrawLine(right, down, outline);
            gRender.DrawLine(down, left, outline);
        }
    });
    const float cx = float(mCursorX);
    gRender.DrawLine(vec2(cx, y0 - 2.0f), vec2(cx, h), kOrange);
    gRender.DrawLine(vec2(0.0f, y0 - 13.0f), vec2(wf, y0 - 13.0f), kBlack);
    if (mMousePressed && gKeyboard.IsKeyDown(kKeyBoxSelect))
    {
        const vec2 moved = mMouse - mPressPosition;
        if (std::sqrt(moved.x * moved.x + moved.y * moved.y) > 2.0f)
            gRender.DrawRect(mPressPosition, moved, kRed);
    }
    gRender.FillTriangle(vec2(cx - 5.0f, y0 - 12.0f), vec2(cx, y0 - 2.0f), vec2(cx + 5.0f, y0 - 12.0f), kOrange);

    if (ZFont* font = ZFontManager::Instance().GetDefaultFont())
    {
        const ZRectF measured = font->MeasureText(L"0.00", vec2(0.0f, 0.0f));
        const float tw = measured.mSize.x, th = measured.mSize.y;
        const float yl = y0 - 15.0f;
        font->DrawText(UTF8ToWide(Format2(0.0f)), vec2(5.0f, yl - th), kBlack);
        font->DrawText(UTF8ToWide(Format2(duration)), vec2(wf - tw - 5.0f, yl - th), kBlack);
        // Marks are spaced by the width of "0.00" plus 10 so that short labels do not touch. With
        // a text width of 24 the step is 34; on a 200-wide panel marks fall at 34, 68, 102 and
        // 136, as the next, 170, is not below 166, which leaves room for the end label. At a
        // duration of 4 the first reads 0.68. The test of step keeps a zero step from looping
        // forever.
        const int step = int(tw + 10.0f);
        for (int u = step; step > 0 && width > 0 && u < width - step; u += step)
        {
            font->DrawText(UTF8ToWide(Format2(duration * float(u) / float(width))), vec2(float(u) + 2.0f, yl - th), kTick);
            gRender.DrawLine(vec2(float(u), y0 - 20.0f), vec2(float(u), y0 - 14.0f), kTick);
        }
    }
    if (ZFont* font = ZFontManager::Instance().GetFont("segoeui", 13))
        font->DrawText(UTF8ToWide(GetTimeLabel()), vec2(5.0f, 0.0f), kBlack);
}

// ---- layers, channels and keys ----

bool ZTimeLine::CanAddNode(ZNode2D* node)
{
    ZNode2D* root = mAnimation ? mAnimation->GetRootNode() : nullptr;
    if (!node || !root || (node != root && !node->IsChildOf(root)))
        return false;
    bool shown = false;
    mLayersView->ForEachItem([&](ZTreeViewItem* item) {
        auto* row = dynamic_cast<ZTreeViewAnimationNode*>(item);
        shown = shown || (row && row->mIsNode && row->mNode == node);
    });
    return !shown;
}

void ZTimeLine::AddNodeToAnimation(ZNode2D* node)
{
    ZNode2D* root = mAnimation ? mAnimation->GetRootNode() : nullptr;
    // CanAddNode would refuse these cases too, but it gives no reason; testing them first lets the
    // user see which message applies.
    if (!node || !root || !mDescriptor || (node != root && !node->IsChildOf(root)))
    {
        if (gPlatform)
            gPlatform->ShowMessageBox("Error", "Node must be child of animation root!");
        return;
    }
    if (!CanAddNode(node))
    {
        if (gPlatform)
            gPlatform->ShowMessageBox("Error", "Node already in animation");
        return;
    }
    ZAnimationLayer* layer = new ZAnimationLayer();
    ptr<ZAnimationLayer> keep(layer);
    AddLayerRow(node, layer);
    mDescriptor->AddLayer(layer);
    const std::string rootPath = root->GetPath();
    std::string path = node->GetPath();
    // The layer stores its path relative to the root: with a root at "a/b", a node at "a/b/c" is
    // stored as "/c" and the root itself as an empty path. The lookup below puts the root's name
    // in front again.
    path = path.compare(0, rootPath.size(), rootPath) == 0 ? path.substr(rootPath.size()) : path;
    layer->SetNodePath(path);
    // This gives the open animation an instance for the new layer at once. If the lookup fails,
    // the layer stays in the descriptor without an instance.
    if (ZNode2D* bound = root->FindNode(root->GetName() + path))
        mAnimation->GetLayerInstances().push_back(ptr<ZAnimationLayerInstance>(new ZAnimationLayerInstance(bound, layer, bound != root)));
    MarkModified();
}

// Works on the one selected channel row and uses the cursor's time. The node comes from the parent
// layer row; when its value cannot be read, the key is still created and keeps the value CreateKey
// gave it.
void ZTimeLine::AddKeyAtCursor()
{
    const std::vector<ZTreeViewItem*> selected = mLayersView->GetSelectedList();
    if (selected.size() != 1)
        return;
    auto* row = dynamic_cast<ZTreeViewAnimationNode*>(selected[0]);
    if (!row || row->mIsNode || !row->mChannel)
        return;
    auto* layerRow = dynamic_cast<ZTreeViewAnimationNode*>(row->GetParent());
    const int index = row->mChannel->CreateKey(CursorTime());
    const Any value = GetAnimatedPropertyValue(layerRow ? layerRow->mNode : nullptr, row->mChannel->GetName());
    if (!value.IsNull())
        row->mChannel->SetKeyValue(index, value);
}

// Removes a layer or a channel along with what the running animations built from it, then its tree
// row. Every animation of the descriptor is visited, not just the one open here, because instances
// and connectors refer to the layer or channel by pointer.
void ZTimeLine::DeleteRow(ZTreeViewAnimationNode* row)
{
    if (!mDescriptor || !row)
        return;
    // Detaching the row from the tree may drop its last other reference, so it is held until the
    // function ends.
    ptr<ZTreeViewAnimationNode> keepRow(row);
    MarkModified();
    mCurveEditor->SetInterpolator(nullptr);
    if (row->mIsNode)
    {
        // Holds the layer past the Dereference below, so its address can still be compared with
        // those in the instances.
        ptr<ZAnimationLayer> layer(row->mLayer);
        std::vector<ZAnimationLayer*>& layers = mDescriptor->GetLayers();
        const auto found = std::find(layers.begin(), layers.end(), row->mLayer);
        if (found != layers.end())
        {
            layers.erase(found);
            // The descriptor's list held one reference.
            layer->Dereference();
        }
        for (ZAnimation* animation : mDescriptor->GetAnimations())
        {
            auto& instances = animation->GetLayerInstances();
            instances.erase(std::remove_if(instances.begin(), instances.end(),
                                           [&](const ptr<ZAnimationLayerInstance>& instance) {
                                               return instance->GetLayer() == layer.get();
                                           }),
                            instances.end());
        }
    }
    else if (auto* layerRow = dynamic_cast<ZTreeViewAnimationNode*>(row->GetParent()); layerRow && layerRow->mLayer)
    {
        ZAnimationChannelBase* channel = row->mChannel;
        for (ZAnimation* animation : mDescriptor->GetAnimations())
        {
            for (const ptr<ZAnimationLayerInstance>& instance : animation->GetLayerInstances())
            {
                if (instance->GetLayer() != layerRow->mLayer)
                    continue;
                // The connectors that refer to the channel go first and the channel itself after
                // them, so none is left pointing at a removed channel.
                auto& connectors = instance->GetConnectors();
                connectors.erase(std::remove_if(connectors.begin(), connectors.end(),
                                                [&](const ptr<ZNodeChannelConnectorBase>& connector) {
                                                    return connector && connector->GetChannel() == channel;
                                                }),
                                 connectors.end());
            }
        }
        layerRow->mLayer->RemoveChannel(channel);
    }
    if (ZNode2D* parent = row->GetParent())
        parent->DetachChild(row);
}

// The items act on the one selected row, which need not be the row whose handler was called. With
// no selection or several rows selected, the menu gets nothing from here.
void ZTimeLine::FillLayerMenu(ZContextMenu* menu)
{
    const std::vector<ZTreeViewItem*> selected = mLayersView->GetSelectedList();
    if (!menu || selected.size() != 1)
        return;
    auto* row = dynamic_cast<ZTreeViewAnimationNode*>(selected[0]);
    if (!row)
        return;
    // The menu callbacks run later and copy this reference, which keeps the row alive until the
    // menu lets go of them.
    ptr<ZTreeViewAnimationNode> held(row);
    if (row->mIsNode && row->mNode && row->mLayer)
    {
        std::vector<std::string> names;
        row->mNode->GetAnimatableProperties(names);
        for (const std::string& name : names)
        {
            // A layer has at most one channel per property through this menu: names that already
            // have one are not offered.
            if (row->mLayer->FindChannel(name))
                continue;
            menu->AddItem(L"Add " + UTF8ToWide(name), Icon(PropertyIcon(name)), [this, held, name](ZContextMenuItem*) {
                MarkModified();
                ZMetaData* type = nullptr;
                // Called just for the property's type, which Create needs to make a matching
                // channel; the value itself is dropped.
                GetAnimatedPropertyValue(held->mNode, name, &type);
                ptr<ZAnimationChannelBase> channel = ZAnimationChannelBase::Create(name, type);
                if (!channel)
                    return;
                held->mLayer->AddChannel(channel.get());
                AddChannelRow(held.get(), channel.get());
            });
        }
        menu->AddSeparator();
    }
    else if (!row->mIsNode)
    {
        menu->AddItem(L"Add Key", Icon("images/add.png"), [this](ZContextMenuItem*) { AddKeyAtCursor(); });
        menu->AddSeparator();
    }
    else
        return;
    menu->AddItem(L"Delete", Icon("images/delete.png"), [this, held](ZContextMenuItem*) { DeleteRow(held.get()); });
}
