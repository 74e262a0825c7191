// The animation time line: the keyframe editor of one playing animation. Its layers view lists a
// row per animated node (layer) with a row per channel under it; the panel beside it draws each
// channel's keys as diamonds on a time axis with a ruler and a cursor that scrubs the animation. Keys
// are pressed, dragged as a group, duplicated (key 129 held), box-selected (key 130 held) and
// deleted (key 144); "UpdateKeyValues" stores the edited nodes' values into the keys at the cursor.
// The layer rows' menu adds channels, keys and deletes; the editor view adds nodes as layers. A
// duration of 0 puts every key and the cursor at x 0.
#pragma once

#include "core/Any.h"
#include "core/ptr.h"
#include "widgets/ZTreeViewItem.h"
#include "widgets/ZWidget.h"

#include <functional>
#include <string>
#include <vector>

class ZAnimation;
class ZAnimationChannelBase;
class ZAnimationDescriptor;
class ZAnimationKeyInterface;
class ZAnimationLayer;
class ZButton;
class ZContextMenu;
class ZCurveEditor;
class ZPropertyGrid;
class ZTreeView;

// A blank surface whose drawing and input come from its owner's callbacks.
class ZAnimationPanel : public ZWidget
{
public:
    ZAnimationPanel();
    ~ZAnimationPanel() override;
    void Draw() override;
    void OnMouseEvent(ZMouseEvent* event) override;
    void OnKeyEvent(ZKeyboardEvent* event) override;

    std::function<void()> mOnDraw;
    std::function<void(ZMouseEvent*)> mOnMouseEvent;
    std::function<void(ZKeyboardEvent*)> mOnKeyEvent;
};

// One row of the layers view: a layer (the node it animates) or one of its channels.
class ZTreeViewAnimationNode : public ZTreeViewItem
{
public:
    ZTreeViewAnimationNode(ZTreeView* tree, ZNode2D* node, ZAnimationLayer* layer);
    ZTreeViewAnimationNode(ZTreeView* tree, ZAnimationChannelBase* channel);
    ~ZTreeViewAnimationNode() override;
    void OnContextMenu(ZContextMenu* menu) override;
    void OnMouseEvent(ZMouseEvent* event) override;

    bool mIsNode = false;
    ZNode2D* mNode = nullptr;
    ZAnimationLayer* mLayer = nullptr;
    ZAnimationChannelBase* mChannel = nullptr;
    std::function<void()> mOnClick;
    std::function<void(ZContextMenu*)> mOnContextMenu;
};

class ZTimeLine : public ZWidget
{
public:
    static constexpr int kKeyDuplicate = 129;
    static constexpr int kKeyBoxSelect = 130;
    static constexpr int kKeyDelete = 144;

    ZTimeLine(ZAnimation* animation, const std::string& filePath);
    ~ZTimeLine() override;

    void OnResize(vec2& newSize) override;
    void OnKeyEvent(ZKeyboardEvent* event) override;

    void UpdateLayersView();
    ZTreeViewAnimationNode* GetTreeNodeByChannel(ZAnimationChannelBase* channel);
    // Stores the current values of the animated properties into the keys at the cursor.
    void UpdateKeyValues();
    void DeleteKey(ZAnimationKeyInterface* key);
    ZAnimationKeyInterface* GetKeyUnderMouse();
    std::vector<ZAnimationKeyInterface*> GetKeysInSelectionRect();
    bool IsKeySelected(const ZAnimationKeyInterface* key) const;
    void SetTimeFromMouse();
    // The pointer as the panel last saw it, in its own space.
    void SetMouse(const vec2& panelPoint) { mMouse = panelPoint; }

    // The node is the animation's root or below it, and no layer row shows it yet.
    bool CanAddNode(ZNode2D* node);
    void AddNodeToAnimation(ZNode2D* node);
    // "Add Key" of the selected channel row: a key at the cursor holding the property's value.
    void AddKeyAtCursor();
    // The layer rows' menu, built for the one selected row.
    void FillLayerMenu(ZContextMenu* menu);

    // The panel's handlers and drawing.
    void OnPanelMouseEvent(ZMouseEvent* event);
    void OnPanelKeyEvent(ZKeyboardEvent* event);
    void DrawPanel();

    // Time axis: x = t / duration × W (0 for a duration of 0), W the panel's width truncated.
    int GetPanelWidth() const;
    int TimeToX(float time) const;
    float CursorTime() const;
    std::string GetTimeLabel() const;
    // A row's (or the layers view's) top and height in the panel's space.
    std::pair<float, float> GetRowSpan(ZWidget* row) const;

    ZAnimation* GetAnimation() const { return mAnimation.get(); }
    ZAnimationDescriptor* GetDescriptor() const { return mDescriptor.get(); }
    const std::string& GetFilePath() const { return mFilePath; }
    ZTreeView* GetLayersView() const { return mLayersView; }
    ZAnimationPanel* GetPanel() const { return mPanel; }
    ZCurveEditor* GetCurveEditor() const { return mCurveEditor; }
    ZPropertyGrid* GetValueGrid() const { return mValueGrid; }
    ZButton* GetPlayButton() const { return mPlayButton; }
    const std::vector<ptr<ZAnimationKeyInterface>>& GetSelectedKeys() const { return mSelectedKeys; }
    ZAnimationKeyInterface* GetPressedKey() const { return mPressedKey.get(); }
    ZAnimationKeyInterface* GetDuplicatedKey() const { return mDuplicatedKey.get(); }
    int GetCursorX() const { return mCursorX; }

private:
    void MarkModified();
    void RecomputeCursor(bool clamp);
    ZTreeViewAnimationNode* AddLayerRow(ZNode2D* node, ZAnimationLayer* layer);
    ZTreeViewAnimationNode* AddChannelRow(ZTreeViewAnimationNode* layerRow, ZAnimationChannelBase* channel);
    void DeleteRow(ZTreeViewAnimationNode* row);
    void SortAndApply();
    // Every key of a channel that has a row, in layer, channel, key order, with its x and the row's
    // top and height in the panel, until the visitor returns false.
    void ForEachShownKey(const std::function<bool(ZAnimationKeyInterface*, float, float, float)>& visit);
    // The pointer in panel space, from a mouse event in window units.
    vec2 ToPanel(const vec2& window) const;

    bool mMousePressed = false;
    vec2 mPressPosition{ 0.0f, 0.0f };
    vec2 mMouse{ 0.0f, 0.0f };
    // Held: a deleted key stays alive while the selection names it.
    ptr<ZAnimationKeyInterface> mPressedKey;
    ptr<ZAnimationKeyInterface> mDuplicatedKey;
    std::vector<ptr<ZAnimationKeyInterface>> mSelectedKeys;
    ZTreeView* mLayersView = nullptr;
    ZPropertyGrid* mValueGrid = nullptr;
    ZAnimationPanel* mPanel = nullptr;
    ZCurveEditor* mCurveEditor = nullptr;
    ZButton* mPlayButton = nullptr;
    // Held, so that an animator removed while the time line is open never leaves it a freed animation.
    ptr<ZAnimation> mAnimation;
    // The animated root, held for the same reason: the nodes below it are held by the animation.
    ptr<ZNode2D> mRoot;
    ptr<ZAnimationDescriptor> mDescriptor;
    std::string mFilePath;
    int mCursorX = 0;
};

// The value of the animated property a channel of that name drives on the node: the node's own
// "CanBeAnimated" property, else a component's under "<component>.<property>". Empty when none.
Any GetAnimatedPropertyValue(ZNode2D* node, const std::string& name, ZMetaData** type = nullptr);
