// ZTavikGamepadControls: drives the creature on its node from a game controller. It listens to the
// "pad_" input actions the pad layer makes from the controller while the scene plays and calls the
// creature component's operations; it does not mark the actions handled.
#pragma once

#include "core/ZWeak.h"
#include "core/ptr.h"
#include "scene/ZComponent.h"

class ZComponentTavik;
class ZEventListenerInputAction;
class ZInputActionEvent;

class ZTavikGamepadControls : public ZComponent
{
public:
    ZTavikGamepadControls();
    ~ZTavikGamepadControls() override;
    ZMetaData* GetMetaData() const override;

    void OnStart() override;
    void OnStop() override;
    void OnUpdate(float dt) override;

    void OnInputAction(ZInputActionEvent* event);
    ZComponentTavik* GetCreature() const { return mCreature.Get(); }

    static void Reflect(ZMetaData& meta);

private:
    ptr<ZEventListenerInputAction> mListener;
    // Found at start; reads as null once the creature component goes.
    ZWeak<ZComponentTavik> mCreature;
    bool mConnected = false;
};
