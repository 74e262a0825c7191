// The editor interface's opening and closing steps: the script API is registered before any widget
// exists, the interface is built, and the game configuration is applied last (touch emulation on
// Android, the editor view's design resolution, the automatic start of the configured level).
#include "editor/ZGameEditorScene.h"

#include "core/StringConversions.h"
#include "core/ZLog.h"
#include "editor/ZEditorConfig.h"
#include "editor/ZEditorView.h"
#include "editor/ZGameEditorScripts.h"
#include "editor/tools/ZToolManager.h"
#include "platform/ZEventDispatcher.h"
#include "platform/ZEventListeners.h"
#include "platform/ZMouse.h"
#include "platform/ZMouseEvent.h"
#include "platform/ZPlatform.h"
#include "platform/ZTouchEvent.h"
#include "script/ZComponentScript.h"
#include "script/ZLayoutNodeLua.h"
#include "script/ZLua.h"
#include "script/ZUICanvasLua.h"
#include "widgets/ZUIManager.h"

#include <exception>

namespace
{
// Touches become the left mouse button with y measured from the bottom of the window.
void TouchToMouse(ZTouchEvent* touch)
{
    if (!touch || !touch->GetInfo() || !gPlatform)
        return;
    const vec2 location = touch->GetInfo()->GetLocation();
    const vec2 point(location.x, static_cast<float>(gPlatform->GetWindowHeight()) - location.y);
    auto send = [&point](ZMouseEventType type) {
        ZMouseEvent event(type, ZMouseButton::Left, point, 0.0f);
        event.mPointerId = 0;
        gMouse.OnMouseEvent(&event);
    };
    switch (touch->mType)
    {
    case ZTouchEventType::Begin:
        send(ZMouseEventType::MouseMove);
        send(ZMouseEventType::MouseDown);
        break;
    case ZTouchEventType::Move:
        send(ZMouseEventType::MouseMove);
        break;
    default:
        send(ZMouseEventType::MouseUp);
        break;
    }
}
} // namespace

void ZGameEditorScene::RegisterScripts()
{
    ZLuaState* state = ZLua::Instance().GetState();
    if (!state)
        return;
    RegisterApplicationScripts(state->GetLuaState());
    RegisterNotificationScripts(state->GetLuaState());
    RegisterEditorSceneScripts(state->GetLuaState(), this);
    // The canvas and the layout node have no reflected binding of their own: they are bound here,
    // before the pass that binds every class that has one.
    RegisterUICanvasLua(state);
    RegisterLayoutNodeLua(state);
    try
    {
        ZComponentScript::RegisterLuaTypes();
    }
    catch (const std::exception& e)
    {
        LogError(std::string("LUA: ") + e.what());
    }
}

void ZGameEditorScene::InitGUI()
{
    RegisterScripts();
    BuildInterface();
    UpdateWindowTitle();
    ApplyGameConfig();
}

void ZGameEditorScene::BuildInterface()
{
    // The frame of the interface: one top-level widget filling the window, the editor view filling
    // it with the statistics overlay on top. The editor's panels are laid out around the view here.
    mInterfaceRoot = new ZWidget();
    mInterfaceRoot->SetUniqueName("editorInterface");
    mInterfaceRoot->SetDockType(ZDockType::Fill);
    mInterfaceRoot->SetMargins(0, 0, 0, 0);
    mInterfaceRoot->SetColor(ZColor(0.0f, 0.0f, 0.0f, 0.0f));
    mInterfaceRoot->SetBorderColor(ZColor(0.0f, 0.0f, 0.0f, 0.0f));

    mEditorView = new ZEditorView(this);
    mEditorView->SetDockType(ZDockType::Fill);
    mEditorView->SetMargins(0, 0, 0, 0);
    if (ZWidget* overlay = mEditorView->GetOverlay())
        overlay->AttachChild(mStatsPanel.get());
    mInterfaceRoot->AttachChild(mEditorView.get());
    ZUIManager::Instance()->AddWidget(mInterfaceRoot.get());

    // The tools under their names. Each name holds the tool base until its own tool class exists:
    // it can be made active and receives the input, and does nothing with it.
    for (const char* name : { "Selection", "Translation", "Rotation", "Scale", "Anchor", "Polygon", "Quad", "Ellipse",
                              "EditBezierMesh", "EditDynamicBezierMesh", "EditCloth", "BezierCurve", "PolygonCutter",
                              "NodePicker" })
    {
        if (!mToolManager->GetTool(name))
            mToolManager->AddTool(name, new ZToolEx());
    }
}

void ZGameEditorScene::ApplyGameConfig()
{
    if (gPlatform && gPlatform->IsAndroid() && gEditorConfig && gEditorConfig->mEmulateMouseInput)
        ZEventDispatcher::Instance()->AddListener(ptr<ZEventListenerBase>(new ZEventListenerTouch(&TouchToMouse, 0)));

    const bool useDesign = GetConfigBool(mGameConfig, "UseDesignResolution", false);
    const std::string mode = GetConfigString(mGameConfig, "DesignResolutionMode", std::string());
    const int x = GetConfigInt(mGameConfig, "DesignResolutionX", 1920);
    const int y = GetConfigInt(mGameConfig, "DesignResolutionY", 1080);
    mDrawFPS = false;
    mUseOptimizedRender = false;
    if (!useDesign)
    {
        mEditorView->SetDesignResolution(vec2(1920.0f, 1080.0f));
    }
    else
    {
        mEditorView->UseDesignResolution(true);
        mEditorView->SetResizeModeByName(mode);
        mEditorView->SetDesignResolution(vec2(static_cast<float>(x), static_cast<float>(y)));
    }

    const bool mobile = gPlatform && gPlatform->IsMobile();
    const bool autoStart = GetConfigBool(mGameConfig, "AutoStart", mobile);
    const std::string scene = GetConfigString(mGameConfig, "AutoStartScene", std::string());
    if (sOpenInEditor && !scene.empty())
    {
        LoadScene(scene);
        return;
    }
    if (!autoStart || scene.empty())
        return;
    const std::string cameraName = GetConfigString(mGameConfig, "CameraName", std::string());
    CallScriptGlobal("HideEditor");
    mEditorView->UpdateViewport();
    StartScene();
    // The camera is chosen once the queued load has installed the scene that holds it.
    LoadSceneWithCamera(scene, cameraName);
}
