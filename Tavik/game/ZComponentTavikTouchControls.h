// ZComponentTavikTouchControls: puts the creature's two touch controls on the screen while the scene
// plays. It owns both controls, holds their sizes in centimetres as properties, and connects them to
// the input dispatcher when play starts on a node that carries the creature. While connected, the
// controls draw themselves over the scene as long as a finger holds them.
#pragma once

#include "core/ptr.h"
#include "game/ZTavikInputControl.h"
#include "scene/ZComponent.h"

class ZTavikLeftInputControl;
class ZTavikRightInputControl;

class ZComponentTavikTouchControls : public ZComponent
{
public:
    ZComponentTavikTouchControls();
    ~ZComponentTavikTouchControls() override;
    ZMetaData* GetMetaData() const override;

    void OnStart() override;
    void OnStop() override;

    // Both controls let go of their touch and lay themselves out again.
    void ResetControls();

    ZTavikLeftInputControl* GetLeftControl() const { return mLeft.get(); }
    ZTavikRightInputControl* GetRightControl() const { return mRight.get(); }

    float GetMoveRadius() const;
    void SetMoveRadius(float v);
    float GetAntiGravityOffset() const;
    void SetAntiGravityOffset(float v);
    float GetSqueezeOffset() const;
    void SetSqueezeOffset(float v);
    vec2 GetMoveAreaSize() const;
    void SetMoveAreaSize(const vec2& v);
    float GetDownAreaSize() const;
    void SetDownAreaSize(float v);
    float GetThrowAreaSize() const;
    void SetThrowAreaSize(float v);
    float GetGrabAreaSize() const;
    void SetGrabAreaSize(float v);
    float GetJumpAreaSize() const;
    void SetJumpAreaSize(float v);

    static void Reflect(ZMetaData& meta);

private:
    void Disconnect();

    ptr<ZTavikLeftInputControl> mLeft;
    ptr<ZTavikRightInputControl> mRight;
    bool mConnected = false;
};
