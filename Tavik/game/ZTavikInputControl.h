// The creature's two invisible touch controls. Each half of the screen captures one touch at a time:
// the left one rolls (a floating stick or left and right areas), squeezes (the down area or a drag
// down) and floats (a drag up); the right one jumps, holds the grab wave and throws. Sizes are in
// centimetres and become design units of the scene view through the screen's density, so the
// controls have the same physical size on every screen; tablets double them.
#pragma once

#include "core/ZWeak.h"
#include "math/ZRectF.h"
#include "math/vec2.h"
#include "platform/ZEventListeners.h"

#include <string>

class ZComponentTavik;
class ZSceneView;
class ZTouchInfo;

// Touch: a floating stick on the left; Buttons: fixed areas.
struct ZTavikInputControlMode
{
    enum : int
    {
        Touch = 0,
        Buttons = 1,
    };
};

class ZTavikInputControl : public ZEventListenerTouch
{
public:
    explicit ZTavikInputControl(int priority);

    virtual void Draw() {}
    virtual void OnTouchUpdate(ZTouchEvent*) {}
    virtual bool AcceptTouch(ZTouchEvent*) { return false; }
    virtual ZRectF GetAreaRect(const std::string&) { return ZRectF(); }
    virtual void UpdateLayout() {}
    virtual void OnLayoutUpdated() {}

    void SetControlMode(int mode);
    int GetControlMode() const { return mMode; }
    // Forgets the captured touch and the three positions.
    void ClearTouch();
    void SetCreature(ZComponentTavik* creature);
    ZComponentTavik* GetCreature() const { return mCreature.Get(); }
    ZTouchInfo* GetTouch() const { return mTouch.Get(); }
    float GetVisibleAreaOffsetX() const { return mVisibleAreaOffsetX; }
    float GetScale() const { return mScale; }
    const vec2& GetStart() const { return mStart; }
    const vec2& GetAnchor() const { return mAnchor; }
    const vec2& GetCurrent() const { return mCurrent; }

    // Centimetres in design units of the creature's scene view.
    float CentimetresToDesign(float cm) const;
    // The creature's scene view, or null.
    ZSceneView* GetView() const;
    // Pixels per design unit (1 without a design resolution); the view's size in design units.
    float GetDesignScale() const;
    vec2 GetViewSize() const;

    // The captured touch; the touch table holds its record while the touch lasts.
    ZWeak<ZTouchInfo> mTouch;
    // Reads as null once the creature component goes.
    ZWeak<ZComponentTavik> mCreature;
    vec2 mStart;
    vec2 mAnchor;
    vec2 mCurrent;
    int mMode = ZTavikInputControlMode::Touch;
    float mScale = 1.0f;
    float mVisibleAreaOffsetX = 0.0f;

protected:
    void HandleTouch(ZTouchEvent* event);
    vec2 ToDesign(const vec2& window) const;
};

class ZTavikLeftInputControl : public ZTavikInputControl
{
public:
    explicit ZTavikLeftInputControl(int priority = 0) : ZTavikInputControl(priority) {}

    void Draw() override;
    void OnTouchUpdate(ZTouchEvent* event) override;
    bool AcceptTouch(ZTouchEvent* event) override;
    ZRectF GetAreaRect(const std::string& name) override;
    void UpdateLayout() override;

    float mMoveRadius = 0.0f;
    float mAntiGravityOffset = 0.0f;
    float mSqueezeOffset = 0.0f;
    vec2 mMoveAreaSize;
    float mDownAreaSize = 0.0f;
    float mStickOffsetX = 0.0f;
    float mStickValue = 0.0f;
    float mDownSize = 0.0f;
    ZRectF mMoveArea;
    ZRectF mLeftArea;
    ZRectF mDownArea;
    ZRectF mRightArea;

private:
    float mDrawDPI = -1.0f;
    bool mDrawDPIRead = false;
};

class ZTavikRightInputControl : public ZTavikInputControl
{
public:
    enum Mode : int
    {
        Normal = 0,
        Grab = 1,
    };

    explicit ZTavikRightInputControl(int priority = 0) : ZTavikInputControl(priority) {}

    void Draw() override;
    void OnTouchUpdate(ZTouchEvent* event) override;
    bool AcceptTouch(ZTouchEvent* event) override;
    ZRectF GetAreaRect(const std::string& name) override;
    void UpdateLayout() override;

    bool CanActivateSpikes() const { return mGrabArea.Contains(mAnchor); }
    bool IsTouchInJumpArea() const { return mJumpArea.Contains(mCurrent); }
    bool IsTouchInThrowArea() const { return mThrowArea.Contains(mCurrent); }
    int GetMode() const { return mRightMode; }

    int mRightMode = Normal;
    float mThrowAreaSize = 1.0f;
    float mGrabAreaSize = 1.0f;
    float mJumpAreaSize = 1.0f;
    bool mArmed = true;
    ZRectF mThrowArea;
    ZRectF mGrabArea;
    ZRectF mJumpArea;
};
