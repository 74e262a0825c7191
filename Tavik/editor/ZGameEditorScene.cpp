/*
 * Runs one scene as both an editing surface and a running game. The constructor sets up what must
 * exist before any scene is loaded: selection, statistics overlay, tool manager and editor camera;
 * Initialize then loads the configurations and builds the interface, and Deinitialize takes that
 * down again in a fixed order. Each frame, Update moves the editor camera, lets the tools and
 * property grids work while the interface is shown, steps physics, then the node tree, and finally
 * refreshes the overlay. Play and interface visibility are separate flags, mIsStarted and
 * mEditorMode. Other parts are reached mostly through named notifications, so callbacks may change
 * the root, camera or widgets in the middle of a method; held references and repeated null tests
 * allow for that.
 */
#include "editor/ZGameEditorScene.h"

#include "audio/ZAudioManager.h"
#include "core/NotificationManager.h"
#include "core/RegisterType.h"
#include "core/StringConversions.h"
#include "core/Value.h"
#include "core/ZFrameClock.h"
#include "core/ZLog.h"
#include "editor/ZEditorConfig.h"
#include "editor/ZEditorView.h"
#include "editor/ZGameEditorScripts.h"
#include "editor/ZSelection.h"
#include "editor/tools/ZToolManager.h"
#include "physics/ZPhysicsManager.h"
#include "platform/ZKeyboardEvent.h"
#include "render/ZEngineStats.h"
#include "render/ZRender.h"
#include "resources/ZFontManager.h"
#include "resources/ZTextureManager.h"
#include "scene/ZBitmapFontCache.h"
#include "scene/ZCameraNode.h"
#include "script/ZLua.h"
#include "widgets/ZDynamicTable.h"
#include "widgets/ZLabel.h"
#include "widgets/ZMenu.h"
#include "widgets/ZScrollBox.h"
#include "widgets/ZTable.h"
#include "widgets/ZTreeView.h"
#include "widgets/ZVerticalWidgetList.h"
#include "widgets/ZUIManager.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace
{
// The lambda runs during static initialisation, so the type is registered without an explicit
// call; the constant exists to give it a place to run.
const bool sEditorSceneRegistered = [] {
    RegisterType<ZGameEditorScene>("ZGameEditorScene", &ZGameEditorScene::Reflect);
    return true;
}();

constexpr float kPropertyGridInterval = 0.25f;
// Must not exceed the length of mFpsSamples in the header, which is written as a literal 16: the
// ring index is taken modulo this constant.
constexpr size_t kFpsSampleCount = 16;
} // namespace

ZGameEditorScene::ZGameEditorScene()
    : ZScene("ZGameEditorScene"), mSceneStopwatch(&ZClock::GetGlobal()), mPropertyGridTimer(&ZClock::GetGlobal())
{
    mDrawOrigin = true;
    mEditorMode = true;
    mDrawPhysicsDebug = false;
    mUseOptimizedRender = gEditorConfig ? gEditorConfig->mUseOptimizedRender : true;
    mSelectionEx = new ZSelection();

    mStatsPanel = new ZWidget();
    mStatsPanel->SetSize(vec2(100.0f, 60.0f));
    // Anchor and position are both fractions, so anchor (1, 0) at position (1, 0) keeps the panel
    // in one corner of its parent even when ShowStatistics changes its size.
    mStatsPanel->SetIsAnchorPercent(true);
    mStatsPanel->SetIsPositionPercent(true);
    mStatsPanel->SetAnchor(vec2(1.0f, 0.0f));
    mStatsPanel->SetPosition(vec3(1.0f, 0.0f, 0.0f));
    mStatsPanel->SetBorderColor(ZColor(0.0f, 0.0f, 0.0f, 0.0f));
    mStatsPanel->SetColor(ZColor(0.0f, 0.0f, 0.0f, 0.25f));

    mStatsLabel = new ZLabel();
    if (ZFont* font = ZFontManager::Instance().GetFont("segoeui", 16))
        mStatsLabel->SetFont(font);
    mStatsLabel->SetTextColor(ZColor(1.0f, 1.0f, 1.0f, 1.0f));
    mStatsLabel->SetIsAnchorPercent(true);
    mStatsLabel->SetIsPositionPercent(true);
    mStatsLabel->SetAnchor(vec2(0.5f, 0.5f));
    mStatsLabel->SetPosition(vec3(0.5f, 0.5f, 0.5f));
    mStatsPanel->AttachChild(mStatsLabel.get());

    // Needs mSelectionEx to exist already, since it receives a raw pointer to it. The root passed
    // here goes stale when the scene's root changes, which is why Deinitialize hands over the new
    // one.
    mToolManager = std::make_unique<ZToolManager>(mRoot, mSelectionEx.get());
    mToolManager->SetNameGenerator(&mNameGenerator);
    // Registered under the tool manager's address although the callback captures this scene.
    // Unsubscribing the scene alone would leave it in place, so the destructor clears both owners.
    NotificationManager::Instance().Subscribe("SetActiveTool", mToolManager.get(),
                                              [this](const Any& payload) { OnSetActiveTool(payload); });
    mPropertyGridTimer.Start(kPropertyGridInterval);

    mEditorCamera = new ZCameraNode();
    mEditorCamera->SetFlightMode(false);
    const std::string cameraName = mNameGenerator.GetUniqueName("DefaultCamera");
    mEditorCamera->SetName(cameraName);
    mEditorCamera->SetUniqueName(cameraName);
    mSelectionEx->Set(mEditorCamera.get());
    mEditorCamera->SetPosition(vec3(0.0f, 0.0f, 50.0f));
    // Must follow the creation of mEditorCamera, which is also the fallback for a null camera.
    // "OnCameraChanged" is therefore posted from within the constructor.
    SetActiveCamera(mEditorCamera.get());
}

ZGameEditorScene::~ZGameEditorScene()
{
    // Both owners are cleared while the members still exist; a later "SetActiveTool" would
    // otherwise call into a destroyed scene.
    NotificationManager::Instance().UnsubscribeAll(this);
    if (mToolManager)
        NotificationManager::Instance().UnsubscribeAll(mToolManager.get());
}

ZMetaData* ZGameEditorScene::GetMetaData() const
{
    // The leading :: picks the global template; inside the class the member of the same name hides
    // it.
    return ::GetMetaData<ZGameEditorScene>();
}

void ZGameEditorScene::Reflect(ZMetaData& meta)
{
    using C = ZGameEditorScene;
    // mDrawOrigin and mDrawPhysicsDebug are inherited, so &C::mDrawOrigin has the type of a
    // pointer to a member of the declaring base, not of C. They are added by offset with the field
    // type spelled out.
    meta.AddBase<ZScene, C>()
        .AddConstructor<C>()
        .AddMethod("RefreshTreeView", &C::RefreshTreeView)
        .AddMethod("SaveScene", &C::SaveScene)
        .AddField<bool>("mDrawOrigin", zdetail::OffsetOfMember(&C::mDrawOrigin))
        .AddField("mDrawFPS", &C::mDrawFPS)
        .AddField<bool>("mDrawPhysicsDebug", zdetail::OffsetOfMember(&C::mDrawPhysicsDebug))
        .AddField("mUseOptimizedRender", &C::mUseOptimizedRender)
        .AddField("mClearColor", &C::mClearColor, { "Color" })
        .AddField("mSelectionEx", &C::mSelectionEx, { "Hidden" })
        .AddField("mScrollStep", &C::mScrollStep)
        .AddProperty("UseDesingResolution", &C::GetUseDesingResolution, &C::SetUseDesingResolution)
        .AddProperty("DesingResolutionMode", &C::GetDesingResolutionMode, &C::SetDesingResolutionMode)
        .AddProperty("DesingResolution", &C::GetDesingResolution, &C::SetDesingResolution);
}

ZWidget* ZGameEditorScene::GetStatsPanel() const
{
    return mStatsPanel.get();
}

ZLabel* ZGameEditorScene::GetStatsLabel() const
{
    return mStatsLabel.get();
}

bool ZGameEditorScene::Initialize()
{
    gRender.SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    std::printf("Initialize called\n");
    ZBitmapFontCache::LoadFont("TavikBigFont", "fonts/TavikBigFont.fnt");
    std::printf("Window size %d x %d\n", gRender.GetViewportWidth(), gRender.GetViewportHeight());
    // The constructor tied the stopwatch to the global clock; from here it follows the scene's own
    // clock, which Update advances by dt.
    mSceneStopwatch = ZStopwatch(&mSceneClock);
    mSceneStopwatch.Restart();
    mSceneClock.Reset();

    // The scene's own configuration replaces the one the application loaded.
    SetEditorConfig(new ZEditorConfig());
    gEditorConfig->Load("editorConfig.json");
    mGameConfig.Load("gameConfig.json");

    // Comes after both Load calls, because building the interface ends by applying the game
    // configuration.
    InitGUI();
    mInitialized = true;
    return true;
}

void ZGameEditorScene::Deinitialize()
{
    std::printf("ZScene deinitialize called\n");
    // Play stops first, while the root and the view still exist: StopScene walks the tree and
    // rebuilds the tree view.
    if (mIsStarted)
        StopScene();
    // The time line goes first, while the page it sits on and the nodes it animates are whole: its
    // animation may go with it and announce that to this scene.
    CloseAnimationPanel();
    SetRoot(nullptr);
    // The tool manager keeps its own root, so it is told of the change or it would go on pointing
    // at the old tree.
    if (mToolManager)
        mToolManager->SetRoot(mRoot);
    // With the root gone no ancestor of a scene camera can match it, so the editor camera becomes
    // active and the reference to the scene camera is dropped.
    CheckActiveCamera();

    // The widgets leave the manager with the scene: nothing keeps drawing a scene that is gone.
    ZUIManager* ui = ZUIManager::InstanceIfAlive();
    if (ui && mEditorView)
    {
        // A view without a parent is one that HideEditor made a top-level widget, so it is removed
        // by itself; otherwise it sits inside the main layout.
        if (!mEditorView->GetParent())
            ui->RemoveWidget(mEditorView.get());
        if (mMainLayout)
            ui->RemoveWidget(mMainLayout.get());
    }
    if (mEditorView)
    {
        if (mEditorView->GetParent())
            mEditorView->GetParent()->DetachChild(mEditorView.get());
        SetView(nullptr);
    }
    mEditorView.reset();
    // These three are dropped by name. The "SetActiveTool" subscription from the constructor lasts
    // until the destructor, so OnSetActiveTool can still run after this point and relies on
    // mToolMenu being null.
    NotificationManager::Instance().Unsubscribe("OnSelectionChanged", this);
    NotificationManager::Instance().Unsubscribe("RefreshTreeView", this);
    NotificationManager::Instance().Unsubscribe("RefreshPropertyGrid", this);
    if (mToolManager)
        mToolManager->mOnToolChanged = nullptr;
    // The map holds raw pointers to grids inside the panels, so it is emptied before the panels
    // are released.
    mPropertyGrids.clear();
    mSceneTree.reset();
    mRightPanelList.reset();
    mRightPanelScroll.reset();
    mMainLayout.reset();
    // These raw pointers lead into the layout just released and would dangle if kept.
    mMiddleTable = nullptr;
    mToolMenu = nullptr;
    mBottomMenu = nullptr;
    mAnimationTab = nullptr;
    mScriptTab = nullptr;
    mSceneButtons = nullptr;
    mTimeLine = nullptr;
    mEditorViewParent = nullptr;
    mEditorMode = true;
}

void ZGameEditorScene::Update(float dt)
{
    mSceneClock.Advance(dt);
    mEditorCamera->UpdateFlight(vec3(0.0f, 0.0f, 0.0f), dt);
    mEditorCamera->Update(dt);

    // Zoom along the view direction; crossing the plane z = 0 sends the camera back the way it came.
    const float step = mScrollSpeed * dt;
    const vec3 position = mEditorCamera->GetPosition();
    const vec3 forward = mEditorCamera->GetForward();
    const vec3 next = position + forward * step;
    const bool crossed = (position.z > 0.0f && next.z < 0.0f) || (position.z < 0.0f && next.z > 0.0f);
    mEditorCamera->SetPosition(next);
    // The distance just moved is taken off the speed, plus 0.1 percent. With speed 100 and dt
    // 0.016 the step is 1.6 and the new speed (100 - 1.6) * 0.999 = 98.3, so the zoom coasts to
    // rest.
    mScrollSpeed = (mScrollSpeed - step) * 0.999f;
    if (crossed)
        mScrollSpeed = -mScrollSpeed;

    if (mEditorMode)
    {
        mToolManager->Update(dt);
        if (mEditorMode && mPropertyGridTimer.IsActive() && mPropertyGridTimer.CheckExpired())
        {
            ZUIManager* ui = ZUIManager::Instance();
            // While another widget has the focus, such as a field being edited in a grid, the
            // refresh is skipped. The timer restarts either way, so the next try comes a quarter
            // of a second later.
            if (mEditorView && ui->GetFocus() == mEditorView.get())
                NotificationManager::Instance().Notify("RefreshPropertyGrid");
            mPropertyGridTimer.Start(kPropertyGridInterval);
        }
    }

    // Stepped in both modes; StartScene and StopScene decide through SetPaused whether the world
    // runs. Nodes update afterwards and so see this frame's physics.
    ZPhysicsManager::Instance()->GetWorld()->Update(dt);
    if (mRoot)
    {
        // Held for the length of the call, because a script run by the update may replace the
        // scene's root.
        ptr<ZNode2D> root(mRoot);
        root->Update(dt);
    }
    // A script may have removed the camera it made active.
    CheckActiveCamera();
    ShowStatistics(dt);
}

void ZGameEditorScene::ShowStatistics(float dt)
{
    mStatsPanel->SetVisible(mDrawFPS);
    if (!mDrawFPS)
        return;
    mFpsSamples[mStatsCalls % kFpsSampleCount] = ZFrameClock::Get().GetFPS();
    ++mStatsCalls;
    mStatsTime += dt;
    // Text is rebuilt once more than 1/30 s has built up and the ring has been filled. At dt 0.01
    // that is every fourth call (0.04 s), starting with the sixteenth at the earliest, so the
    // average never includes unset samples.
    if (!(mStatsTime > 1.0f / 30.0f) || mStatsCalls < kFpsSampleCount)
        return;

    float sum = 0.0f;
    for (float sample : mFpsSamples)
        sum += sample;
    const ZEngineStats* stats = ZEngineStats::Instance();
    // Rounds up to whole megabytes: 0 bytes give 0, 1 byte gives 1 and 1048577 bytes give 2.
    const uint64_t vram = (ZTextureManager::Instance().GetMemoryUsage() + 1048575u) / 1048576u;
    double luaBytes = 0.0;
    if (ZLuaState* state = ZLua::Instance().GetState())
        luaBytes = lua_gc(*state, LUA_GCCOUNT, 0) * 1024.0 + lua_gc(*state, LUA_GCCOUNTB, 0);
    char lua[64];
    std::snprintf(lua, sizeof(lua), "%f", luaBytes / 1048576.0);
    std::ostringstream text;
    text << "FPS: " << static_cast<int>(sum / kFpsSampleCount) << "\n"
         << "TDIP: " << stats->mBatchedDraws << "\n"
         << "DIP: " << stats->mDrawCalls << "\n"
         << "BATCH: " << stats->mBatches << "\n"
         << "VERTS: " << stats->mBatchedVertices << "\n"
         << "TB: " << stats->mTextureBinds << "\n"
         << "VRAM: " << vram << " mb\n"
         << "Lua: " << lua << " mb";
    mStatsLabel->SetText(UTF8ToWide(text.str()));
    // Follows SetText, so the panel is measured from the new text.
    mStatsPanel->SetSize(mStatsLabel->GetSize() + vec2(5.0f, 5.0f));
    mStatsTime = 0.0f;
}

void ZGameEditorScene::OnKeyboardEvent(ZKeyboardEvent* event)
{
    // Acting on release means that a key held down, with its repeated key-down events, triggers
    // its command once.
    if (!event || event->mType != ZKeyboardEventType::KeyUp)
        return;
    switch (event->GetKeyCode())
    {
    case kKeyRemoveUnusedTextures:
        ZTextureManager::Instance().RemoveUnused();
        break;
    case kKeyReloadTextures:
        ZTextureManager::Instance().ReloadAll();
        break;
    case kKeyRefreshTree:
        RefreshTreeView();
        break;
    case kKeyPause:
        if (IsPaused())
            Resume();
        else
            Pause(false);
        break;
    case kKeyToggleEditor:
        if (mEditorMode)
            HideEditor();
        else
            ShowEditor();
        break;
    default:
        break;
    }
}

void ZGameEditorScene::HideEditor()
{
    // Requires a view that still sits in the layout, so a second call changes nothing and cannot
    // overwrite the remembered parent.
    if (!mEditorView || !mEditorView->GetParent() || !mEditorMode)
        return;
    mEditorMode = false;
    ptr<ZEditorView> view = mEditorView;
    // Remembered before the detach, which clears the link that ShowEditor needs to put the view
    // back.
    mEditorViewParent = static_cast<ZWidget*>(view->GetParent());
    mEditorViewParent->DetachChild(view.get());
    ZUIManager* ui = ZUIManager::Instance();
    // Sets the present top-level widgets aside, so the view added next stands alone until
    // ShowEditor pops them back.
    ui->PushWidgets();
    ui->AddWidget(view.get());
    ui->SetFocus(view.get());
}

void ZGameEditorScene::ShowEditor()
{
    if (!mEditorView || mEditorView->GetParent() || !mEditorViewParent)
        return;
    mEditorMode = true;
    ptr<ZEditorView> view = mEditorView;
    ZUIManager* ui = ZUIManager::Instance();
    // The view leaves the temporary widget set before it goes back into the layout, and PopWidgets
    // restores the former set last.
    ui->RemoveWidget(view.get());
    // A table cell takes its content through SetChild, while other parents use the general
    // AttachChild.
    if (ZTableCell* cell = dynamic_cast<ZTableCell*>(mEditorViewParent))
        cell->SetChild(view.get());
    else
        mEditorViewParent->AttachChild(view.get());
    mEditorViewParent = nullptr;
    ui->PopWidgets();
}

void ZGameEditorScene::StartScene()
{
    if (mIsStarted)
        return;
    // Set before scripts and listeners run, so a nested StartScene returns at once and
    // IsSceneStarted already answers true to them.
    mIsStarted = true;
    if (mRoot)
        CallScriptGlobal("StartGameManager", mRoot);
    NotificationManager::Instance().Notify("SceneStart", Any(this));
    // Tested again because the script or a "SceneStart" listener may have changed the root.
    // Physics is released after the nodes have started.
    if (mRoot)
        mRoot->Start();
    ZPhysicsManager::Instance()->GetWorld()->SetPaused(false, true);
}

void ZGameEditorScene::StopScene()
{
    if (!mIsStarted)
        return;
    mIsStarted = false;
    NotificationManager::Instance().Notify("SceneStop", Any(this));
    if (mRoot)
    {
        mRoot->Stop();
        // Runs after Stop, so run-time nodes are stopped while still in the tree, and before
        // "StopGameManager", which then sees the tree without them.
        DetachRuntimeNodes(mRoot);
        CallScriptGlobal("StopGameManager", mRoot);
    }
    CallScriptGlobal("ClearGlobalStates");
    ZPhysicsManager::Instance()->GetWorld()->SetPaused(true, true);
    if (ZAudioManager* audio = ZAudioManager::GetInstance())
        audio->StopAll(nullptr);
    // A run-time camera may have left with its node.
    CheckActiveCamera();
    if (mEditorView)
        RefreshTreeView();
}

// Removes tagged nodes below the given one in two passes: tagged direct children first, then the
// same for those that remain. With children A (tag 1000) and B (tag 0) holding C (tag 1000), A
// leaves with its whole subtree, B stays and loses C. The tag of the starting node is not tested,
// so a root stays whatever its tag.
void ZGameEditorScene::DetachRuntimeNodes(ZNode2D* node)
{
    ptr<ZNode2D> keep(node);
    // Held: a detached node's release runs its components' hooks, which may detach or free a later
    // sibling. One that left the node meanwhile is passed over; each is let go after its turn, so a
    // detached node goes at once.
    using Held = std::vector<ptr<ZNode2D>>;
    Held children(node->GetChilds().begin(), node->GetChilds().end());
    for (ptr<ZNode2D>& child : children)
    {
        if (child->GetParent() == node && child->GetTag() == kRuntimeTag)
            node->DetachChild(child.get());
        child.reset();
    }
    // A fresh copy of the list, since the first pass and the hooks it set off may have changed the
    // children.
    for (const ptr<ZNode2D>& child : Held(node->GetChilds().begin(), node->GetChilds().end()))
    {
        if (child->GetParent() == node)
            DetachRuntimeNodes(child.get());
    }
}

void ZGameEditorScene::SetActiveCamera(ZCameraNode* camera)
{
    // Stored before the notification, so listeners that ask for the active camera get the new one.
    // Setting the same camera again still notifies.
    mActiveCamera = camera ? camera : mEditorCamera.get();
    NotificationManager::Instance().Notify("OnCameraChanged", Any(mActiveCamera.get()));
}

void ZGameEditorScene::CheckActiveCamera()
{
    if (!mActiveCamera || mActiveCamera == mEditorCamera)
        return;
    // Climbs the parents instead of searching the tree, so the cost is the camera's depth.
    // Reaching the top without meeting mRoot means the camera was detached, alone or with an
    // ancestor.
    for (ZNode2D* node = mActiveCamera.get(); node; node = node->GetParent())
    {
        if (node == mRoot)
            return;
    }
    SetActiveCamera(mEditorCamera.get());
}

std::vector<ZCameraNode*> ZGameEditorScene::GetCameraNodes() const
{
    std::vector<ZCameraNode*> cameras;
    if (!mRoot)
        return cameras;
    std::vector<ZNode2D*> pending{ mRoot };
    while (!pending.empty())
    {
        ZNode2D* node = pending.back();
        pending.pop_back();
        if (ZCameraNode* camera = dynamic_cast<ZCameraNode*>(node))
            cameras.push_back(camera);
        const std::vector<ZNode2D*>& children = node->GetChilds();
        // Children go on the stack in reverse, so the first is popped first. For a root with A
        // (child A1) and B the visits are root, A, A1, B. The pointers returned are not held and
        // last only as long as their nodes.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return cameras;
}

bool ZGameEditorScene::SetActiveCameraByName(const std::string& name)
{
    if (name.empty())
    {
        SetActiveCamera(mEditorCamera.get());
        std::printf("Camera changed to default\n");
        return true;
    }
    for (ZCameraNode* camera : GetCameraNodes())
    {
        if (camera->GetUniqueName() == name)
        {
            // The search ends right here: listeners called by this may change the tree, and the
            // remaining pointers in the list are not held.
            SetActiveCamera(camera);
            std::printf("Camera changed to %s\n", name.c_str());
            return true;
        }
    }
    std::printf("Camera not found %s\n", name.c_str());
    return false;
}

void ZGameEditorScene::SetColorRecursively(ZNode2D* node, const ZColor& color)
{
    if (!node)
        return;
    // The same colour, alpha included, replaces that of each node in the subtree; nothing is
    // blended with the earlier values.
    node->SetColor(color);
    for (ZNode2D* child : node->GetChilds())
        SetColorRecursively(child, color);
}

void ZGameEditorScene::OnSetActiveTool(const Any& payload)
{
    std::string name;
    try
    {
        name = AnyCast<std::string>(payload);
    }
    catch (const std::exception&)
    {
        // A payload of the wrong type leaves the current tool and the tool bar as they were.
        LogError("SetActiveTool: the payload is not a tool name");
        return;
    }
    mToolManager->SetActiveTool(name);
    // The tool's own options show in the tool bar's footer row, 40 points high, or the row closes.
    ZToolEx* tool = mToolManager->GetActiveTool();
    // Held because ClearFooter may release this same panel when the tool chosen is the one already
    // shown.
    ptr<ZWidget> panel(tool ? tool->GetGUI() : nullptr);
    if (!mToolMenu)
        return;
    mToolMenu->ClearFooter();
    if (panel)
    {
        panel->SetDockType(ZDockType::Fill);
        mToolMenu->GetFooter()->SetChild(panel.get());
    }
    // The heights belong together: 75 for the bar plus 40 for row 2 gives 115, and without options
    // 75 plus 0. Change them together.
    mToolMenu->SetSize(vec2(1.0f, panel ? 115.0f : 75.0f));
    mToolMenu->GetTable()->GetRow(2)->SetHeight(false, panel ? 40.0f : 0.0f);
    mToolMenu->GetTable()->MarkLayoutDirty();
}

// This and the five accessors below only forward to the editor view. Without a view the getters
// give false, an empty string or (0, 0), and the setters drop the value instead of keeping it for
// later.
bool ZGameEditorScene::GetUseDesingResolution() const
{
    return mEditorView && mEditorView->IsDesignResolutionUsed();
}

void ZGameEditorScene::SetUseDesingResolution(bool use)
{
    if (mEditorView)
        mEditorView->UseDesignResolution(use);
}

std::string ZGameEditorScene::GetDesingResolutionMode() const
{
    return mEditorView ? mEditorView->GetResizeModeName() : std::string();
}

void ZGameEditorScene::SetDesingResolutionMode(const std::string& mode)
{
    if (mEditorView)
        mEditorView->SetResizeModeByName(mode);
}

vec2 ZGameEditorScene::GetDesingResolution() const
{
    return mEditorView ? mEditorView->GetDesignResolution() : vec2(0.0f, 0.0f);
}

void ZGameEditorScene::SetDesingResolution(const vec2& resolution)
{
    if (mEditorView)
        mEditorView->SetDesignResolution(resolution);
}
