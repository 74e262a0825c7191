// The application object: the spine of the running program. It owns no window and no run loop;
// the shell calls Init once, the platform's frame step calls Update and Render, and the shell
// forwards focus changes and termination. Reached everywhere through gApplication.
#pragma once

class ZMouseEvent;
class ZKeyboardEvent;
class ZFileDropEvent;
class ZSceneManager;
class ZUIManager;
class ZTaskManager;

class ZApplication
{
public:
    ZApplication() = default;
    virtual ~ZApplication() = default;

    ZApplication(const ZApplication&) = delete;
    ZApplication& operator=(const ZApplication&) = delete;

    // Engine start-up: reflection pass, debug font, audio, the manager singletons.
    virtual void Init();
    // The current scene, then the widgets over it.
    virtual void Render();
    // Advances every per-frame service in its fixed order.
    virtual void Update(float dt);
    // Safe to call twice: the second run finds everything already gone.
    virtual void Shutdown();
    virtual void OnGotFocus();
    virtual void OnLostFocus();
    // Called every frame with the drawable size in pixels, not only when it changes.
    virtual void OnResize(int width, int height);

    // Each step runs only while the event is not handled; routing stops at the first handler.
    virtual void DispatchMouseEvent(ZMouseEvent* event);
    virtual void DispatchKeyboardEvent(ZKeyboardEvent* event);
    virtual void DispatchFileDropEvent(ZFileDropEvent* event);

    // "ExitApplication": recorded; the desktop shell ends its loop on it.
    void RequestExit() { mExitRequested = true; }
    bool IsExitRequested() const { return mExitRequested; }

protected:
    bool mExitRequested = false;
    // Borrowed pointers to the singletons, stored by Init.
    ZSceneManager* mSceneManager = nullptr;
    ZUIManager* mUIManager = nullptr;
    ZTaskManager* mTaskManager = nullptr;
};

// The one application object, created by the game's static initialiser; never deleted.
extern ZApplication* gApplication;
