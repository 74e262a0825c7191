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
#include "game/ZComponentTavikTouchControlsLua.h"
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
#include "script/ZConfigLua.h"
#include "core/NotificationManager.h"
#include "widgets/ZUIManager.h"

#include <exception>
#include <functional>
#include <vector>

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
    lua_State* L = state->GetLuaState();
    // One step: globals bound by name in this order, or a registration of its own.
    struct Step
    {
        std::vector<const char*> mGlobals = {};
        std::function<void()> mRegister = {};
    };
    auto handlers = [this](const char* name) {
        // The editor keeps no property grid and no animation time line yet: both handlers listen and
        // have nothing to refresh or close.
        NotificationManager::Instance().Subscribe(name, this, [](const Any&) {});
    };
    // The order is part of the script API: root.lua runs inside step 20 and sees only what the steps
    // before it registered; the steps after it add what only later calls see.
    const Step steps[] = {
        /* 1 the state, taken above */ {},
        /* 2 */
        { { "ExitApplication", "LoadScene", "StartScene", "StartNotification", "StopScene", "IsDevelopmentBuild",
            "IsSceneStarted", "CreateScriptWithPath", "CreateResizer", "HideEditor", "GetCurrentPath",
            "GetCurrentSceneName", "ShowEditor", "UseDesignResolution", "SetDesignResolution", "SetActiveCamera",
            "GetActiveCamera", "ZUtils_Random", "ZUtils_RandomInt", "ZUtils_IsFileExist", "ZPlatform_GetScreenDPI",
            "DamageArea_Set", "IsVisibleRecursive" } },
        /* 3 */ { {}, [&handlers] { handlers("RefreshPropertyGrid"); } },
        /* 4 */
        { { "ZUtils_Clamp", "ZTavik_SetControlsEnabled", "ZTavik_IsControlsEnabled", "ZTavik_DropAllConnected",
            "ZTavik_DropConnected" } },
        /* 5 */ { {}, [&handlers] { handlers("ZEngine:AnimationDeleting"); } },
        /* 6 */
        { { "ZUtils_GetUniqueName", "IsEditorMode", "ZUtils_GetClosestParentByType",
            "ZUtils_GetClosestParentByUniqueName", "ZUtils_SetShapeType", "ZUtils_AttachTableToWidget",
            "ZUtils_ScheduleOnce", "MD5", "ZUtils_ScheduleInterval", "ZUtils_AttachButtonToWidget", "ZUtils_GetChilds",
            "ZUtils_CreateStringAnyUMap", "ZUtils_CreateCanvas", "ZUtils_PushToStringAnyUMap",
            "ZUtils_GetFromStringAnyUMap" } },
        /* 7 the canvas; particles and springs bind with the body in step 20 */
        { {}, [state] { RegisterUICanvasLua(state); } },
        /* 8 */
        { { "ZUtils_GetRigidBodyComponent", "ZUtils_GetTavikBody", "ZUtils_MoveBody", "ZUtils_GetParticles",
            "ZUtils_Slowing", "ZPhysicsWorld_Paused", "GamePause", "ZUtils_CreateAnyMap", "ZUtils_PushToAny",
            "ZUtils_GetFromAny", "InterpolateFloat", "InterpolateVec3", "ZUtils_GetScriptByMetaName",
            "ZUtils_CreateBodiesVector", "ZUtils_CreateFloatVector", "ZUtils_CreateNodesVector",
            "ZUtils_CreateSpringsVector", "ZUtils_CreateParticlesVector", "ZUtils_GetParticlesFromBody",
            "ZUtils_CreateParticle", "ZUtils_vec2_Angle2", "ZUtils_DeepClone", "ZLevelUtils_LoadLevel",
            "ZLevelUtils_LoadLevelAsync", "ZUtils_Reference", "ZUtils_Dereference", "ZUtils_SetFreezeedOnStart",
            "ZUtils_SetNextDeltaZero", "ZUtils_SafeClearChilds", "ZUtils_UnsafeClearChilds", "ZUtils_RefreshTreeView",
            "ZUtils_MakeRigid", "ZUtils_AddCollisionTrigger", "ZUtils_GetAnchor", "ZUtils_UnsafeDetachNode",
            "ZUtils_CreateTextNode", "ZUtils_CreateNode", "ZUtils_CreateText", "ZUtils_SafeDetachNode",
            "ZUtils_SafeAttachNode", "ZUtils_SafeMoveNodeFromParent", "ZUtils_UnsafeMoveNodeFromParent",
            "ZUtils_RecursiveResetPhysicsComponents", "NotificationManager_SubscribeComponent",
            "NotificationManager_UnsubscribeComponent", "NotificationManager_Notify", "InitScript",
            "ZUtils_IsPointInRect", "ZUtils_GetPath", "SetGravityDirection", "GetDesignResolutionScale",
            "ZButton_SetText", "vec2_Reflect", "GameEditor_GetMousePos", "GameEditor_Project", "GameEditor_ProjectUI",
            "ZUtils_GetGameConfig", "ZUtils_IgnoreCollision", "ZUtils_IsCollisionIgnored" } },
        /* 9 */ { {}, [state] { RegisterConfigLua(state); } },
        /* 10 */
        { { "ZUtils_GetConfigPack", "ZUtils_ClearConfigPack", "ZUtils_SetSpriteTexture",
            "ZUtils_AttachAnimationEndCallback", "ZUtils_DetachAnimationEndCallback" } },
        /* 11 the game components and the widget classes bind themselves in step 20 */ {},
        /* 12 */ { { "ZNode_SetIsPositionPercent" } },
        /* 13 the colour and the table classes bind themselves in step 20 */ {},
        /* 14 */
        { { "LOGI", "PlaySound", "StopAll", "SetSoundVolume", "ZUtils_CreateStringVector", "ZUtils_CreateStringAnyMap",
            "ZPhysics_SetTimeScale", "ZPhysics_GetTimeScale", "ZUtils_FillNodeWithQuad" } },
        /* 15 */ { {}, [state] { RegisterLayoutNodeLua(state); } },
        /* 16 */ { { "ZUtils_CreateLayoutNode", "ZUtils_CreateSprite" } },
        /* 17 the utility classes */ {},
        /* 18 */
        { { "ZUtils_Time", "ZUtils_ReadContent", "ZUtils_WriteContent", "ZUtils_ReadSecureContent",
            "ZUtils_WriteSecureContent" } },
        /* 19 the creature's input controls */ { {}, [state] { RegisterTavikTouchControlsLua(state); } },
        /* 20 every reflected class's own binding, then root.lua */
        { {},
          [] {
              try
              {
                  ZComponentScript::RegisterLuaTypes();
              }
              catch (const std::exception& e)
              {
                  LogError(std::string("LUA: ") + e.what());
              }
          } },
        /* 21 to 23 the creature's body, the platform's and the node's late members */ {},
        /* 24 */ { { "ZUtils_SetColorRecursively" } },
        /* 25, 26 the node's colour and the body's speed */ {},
    };
    for (const Step& step : steps)
    {
        for (const char* name : step.mGlobals)
            BindScriptGlobal(L, name, this);
        if (step.mRegister)
            step.mRegister();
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
