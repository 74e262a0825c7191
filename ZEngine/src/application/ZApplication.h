// The application object: the spine of the running program. It owns no window and no run loop;
// the shell calls Init once, the platform's frame step calls Update and RenderFrame, and the shell
// forwards focus changes and termination. Reached everywhere through gApplication (the platform
// area's interface, which this class implements).
#pragma once

#include "platform/ZApplicationInterface.h"

class ZSceneManager;
class ZUIManager;
class ZTaskManager;

class ZApplication : public ZApplicationInterface
{
public:
    // Engine start-up: reflection pass, debug font, audio, the manager singletons.
    void Init() override;
    // The current scene, then the widgets over it.
    void Render() override;
    // Render inside the renderer's frame.
    void RenderFrame() override;
    // Advances every per-frame service in its fixed order.
    void Update(float dt) override;
    // While one of the desktop dialogs is open.
    bool IsLevelHeld() const override;
    // The dialogs alone.
    void UpdateHeld(float dt) override;
    // Safe to call twice: the second run finds everything already gone.
    void Shutdown() override;
    void OnGotFocus() override;
    void OnLostFocus() override;
    void OnResize(int width, int height) override;

    void DispatchMouseEvent(ZMouseEvent* event) override;
    void DispatchKeyboardEvent(ZKeyboardEvent* event) override;
    void DispatchFileDropEvent(ZFileDropEvent* event) override;

protected:
    // Borrowed pointers to the singletons, stored by Init.
    ZSceneManager* mSceneManager = nullptr;
    ZUIManager* mUIManager = nullptr;
    ZTaskManager* mTaskManager = nullptr;
};
