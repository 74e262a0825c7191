/*
 * Turns touches into creature commands. The base class captures one touch per control and keeps
 * its positions in design units; the left and right controls give them meaning. HandleTouch offers
 * a beginning touch to AcceptTouch, then passes that touch's moves and its end to OnTouchUpdate
 * before forgetting it. Both OnTouchUpdate methods switch off what they control when the node is
 * paused or the touch is over. Otherwise they recompute their areas before testing positions,
 * since the layout depends on the view and the screen.
 */
#include "game/ZTavikInputControl.h"

#include "core/ZKeepAlive.h"
#include "game/ZComponentTavik.h"
#include "platform/ZPlatform.h"
#include "platform/ZTouchInfo.h"
#include "render/ZRender.h"
#include "scene/ZNode2D.h"
#include "scene/ZScene.h"
#include "widgets/ZSceneView.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kInchesPerCentimetre = 0.39370078f;
// Screens with a larger diagonal (inches) are tablets: their controls are twice the size.
constexpr float kTabletDiagonal = 7.5f;
const vec4 kAreaColor(0.25f, 1.0f, 0.5f, 0.05f);

float ScreenDPI()
{
    // Without a platform the density is reported as -1, the same value that CentimetresToDesign
    // treats as unknown.
    return gPlatform ? gPlatform->GetScreenDPI() : -1.0f;
}

float WindowWidth()
{
    return gPlatform ? static_cast<float>(gPlatform->GetWindowWidth()) : 0.0f;
}

ZRectF SafeArea()
{
    return gPlatform ? gPlatform->GetScreenSafeArea() : ZRectF();
}

float Sign(float v)
{
    return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}

bool IsNodePaused(const ZComponentTavik* creature)
{
    return creature->GetOwner() && creature->GetOwner()->IsPaused();
}
} // namespace

// ---------------------------------------------------------------------------------------------------
// Base

ZTavikInputControl::ZTavikInputControl(int priority)
    : ZEventListenerTouch([this](ZTouchEvent* event) { HandleTouch(event); }, priority)
{
    // Without a platform the diagonal counts as 0, which leaves the scale at 1.
    const float diagonal = gPlatform ? gPlatform->GetScreenDiagonal() : 0.0f;
    mScale = diagonal > kTabletDiagonal ? 2.0f : 1.0f;
}

void ZTavikInputControl::ClearTouch()
{
    mTouch = nullptr;
    mStart = vec2();
    mAnchor = vec2();
    mCurrent = vec2();
}

void ZTavikInputControl::SetCreature(ZComponentTavik* creature)
{
    mCreature = creature;
}

void ZTavikInputControl::SetControlMode(int mode)
{
    if (mode == mMode)
        return;
    mMode = mode;
    // Positions gathered in one mode do not carry over to the other. A finger still down is no
    // longer followed, because only a new beginning can be captured.
    ClearTouch();
    if (mCreature.Get())
    {
        UpdateLayout();
        OnLayoutUpdated();
    }
}

ZSceneView* ZTavikInputControl::GetView() const
{
    ZComponentTavik* const creature = mCreature.Get();
    if (!creature || !creature->GetOwner())
        return nullptr;
    ZScene* scene = creature->GetOwner()->GetParentScene();
    return scene ? scene->GetView() : nullptr;
}

float ZTavikInputControl::GetDesignScale() const
{
    ZSceneView* view = GetView();
    if (!view || !view->IsDesignResolutionUsed())
        return 1.0f;
    const float scale = view->GetDesignResolutionScale();
    // Callers divide by this value, so a scale of zero or less is replaced by 1.
    return scale > 0.0f ? scale : 1.0f;
}

vec2 ZTavikInputControl::GetViewSize() const
{
    ZSceneView* view = GetView();
    // With no view to ask, the window size stands in, just as ToDesign then returns window
    // positions unchanged.
    if (!view)
        return gPlatform ? vec2(static_cast<float>(gPlatform->GetWindowWidth()), static_cast<float>(gPlatform->GetWindowHeight()))
                         : vec2();
    return view->IsDesignResolutionUsed() ? view->GetDesignResolution() : view->GetSize();
}

float ZTavikInputControl::CentimetresToDesign(float cm) const
{
    // An unknown density (-1) counts as none: sizes of 0, never negative ones.
    const float dpi = std::max(ScreenDPI(), 0.0f);
    // At 254 dots per inch, 1 cm is 100 pixels; with mScale 1 and a design scale of 2 that makes
    // 50 design units.
    return cm * kInchesPerCentimetre * dpi * mScale / GetDesignScale();
}

vec2 ZTavikInputControl::ToDesign(const vec2& window) const
{
    ZSceneView* view = GetView();
    return view ? view->WindowToDesign(window) : window;
}

void ZTavikInputControl::HandleTouch(ZTouchEvent* event)
{
    if (!mCreature.Get())
    {
        ClearTouch();
        return;
    }
    if (!event || !event->GetInfo())
        return;
    ZTouchInfo* info = event->GetInfo();
    // While a touch is captured, other fingers are ignored. With none captured only a beginning
    // passes, so a finger refused by AcceptTouch cannot be picked up later by moving.
    if (mTouch.Get() ? info != mTouch.Get() : event->mType != ZTouchEventType::Begin)
        return;
    switch (event->mType)
    {
    case ZTouchEventType::Begin:
        if (mTouch.Get() || !AcceptTouch(event))
            return;
        mTouch = info;
        // All three positions begin at the landing point. mCurrent then follows the finger, the
        // left stick may drag mStart along, and mAnchor stays put until the touch is cleared.
        mStart = mAnchor = mCurrent = ToDesign(info->GetStartLocation());
        OnTouchUpdate(event);
        return;
    case ZTouchEventType::Move:
    case ZTouchEventType::End:
    case ZTouchEventType::Cancel:
        mCurrent = ToDesign(info->GetLocation());
        // Runs before ClearTouch, so the subclass still has the positions when it handles the end
        // of the touch.
        OnTouchUpdate(event);
        if (event->mType != ZTouchEventType::Move)
            ClearTouch();
        return;
    default:
        mCurrent = ToDesign(info->GetLocation());
        ClearTouch();
        return;
    }
}

// ---------------------------------------------------------------------------------------------------
// Left: rolling, squeeze and anti-gravity

bool ZTavikLeftInputControl::AcceptTouch(ZTouchEvent* event)
{
    ZComponentTavik* const creature = mCreature.Get();
    if (creature && !creature->IsControlsEnabled())
        return false;
    // Compared in window coordinates, before any conversion to design units. The test is strict
    // here and inclusive in the right control, so a touch exactly on the middle line belongs to
    // the right one alone.
    return event && event->GetInfo() && event->GetInfo()->GetLocation().x < WindowWidth() / 2.0f;
}

ZRectF ZTavikLeftInputControl::GetAreaRect(const std::string& name)
{
    if (name == "left")
        return mLeftArea;
    if (name == "right")
        return mRightArea;
    if (name == "down")
        return mDownArea;
    return ZRectF();
}

void ZTavikLeftInputControl::UpdateLayout()
{
    if (!mCreature.Get())
        return;
    ZSceneView* view = GetView();
    const float ds = GetDesignScale();
    mVisibleAreaOffsetX = std::max(view ? view->GetDesignViewportOrigin().x : 0.0f, 0.0f);
    // The safe area comes in window units and is divided by the design scale; the viewport offset
    // is already in design units.
    const float x0 = mVisibleAreaOffsetX + SafeArea().mPosition.x / ds;
    const float w = CentimetresToDesign(mMoveAreaSize.x);
    const float h = CentimetresToDesign(mMoveAreaSize.y);
    // The down square may not be wider than what the move area has left beside it: a move width of
    // 5 cm and a down size of 3 cm give min(3, 2) = 2 cm.
    mDownSize = std::min(CentimetresToDesign(mDownAreaSize), CentimetresToDesign(mMoveAreaSize.x - mDownAreaSize));
    mMoveArea = ZRectF(x0, 0.0f, w, h);
    mLeftArea = ZRectF(x0, 0.0f, w / 2.0f, h);
    mRightArea = ZRectF(x0 + w / 2.0f, 0.0f, w / 2.0f, h);
    // Centred on the border between the left and right areas, so it overlaps both, and code
    // testing positions has to check it before them.
    mDownArea = ZRectF(x0 + w / 2.0f - mDownSize / 2.0f, 0.0f, mDownSize, mDownSize);
}

void ZTavikLeftInputControl::OnTouchUpdate(ZTouchEvent* event)
{
    ZComponentTavik* const creature = mCreature.Get();
    if (!creature)
        return;
    // Each switch posts, and a handler may remove the creature.
    const ptr<ZComponentTavik> keep = KeepAlive(creature);
    const bool acting = event && (event->mType == ZTouchEventType::Begin || event->mType == ZTouchEventType::Move);
    // An end or cancel counts as not acting, so lifting the finger releases squeeze, anti-gravity
    // and movement together, whichever of them was on.
    if (IsNodePaused(creature) || !acting)
    {
        creature->SetSqueezeEnabled(false);
        creature->SetAntiGravityEnabled(false);
        creature->StopMoving();
        return;
    }
    const bool wasSqueezing = creature->IsSqueezeEnabled();
    UpdateLayout();
    float w = 0.0f;
    if (mMode == ZTavikInputControlMode::Buttons)
    {
        const vec2 m = mDownArea.mPosition + mDownArea.mSize * 0.5f;
        const float half = mDownSize / 2.0f;
        // Tested with the landing point: a finger that came down in the circle squeezes and may
        // then slide out to roll while still squeezing. This control releases the squeeze only
        // when the touch ends or the node is paused.
        if ((m - mAnchor).Length() <= half && !wasSqueezing)
            creature->SetSqueezeEnabled(true);
        // The circle wins over the left and right areas it overlaps. A finger inside it, or
        // outside both areas, leaves the present movement as it is.
        if ((m - mCurrent).Length() <= half)
            return;
        if (mLeftArea.Contains(mCurrent))
            w = -1.0f;
        else if (mRightArea.Contains(mCurrent))
            w = 1.0f;
        else
            return;
    }
    else
    {
        const float r = std::max(CentimetresToDesign(mMoveRadius), 0.0f);
        const vec2 offset = mCurrent - mStart;
        const float distance = offset.Length();
        // The base is dragged along so that it is never more than r from the finger: with r = 10
        // and an offset of (20, 0), mStart ends 10 to the left of mCurrent. Since r is at least 0,
        // distance is above 0 here and the division is valid.
        if (distance > r)
            mStart = mCurrent - offset * (r / distance);
        const float dx = mCurrent.x - mStart.x;
        mStickOffsetX = dx;
        // Without a radius (no density known) the stick is all or nothing: its sign.
        float v = Sign(dx);
        if (r > 0.0f)
        {
            // The response is steep near the centre and flat at the rim: dx = r / 2 leaves rest =
            // 0.5 and gives 1 - 0.0625 = 0.9375, while dx = r gives 1.
            const float rest = 1.0f - std::fabs(dx) / r;
            v = Sign(dx) * (1.0f - rest * rest * rest * rest);
        }
        v = std::clamp(v, -1.0f, 1.0f);
        mStickValue = v;
        // Up and down are measured from where the finger landed: the base trails one radius behind
        // the finger, closer than the offsets.
        if (!creature->IsSqueezeEnabled() && !creature->IsAntiGravityEnabled())
        {
            // Y grows upwards, so a finger below its landing point squeezes. Either switch
            // latches: once one is on, neither distance is tested again, and dragging back does
            // not release it.
            if (mAnchor.y - mCurrent.y > CentimetresToDesign(mSqueezeOffset))
                creature->SetSqueezeEnabled(true);
            else if (mCurrent.y - mAnchor.y > CentimetresToDesign(mAntiGravityOffset))
                creature->SetAntiGravityEnabled(true);
        }
        w = v;
    }
    // A finger that has just landed sends 0 in stick mode, because base and finger still coincide.
    creature->StartMoving(w);
}

void ZTavikLeftInputControl::Draw()
{
    ZComponentTavik* const creature = mCreature.Get();
    if (!mTouch.Get())
        return;
    UpdateLayout();
    gRender.SetBlendMode(ZBlendMode::Normal);
    if (mMode == ZTavikInputControlMode::Buttons)
    {
        gRender.FillRectangle(mMoveArea, kAreaColor);
        const vec2 m = mDownArea.mPosition + mDownArea.mSize * 0.5f;
        const float half = mDownSize / 2.0f;
        // Follows the same tests as OnTouchUpdate: the circle lights up by the landing point, the
        // side areas by the present position.
        if ((m - mAnchor).Length() <= half)
            gRender.FillEllipse(mDownArea.mPosition, mDownArea.mSize, kAreaColor, false, 64);
        if ((m - mCurrent).Length() > half)
        {
            if (mLeftArea.Contains(mCurrent))
                gRender.FillRectangle(mLeftArea, kAreaColor);
            else if (mRightArea.Contains(mCurrent))
                gRender.FillRectangle(mRightArea, kAreaColor);
        }
        return;
    }
    const vec2 size = GetViewSize();
    gRender.FillRectangle(ZRectF(0.0f, 0.0f, size.x / 2.0f, size.y), kAreaColor);
    const float r = std::max(CentimetresToDesign(mMoveRadius), 0.0f);
    // The ring marks the stick's reach and its colour shows the state: green when rolling, red
    // when squeezing, blue with anti-gravity.
    vec4 ring(0.0f, 1.0f, 0.0f, 0.25f);
    if (creature && creature->IsSqueezeEnabled())
        ring = vec4(1.0f, 0.0f, 0.0f, 0.25f);
    else if (creature && creature->IsAntiGravityEnabled())
        ring = vec4(0.0f, 0.0f, 1.0f, 0.25f);
    gRender.FillEllipse(mAnchor, vec2(32.0f, 32.0f), vec4(0.5f, 0.5f, 0.5f, 1.0f), true, 16);
    gRender.FillEllipse(mStart, vec2(16.0f, 16.0f), vec4(0.0f, 1.0f, 0.0f, 1.0f), true, 16);
    gRender.FillEllipse(mStart, vec2(2.0f * r, 2.0f * r), ring, true, 32);
    gRender.FillEllipse(mCurrent, vec2(8.0f, 8.0f), vec4(1.0f, 0.0f, 0.0f, 1.0f), true, 16);
    // The density is read once, at the first stick-mode drawing, and kept for later frames.
    if (!mDrawDPIRead)
    {
        mDrawDPI = ScreenDPI();
        mDrawDPIRead = true;
    }
    const float y = mCurrent.y + mDrawDPI * kInchesPerCentimetre;
    const float length = r * std::fabs(mStickValue);
    // The bar is drawn from its left corner, so a negative value has to start further left: -0.5
    // with r = 40 fills the 20 units left of the finger.
    const float x = mStickValue >= 0.0f ? mCurrent.x : mCurrent.x - length;
    gRender.FillRect(vec2(x, y), vec2(length, 32.0f), vec4(1.0f, 0.0f, 0.0f, 0.25f));
    gRender.DrawRect(vec2(mCurrent.x - r, y), vec2(2.0f * r, 32.0f), vec4(0.0f, 0.0f, 0.0f, 1.0f));
}

// ---------------------------------------------------------------------------------------------------
// Right: jump, grab wave and throw

bool ZTavikRightInputControl::AcceptTouch(ZTouchEvent* event)
{
    ZComponentTavik* const creature = mCreature.Get();
    if (creature && !creature->IsControlsEnabled())
        return false;
    return event && event->GetInfo() && event->GetInfo()->GetLocation().x >= WindowWidth() / 2.0f;
}

ZRectF ZTavikRightInputControl::GetAreaRect(const std::string& name)
{
    if (name == "throw")
        return mThrowArea;
    if (name == "grab")
        return mGrabArea;
    if (name == "jump")
        return mJumpArea;
    return ZRectF();
}

void ZTavikRightInputControl::UpdateLayout()
{
    if (!mCreature.Get())
        return;
    ZSceneView* view = GetView();
    const float ds = GetDesignScale();
    const vec2 v = GetViewSize();
    mVisibleAreaOffsetX = std::max(view ? view->GetDesignViewportOrigin().x : 0.0f, 0.0f);
    const ZRectF safe = SafeArea();
    // Width lost at the right edge, in design units. A window 2000 wide with a safe area from 100
    // to 1900, a design scale of 2 and no viewport offset gives d = 50.
    const float d = mVisibleAreaOffsetX + (WindowWidth() - (safe.mPosition.x + safe.mSize.x)) / ds;
    const float e = v.x - d;
    const float a = CentimetresToDesign(mThrowAreaSize);
    if (mMode == ZTavikInputControlMode::Buttons)
    {
        const float g = CentimetresToDesign(mGrabAreaSize);
        const float j = CentimetresToDesign(mJumpAreaSize);
        // Jump ends at the right limit e, grab lies to its left along the bottom, and throw sits
        // on top of jump.
        mJumpArea = ZRectF(e - a, 0.0f, a, a);
        mGrabArea = ZRectF(e - a - g, 0.0f, g, g);
        mThrowArea = ZRectF(e - j, a, j, j);
        return;
    }
    // The three areas tile the right half between margins of d. With v.x = 1000, d = 50 and a =
    // 100, half is 450 and mid is 500: grab spans 500 to 850, jump 850 to 950, and throw covers
    // the full half above them.
    const float half = (v.x - 2.0f * d) / 2.0f;
    const float mid = e - half;
    mJumpArea = ZRectF(e - a, 0.0f, a, a);
    mGrabArea = ZRectF(mid, 0.0f, half - a, a);
    mThrowArea = ZRectF(mid, a, half, v.y - a);
}

void ZTavikRightInputControl::OnTouchUpdate(ZTouchEvent* event)
{
    ZComponentTavik* const creature = mCreature.Get();
    if (!creature)
        return;
    // Each switch posts, and a handler may remove the creature.
    const ptr<ZComponentTavik> keep = KeepAlive(creature);
    const bool acting = event && (event->mType == ZTouchEventType::Begin || event->mType == ZTouchEventType::Move);
    if (IsNodePaused(creature) || !acting)
    {
        // The end of a touch also resets the mode and re-arms, so the next touch can jump at once.
        creature->SetGrabWaveEnabled(false);
        mArmed = true;
        mRightMode = Normal;
        return;
    }
    UpdateLayout();
    const bool inThrow = mThrowArea.Contains(mCurrent);
    const bool inGrab = mGrabArea.Contains(mCurrent);
    const bool inJump = mJumpArea.Contains(mCurrent);
    // Grab mode lasts for the rest of the touch, so no jump can come from it until the finger
    // lifts or the node is paused.
    if (mRightMode == Grab)
    {
        if (inJump || inGrab)
        {
            if (!creature->IsGrabWaveEnabled())
                creature->SetGrabWaveEnabled(true);
            // Only the lower areas re-arm, so after a throw the finger has to come back down
            // before it can throw again.
            mArmed = true;
        }
        if (inThrow && mArmed)
        {
            creature->ThrowConnectedBodies();
            mArmed = false;
        }
        return;
    }
    // Holds for a touch that landed in the grab area and has slid into the jump area: it becomes a
    // grab instead of a jump. The wave itself is switched on by the next update that finds the
    // finger in either area.
    if ((inGrab || inJump) && mGrabArea.Contains(mAnchor) && inJump)
    {
        mRightMode = Grab;
        mArmed = true;
        return;
    }
    // mArmed limits a touch to one jump, however long the finger stays or how often it returns to
    // the area.
    if (inJump && mArmed)
    {
        const float d = creature->GetMovingDirection();
        // The jump leans with the movement: a direction of 1 gives about (0.71, 0.71), and 0 gives
        // straight up. The fixed 1 keeps the vector from having no length.
        creature->Jump(vec2(d, 1.0f).Normalize());
        mArmed = false;
    }
}

void ZTavikRightInputControl::Draw()
{
    if (!mTouch.Get())
        return;
    UpdateLayout();
    gRender.SetBlendMode(ZBlendMode::Normal);
    // An area lights up for the landing point or the present position, so a sliding finger can
    // light two.
    auto fill = [this](const ZRectF& area, const vec4& color) {
        if (area.Contains(mAnchor) || area.Contains(mCurrent))
            gRender.FillRectangle(area, color);
    };
    fill(mThrowArea, vec4(0.25f, 1.0f, 0.5f, 0.05f));
    fill(mGrabArea, vec4(0.45f, 1.0f, 0.5f, 0.05f));
    fill(mJumpArea, vec4(0.65f, 1.0f, 0.5f, 0.05f));
}
