// What the platform and the shells ask of the running program's application object: the frame step,
// input routing, focus, size and termination. The application object (ZApplication, far above this
// area) implements it; the platform reaches it only through gApplication. Each default does nothing.
#pragma once

class ZMouseEvent;
class ZKeyboardEvent;
class ZFileDropEvent;

class ZApplicationInterface
{
public:
    ZApplicationInterface() = default;
    virtual ~ZApplicationInterface() = default;

    ZApplicationInterface(const ZApplicationInterface&) = delete;
    ZApplicationInterface& operator=(const ZApplicationInterface&) = delete;

    virtual void Init() {}
    virtual void Update(float) {}
    // True while a dialog waits for the person inside one of the program's own calls (a physics
    // step, a script, an input handler). The frame step then runs only UpdateHeld and the drawing:
    // nothing of the level under that call moves, and its clocks stand still, until the dialog is done.
    virtual bool IsLevelHeld() const { return false; }
    virtual void UpdateHeld(float) {}
    virtual void Render() {}
    // One drawn frame: Render between the renderer's frame begin and end.
    virtual void RenderFrame() { Render(); }
    virtual void Shutdown() {}
    virtual void OnGotFocus() {}
    virtual void OnLostFocus() {}
    // Called every frame with the drawable size in pixels, not only when it changes.
    virtual void OnResize(int, int) {}

    // Each step runs only while the event is not handled; routing stops at the first handler.
    virtual void DispatchMouseEvent(ZMouseEvent*) {}
    virtual void DispatchKeyboardEvent(ZKeyboardEvent*) {}
    virtual void DispatchFileDropEvent(ZFileDropEvent*) {}

    // "ExitApplication": recorded; the desktop shell ends its loop on it.
    void RequestExit() { mExitRequested = true; }
    bool IsExitRequested() const { return mExitRequested; }

protected:
    bool mExitRequested = false;
};

// The one application object, created by the game's static initialiser; never deleted.
extern ZApplicationInterface* gApplication;
