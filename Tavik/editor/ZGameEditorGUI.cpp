// The editor interface's opening and closing steps: the script API is registered before any widget
// exists, the interface is built, and the game configuration is applied last (touch emulation on
// Android, the editor view's design resolution, the automatic start of the configured level).
#include "editor/ZGameEditorScene.h"

#include "core/StringConversions.h"
#include "core/ZLog.h"
#include "editor/ZEditorConfig.h"
#include "editor/ZEditorView.h"
#include "editor/ZGameEditorScripts.h"
#include "editor/tools/ZEditorTools.h"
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
#include "script/ZLocalizationLua.h"
#include "script/ZLuaBind.h"
#include "script/ZMathLua.h"
#include "script/ZPlatformLua.h"
#include "core/NotificationManager.h"
#include "core/ZTask.h"
#include "core/ZTaskManager.h"
#include "editor/ZSelection.h"
#include "editor/panels/ZPropertyGrid.h"
#include "editor/panels/ZTimeLine.h"
#include "animation/ZAnimation.h"
#include "scene/ZCameraNode.h"
#include "widgets/ZButton.h"
#include "widgets/ZDynamicTable.h"
#include "widgets/ZImageBox.h"
#include "widgets/ZImageButton.h"
#include "widgets/ZMenu.h"
#include "widgets/ZScrollBox.h"
#include "widgets/ZTable.h"
#include "widgets/ZTreeView.h"
#include "game/ZTavikBodyLua.h"
#include "widgets/ZUIManager.h"
#include "widgets/ZVerticalWidgetList.h"

#include <exception>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Assembles the editor window out of nested tables and connects it to the scene editor. Widgets
// report back through callbacks that capture the scene editor or through named notifications, so
// tools, selection and panels need no pointers to each other. The two menus sit in the outer rows
// of mMainLayout, and their tab callbacks fold and unfold those rows by changing the row height.
// Script globals bound at the start are called again by name at the end, when a configured level
// starts by itself.
const ZColor kTransparent(0.0f, 0.0f, 0.0f, 0.0f);
const ZColor kOrange(1.0f, 0.647f, 0.0f, 1.0f);
constexpr const char* kIcons = "images/editor_icons/";
// The layout's fixed sizes: the tool bar unfolded, a folded bar or bottom menu, the bottom menu
// unfolded, the tree and the right column.
constexpr float kToolBarHeight = 115.0f;
// Has to stay below the 36 that ToggleRow tests, and the unfolded heights at or above it. With a
// folded height of 40, for example, a folded row would read as open and could never be unfolded.
constexpr float kFoldedHeight = 30.0f;
constexpr float kUnfoldedBottomHeight = 200.0f;
constexpr float kSideColumnWidth = 200.0f;
constexpr float kToolCellWidth = 25.0f;

// Returns a new button that the caller puts into a table cell. Anchor and position are both
// fractions of one half, which centres the 24-point button in its 25-point cell. For tool buttons
// the name is more than a label: it is what the click handler sends as the tool to activate.
ZImageButton* MakeToolButton(const std::string& name, const std::string& icon, ZButton::ClickHandler onClick)
{
    ZImageButton* button = new ZImageButton(name, icon, std::move(onClick));
    button->GetImageBox()->SetFitMode(2);
    button->SetSize(vec2(24.0f, 24.0f));
    button->mAnchorPercent.x = button->mAnchorPercent.y = true;
    button->mPositionPercent.x = button->mPositionPercent.y = true;
    button->SetAnchor(vec2(0.5f, 0.5f));
    button->SetPosition(vec3(0.5f, 0.5f, 0.5f));
    return button;
}

// One row of buttons, 25 points a cell, the page's full height.
ZTable* MakeToolTable(int columns)
{
    ZTable* table = new ZTable();
    table->SetRowsCount(1);
    table->SetColsCount(columns);
    table->mSizePercent.y = true;
    // The width is in points while the height, marked as a percentage above, is a fraction: 3
    // columns give 75 points by the full height.
    table->SetSize(vec2(kToolCellWidth * static_cast<float>(columns), 1.0f));
    table->SetBorderColor(kTransparent);
    return table;
}

// Touches become the left mouse button with y measured from the bottom of the window.
void TouchToMouse(ZTouchEvent* touch)
{
    if (!touch || !touch->GetInfo() || !gPlatform)
        return;
    const vec2 location = touch->GetInfo()->GetLocation();
    // Flips the vertical axis: in a window 720 high, a touch at y 100 becomes y 620.
    const vec2 point(location.x, static_cast<float>(gPlatform->GetWindowHeight()) - location.y);
    auto send = [&point](ZMouseEventType type) {
        ZMouseEvent event(type, ZMouseButton::Left, point, 0.0f);
        // Every touch is reported as pointer 0, so several fingers act as one mouse.
        event.mPointerId = 0;
        gMouse.OnMouseEvent(&event);
    };
    switch (touch->mType)
    {
    case ZTouchEventType::Begin:
        // The move goes first so that the mouse is already at the finger's position when the
        // button goes down; a finger can land far from where the last touch ended.
        send(ZMouseEventType::MouseMove);
        send(ZMouseEventType::MouseDown);
        break;
    case ZTouchEventType::Move:
        send(ZMouseEventType::MouseMove);
        break;
    default:
        // Any type other than Begin and Move releases the button, so a touch that ends in some
        // other way than a plain lift does not leave it held down.
        send(ZMouseEventType::MouseUp);
        break;
    }
}
} // namespace

// Describes the whole registration as a table of steps and then runs it from top to bottom.
// Without a Lua state it returns early and binds nothing, including the two notification handlers
// that are subscribed from within the steps.
void ZGameEditorScene::RegisterScripts()
{
    ZLuaState* state = ZLua::Instance().GetState();
    if (!state)
        return;
    lua_State* L = state->GetLuaState();
    // One step: globals bound by name in this order, or a registration of its own.
    struct Step
    {
        // Both members default to empty, so a step may give either one or neither. An empty step
        // does nothing and only keeps the numbering.
        std::vector<const char*> mGlobals = {};
        std::function<void()> mRegister = {};
    };
    // Subscribes one handler chosen by name: RefreshPropertyGrid gets the grid refresh, and any
    // other name gets the animation handler below, so a third notification needs a branch of its
    // own. The steps hold this lambda by reference, which works because they all run before the
    // method returns.
    auto handlers = [this](const char* name) {
        // The open grids re-read their values.
        if (std::string(name) == "RefreshPropertyGrid")
        {
            NotificationManager::Instance().Subscribe(name, this, [this](const Any&) {
                for (const auto& [grid, view] : mPropertyGrids)
                    view->RefreshValues();
            });
            return;
        }
        // An animation going away closes the time line that edits exactly it.
        NotificationManager::Instance().Subscribe(name, this, [this](const Any& payload) {
            // The time line member may be empty or hold another kind of widget; the cast then
            // gives null and the notification is ignored.
            const auto* timeLine = dynamic_cast<const ZTimeLine*>(mTimeLine.Get());
            if (!timeLine || !payload.GetBox())
                return;
            const auto* deleting = static_cast<ZAnimation*>(payload.GetBox()->CastTo(::GetMetaData<ZAnimation>()));
            // Compares addresses, not names or contents, so deleting another animation leaves the
            // panel open.
            if (deleting && timeLine->GetAnimation() == deleting)
                CloseAnimationPanel();
        });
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
        /* 17 the language table, the conversions and the stopwatch */
        { {},
          [state] {
              RegisterLocalizationLua(state);
              RegisterMathUtilitiesLua(state);
          } },
        /* 18 */
        { { "ZUtils_Time", "ZUtils_ReadContent", "ZUtils_WriteContent", "ZUtils_ReadSecureContent",
            "ZUtils_WriteSecureContent" } },
        /* 19 the creature's input controls */ { {}, [state] { RegisterTavikTouchControlsLua(state); } },
        /* 20 every reflected class's own binding, then root.lua */
        { {},
          [] {
              // An error in root.lua has been logged and shown by then; start-up goes on without
              // what root.lua did not reach, and the last steps still run.
              try
              {
                  ZComponentScript::RegisterLuaTypes();
              }
              catch (const ZLuaPanic&)
              {
              }
              catch (const std::exception& e)
              {
                  // Exceptions that are neither a ZLuaPanic nor derived from std::exception are
                  // not caught here and would end the registration before steps 21 to 26.
                  LogError(std::string("LUA: ") + e.what());
              }
          } },
        /* 21 */ { {}, [state] { RegisterTavikBodyLua(state); } },
        /* 22 */ { {}, [state] { RegisterPlatformIsPCLua(state); } },
        /* 23 */ { {}, [L] { RegisterNodeLateMembers(L); } },
        /* 24 */ { { "ZUtils_SetColorRecursively" } },
        /* 25 */ { {}, [L] { RegisterNodeColorMember(L); } },
        /* 26 */ { {}, [state] { RegisterTavikBodyReduceSpeedLua(state); } },
    };
    for (const Step& step : steps)
    {
        // Each global is bound together with this scene editor. Names go in before the step's own
        // function runs, so a step that had both could rely on its globals.
        for (const char* name : step.mGlobals)
            BindScriptGlobal(L, name, this);
        // Steps that only list names leave the function empty, and calling an empty std::function
        // would throw.
        if (step.mRegister)
            step.mRegister();
    }
}

// The order matters: the interface must exist before the configuration is applied, because
// ApplyGameConfig uses mEditorView without a null check, and it also calls script globals that the
// first step binds.
void ZGameEditorScene::InitGUI()
{
    RegisterScripts();
    BuildInterface();
    UpdateWindowTitle();
    ApplyGameConfig();
}

// Builds from the inside out where a later part needs an earlier one. The main layout has three
// rows: tool menu, middle, bottom menu. The middle row holds a table of three columns: scene tree,
// editor view, and the right column with the property panel above its button.
void ZGameEditorScene::BuildInterface()
{
    ZUIManager* ui = ZUIManager::Instance();
    mRightPanelList = new ZVerticalWidgetList();
    mRightPanelList->mSizePercent.x = true;
    mRightPanelList->SetSize(vec2(1.0f, 1.0f));
    mRightPanelList->SetBorderColor(kTransparent);
    mRightPanelScroll = new ZScrollBox();
    mRightPanelScroll->SetDockType(ZDockType::Fill);
    mRightPanelScroll->HideHScrollBar();
    mRightPanelScroll->SetVScrollBarWidth(10.0f);
    mRightPanelScroll->SetVScrollSpeed(10.0f);
    // The list sits inside the scroll box's content, so it can grow taller than the column; its
    // width is set to the full width instead, and the horizontal bar is hidden.
    mRightPanelScroll->GetContent()->AttachChild(mRightPanelList.get());
    // Fills the panel once by hand. From here on the selection and tool callbacks below keep it up
    // to date.
    UpdateRightPanel();

    NotificationManager::Instance().Subscribe("OnSelectionChanged", this, [this](const Any&) {
        UpdateRightPanel();
        UpdateSceneTree();
    });
    // The panel depends on the active tool as well as on the selection, so both events rebuild it.
    // The callback's arguments are not needed.
    mToolManager->mOnToolChanged = [this](ZToolManager*, ZToolEx*, ZToolEx*) { UpdateRightPanel(); };

    // Tools are registered before the tool menu is built, whose buttons refer to them only by
    // name.
    RegisterEditorTools(mToolManager.get());

    mMainLayout = new ZDynamicTable();
    mMainLayout->SetRowsCount(3);
    mMainLayout->SetColsCount(1);
    mMainLayout->SetDockType(ZDockType::Fill);
    mMainLayout->SetMargins(0, 0, 0, 0);
    mMainLayout->mSizePercent.x = mMainLayout->mSizePercent.y = true;
    mMainLayout->SetSize(vec2(1.0f, 1.0f));
    // False marks a height in points and true a percentage. The outer rows take 115 and 30 points,
    // so in a window 720 high 575 remain for the middle. The tool bar thus starts unfolded and the
    // bottom menu folded.
    mMainLayout->GetRow(0)->SetHeight(false, kToolBarHeight);
    mMainLayout->GetRow(1)->SetHeight(true, 100.0f);
    mMainLayout->GetRow(2)->SetHeight(false, kFoldedHeight);
    ui->AddWidget(mMainLayout.get());

    mMiddleTable = new ZDynamicTable();
    mMiddleTable->SetRowsCount(1);
    mMiddleTable->SetColsCount(3);
    mMiddleTable->GetRow(0)->SetHeight(true, 100.0f);
    mMiddleTable->GetCol(0)->SetWidth(false, kSideColumnWidth);
    mMiddleTable->GetCol(1)->SetWidth(true, 100.0f);
    mMiddleTable->GetCol(2)->SetWidth(false, kSideColumnWidth);
    mMiddleTable->SetDockType(ZDockType::Fill);
    mMiddleTable->SetMargins(0, 0, 0, 0);
    mMainLayout->GetCell(1, 0)->SetChild(mMiddleTable);

    // Both builders put their menu straight into cells of mMainLayout, rows 2 and 0, so the layout
    // has to exist by now.
    BuildBottomMenu();
    BuildToolMenu();

    mEditorView = new ZEditorView(this);
    mEditorView->SetDockType(ZDockType::Fill);
    mEditorView->SetMargins(0, 0, 0, 0);
    // If the view has no overlay, the statistics panel is simply left unattached.
    if (ZWidget* overlay = mEditorView->GetOverlay())
        overlay->AttachChild(mStatsPanel.get());
    mMiddleTable->GetCell(0, 1)->SetChild(mEditorView.get());

    // The tree is built from a list of roots, here only the scene's own root.
    mSceneTree = BuildTreeView({ mRoot });
    mSceneTree->SetSize(vec2(200.0f, 400.0f));
    mSceneTree->SetDockType(ZDockType::Fill);
    mSceneTree->SetMargins(0, 0, 0, 0);
    mSceneTree->SetScrollOffset(vec2(0.0f, 5.0f));
    // A sender needs only the notification's name to have the tree refreshed, not a pointer to the
    // scene editor.
    NotificationManager::Instance().Subscribe("RefreshTreeView", this, [this](const Any&) { RefreshTreeView(); });
    mMiddleTable->GetCell(0, 0)->SetChild(mSceneTree.get());

    // The button has a 35-point row of its own outside the scroll box, so it stays in place while
    // the properties above it scroll.
    ZTable* rightColumn = new ZTable();
    rightColumn->SetRowsCount(2);
    rightColumn->SetColsCount(1);
    rightColumn->GetRow(0)->SetHeight(true, 100.0f);
    rightColumn->GetRow(1)->SetHeight(false, 35.0f);
    rightColumn->SetDockType(ZDockType::Fill);
    ZButton* addComponent = new ZButton("addComponent", L"Add Component",
                                        [this](ZButton* button) { OpenAddComponentMenu(button); });
    addComponent->SetDockType(ZDockType::Fill);
    addComponent->SetBorderColor(kOrange);
    rightColumn->GetCell(0, 0)->SetChild(mRightPanelScroll.get());
    rightColumn->GetCell(1, 0)->SetChild(addComponent);
    mMiddleTable->GetCell(0, 2)->SetChild(rightColumn);
}

// Expects mMainLayout to be there already. The tabs are kept in members so that their contents can
// be reached after the menu is built.
void ZGameEditorScene::BuildBottomMenu()
{
    mBottomMenu = new ZMenu("animScript");
    mBottomMenu->SetDockType(ZDockType::Fill);
    mBottomMenu->SetBorderColor(kTransparent);
    auto* animationTab = new ZMenuTab("animaton", L"Animation");
    animationTab->GetScrollBox()->HideHScrollBar();
    mAnimationTab = animationTab;
    mScriptTab = new ZMenuTab("script", L"Script");
    // One callback serves both tabs; the index it receives tells which one was clicked.
    auto onTab = [this](ZMenu* menu, int index) { OnBottomMenuTab(menu, index); };
    mBottomMenu->AddTab(animationTab, "creationLabel", onTab);
    mBottomMenu->AddTab(mScriptTab, "scriptLabel", onTab);
    mMainLayout->GetCell(2, 0)->SetChild(mBottomMenu);
}

// Fills the top row with a menu of three tabs, each holding a single-row table of buttons. Expects
// mMainLayout to be there already. Most buttons in the first two tabs only announce a tool by
// name, while the camera button and the whole Scene tab call the scene editor directly.
void ZGameEditorScene::BuildToolMenu()
{
    mToolMenu = new ZMenu("testMenu");
    mToolMenu->SetDockType(ZDockType::Fill);
    mMainLayout->GetCell(0, 0)->SetChild(mToolMenu);

    // Sends the clicked button's own name as the payload, so one handler serves all tool buttons.
    // Renaming a button therefore changes which tool it asks for. It captures nothing and can be
    // copied into each button freely.
    auto postTool = [](ZButton* button) {
        NotificationManager::Instance().Notify("SetActiveTool", Any(button->GetName()));
    };

    ZMenuTab* create = new ZMenuTab("creation", L"Create");
    create->AddSeparator();
    ZTable* creation = MakeToolTable(3);
    int column = 0;
    // Writing std::pair without its types turns both literals into plain character pointers, so
    // the three entries share one type; a braced list of mixed types could not be looped over like
    // this. The column advances once per button, matching the 3 cells asked for above.
    for (const auto& [name, icon] : { std::pair{ "Polygon", "shape" }, std::pair{ "Ellipse", "ellipse" },
                                      std::pair{ "Quad", "quad" } })
        creation->GetCell(0, column++)->SetChild(MakeToolButton(name, std::string(kIcons) + icon + ".png", postTool));
    // Places the table to the right of what the tab already holds, here the separator. The sum has
    // to be taken before the table is attached, or the table's own 75 points would be counted too.
    creation->SetPosition(vec3(SumChildWidths(create->GetContent()), 0.0f, 0.0f));
    create->GetContent()->AttachChild(creation);

    // The first string is the tool name sent on a click and the second the icon's file name
    // without folder and extension: Translation shows images/editor_icons/move.png. The order here
    // is the order on the bar.
    static const std::pair<const char*, const char*> kModificationTools[] = {
        { "Selection", "select" },
        { "Translation", "move" },
        { "Rotation", "rotate" },
        { "Scale", "scale" },
        { "Anchor", "anchor" },
        { "EditBezierMesh", "bezier_mesh" },
        { "EditDynamicBezierMesh", "bezier_mesh_dyn" },
        { "EditCloth", "cloth_edit" },
        { "BezierCurve", "curve_edit" },
        { "PolygonCutter", "cut" },
    };
    // Buttons after the tools that do something at once instead of choosing a tool.
    const std::vector<std::pair<std::string, ZButton::ClickHandler>> customTools = {
        { std::string(kIcons) + "camera.png",
          [this](ZButton*) {
              // Makes the editor's camera the active one and selects it as well, so a single click
              // both switches the view and puts the camera in the selection.
              SetActiveCamera(mEditorCamera.get());
              mSelectionEx->Set(mEditorCamera.get());
          } },
    };
    // The number of columns comes from both lists, so adding an entry to either widens the table
    // by itself: 10 tools and 1 custom button make 11 cells, or 275 points.
    const int modificationCount = static_cast<int>(std::size(kModificationTools));
    ZTable* modification = MakeToolTable(modificationCount + static_cast<int>(customTools.size()));
    column = 0;
    for (const auto& [name, icon] : kModificationTools)
        modification->GetCell(0, column++)->SetChild(MakeToolButton(name, std::string(kIcons) + icon + ".png", postTool));
    // The column counter carries on from the loop above, so the first custom button lands in cell
    // 10, right after the last tool.
    for (size_t i = 0; i < customTools.size(); ++i)
        modification->GetCell(0, column++)->SetChild(
            MakeToolButton("customTool_" + std::to_string(i), customTools[i].first, customTools[i].second));
    ZMenuTab* modify = new ZMenuTab("modification", L"Modify");
    // This tab has no separator, so its table can stay at the start without being moved.
    modify->GetContent()->AttachChild(modification);

    ZMenuTab* scene = new ZMenuTab("scene", L"Scene");
    scene->AddSeparator();
    // The 5 is fixed and the cells below are numbered by hand from 0 to 4; another button needs
    // both a higher count and its own cell.
    ZTable* sceneButtons = MakeToolTable(5);
    // Kept so that OnRunButton can find the save buttons again later.
    mSceneButtons = sceneButtons;
    ZImageButton* save = MakeToolButton("save", std::string(kIcons) + "save.png", [this](ZButton*) { SaveScene(false, nullptr); });
    // OnRunButton looks this button up as "@saveButton", and the next one as "@saveAsButton"; the
    // names must change in both places together.
    save->SetUniqueName("saveButton");
    ZImageButton* saveAs =
        MakeToolButton("saveAs", std::string(kIcons) + "save_as.png", [this](ZButton*) { SaveScene(true, nullptr); });
    saveAs->SetUniqueName("saveAsButton");
    sceneButtons->GetCell(0, 0)->SetChild(save);
    sceneButtons->GetCell(0, 1)->SetChild(saveAs);
    sceneButtons->GetCell(0, 2)->SetChild(
        MakeToolButton("open", std::string(kIcons) + "open.png", [this](ZButton*) { LoadSceneFromDialog(); }));
    // The handler receives the button itself, because its colour shows whether the scene is
    // running.
    sceneButtons->GetCell(0, 3)->SetChild(
        MakeToolButton("run", std::string(kIcons) + "play_physics.png", [this](ZButton* button) { OnRunButton(button); }));
    sceneButtons->GetCell(0, 4)->SetChild(
        MakeToolButton("open", "images/create_template.png", [this](ZButton*) { GenerateAtlasForScene(); }));
    sceneButtons->SetPosition(vec3(SumChildWidths(scene->GetContent()), 0.0f, 0.0f));
    scene->GetContent()->AttachChild(sceneButtons);

    auto onTab = [this](ZMenu* menu, int index) { OnToolMenuTab(menu, index); };
    // The order of these calls sets the tab indices, not the order in which the tabs were built:
    // Modify is 0, Create 1 and Scene 2.
    mToolMenu->AddTab(modify, "sceneLabel", onTab);
    mToolMenu->AddTab(create, "modificationLabel", onTab);
    mToolMenu->AddTab(scene, "creationLabel", onTab);
}

// Folds or unfolds the tool bar, but only when the reported index is the menu's current tab at the
// time of the call. ToggleRow returns false when it has just folded the row, and in that case the
// menu's footer row is set to zero height along with it.
void ZGameEditorScene::OnToolMenuTab(ZMenu* menu, int index)
{
    if (index != menu->GetCurrentTab())
        return;
    // Unfolding leaves the footer closed: the next tool change opens it again.
    if (!ToggleRow(0, kToolBarHeight))
        mToolMenu->GetTable()->GetRow(2)->SetHeight(false, 0.0f);
}

// Works like the tool menu's handler for the bottom row, switching it between 30 and 200 points;
// there is no footer to close here.
void ZGameEditorScene::OnBottomMenuTab(ZMenu* menu, int index)
{
    if (index == menu->GetCurrentTab())
        ToggleRow(2, kUnfoldedBottomHeight);
}

// Switches a row between folded and open, and returns true if it is open afterwards. From 115 the
// test fails, so the row goes to 30 and the result is false; from 30 it passes, so the row goes
// back to openHeight and the result is true.
bool ZGameEditorScene::ToggleRow(int row, float openHeight)
{
    // A row below 36 counts as folded.
    const bool open = mMainLayout->GetRow(row)->mCurrentHeight < 36;
    mMainLayout->GetRow(row)->SetHeight(false, open ? openHeight : kFoldedHeight);
    // The layout's size has not changed; passing it to OnResize again makes the rows take up the
    // new height at once.
    vec2 size = mMainLayout->GetSize();
    mMainLayout->OnResize(size);
    return open;
}

// Switches between playing and editing, and keeps the button's colour and the save buttons in step
// with the state.
void ZGameEditorScene::OnRunButton(ZButton* button)
{
    // Either lookup may give null, also when the Scene tab's table is not there; the loop at the
    // end skips such entries.
    ZNode2D* save = mSceneButtons ? mSceneButtons->FindNode("@saveButton") : nullptr;
    ZNode2D* saveAs = mSceneButtons ? mSceneButtons->FindNode("@saveAsButton") : nullptr;
    // Remembered before the switch, since starting or stopping changes the state, and the
    // visibility below depends on what it was before the click.
    const bool running = mIsStarted;
    if (running)
    {
        StopScene();
        button->SetColor(kTransparent);
    }
    else
    {
        StartScene();
        button->SetColor(kOrange);
    }
    // Saving is offered only while the scene is stopped. When play starts, running is false and
    // both buttons are hidden; when it stops, running is true and they return.
    for (ZNode2D* node : { save, saveAs })
    {
        if (node)
            node->SetVisible(running);
    }
}

// Reads the game configuration with a default for each missing key, sets up the view, and then
// takes one of three ways: open a level for editing, start it for play, or leave the editor as it
// is.
void ZGameEditorScene::ApplyGameConfig()
{
    // Touches are turned into mouse events only if all of this holds; elsewhere no listener is
    // added.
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
        // The configured width and height are ignored here: with the option off, the view gets a
        // fixed 1920 by 1080.
        mEditorView->SetDesignResolution(vec2(1920.0f, 1080.0f));
    }
    else
    {
        // The view is switched to design resolution first, then given its resize mode and its
        // size. The mode is an empty string if the configuration has none.
        mEditorView->UseDesignResolution(true);
        mEditorView->SetResizeModeByName(mode);
        mEditorView->SetDesignResolution(vec2(static_cast<float>(x), static_cast<float>(y)));
    }

    const bool mobile = gPlatform && gPlatform->IsMobile();
    // The platform only supplies the default: a mobile device starts the level by itself unless
    // AutoStart says otherwise, and other platforms do so only if it is set.
    const bool autoStart = GetConfigBool(mGameConfig, "AutoStart", mobile);
    const std::string scene = GetConfigString(mGameConfig, "AutoStartScene", std::string());
    // Opening for editing comes before the automatic start. With no scene configured this branch
    // is skipped, and the check after it returns too, since it also needs a scene name.
    if (sOpenInEditor && !scene.empty())
    {
        // Opened for editing, the level's generated atlases are registered before it loads, so that its
        // sprites draw from the atlas pages.
        if (gEditorConfig && gEditorConfig->mAutoLoadAtlasesForScene)
            PreloadSceneAtlases(scene);
        LoadScene(scene);
        if (!sSelectOnOpen.empty())
        {
            // Queued after the load, so the path is looked up in the loaded scene.
            ptr<ZGameEditorScene> self(this);
            // The task runs after this method has returned, so it holds its own copy of the path
            // and a counted pointer to the scene editor rather than references.
            const std::string path = sSelectOnOpen;
            ZTaskManager::Instance().Add(std::make_shared<ZTask>(
                [self, path](ZTask* task) {
                    // The root is read when the task runs, not when it is queued, because loading
                    // a level can replace it.
                    ZNode2D* node = self->mRoot ? self->mRoot->FindNode(path) : nullptr;
                    if (node)
                        self->mSelectionEx->Set(node);
                    else
                        LogError("Select: no node at '" + path + "' in the opened scene");
                    // Reached whether or not the node was found, so a wrong path ends in a log
                    // entry and not in a task that never completes.
                    task->Finish();
                },
                -1));
        }
        // Leaves before the automatic start, so the editor stays visible and the level is not set
        // playing.
        return;
    }
    if (!autoStart || scene.empty())
        return;
    const std::string cameraName = GetConfigString(mGameConfig, "CameraName", std::string());
    // Called by its script name, which works because RegisterScripts has bound it by now.
    CallScriptGlobal("HideEditor");
    // Comes after the editor is hidden and before play starts, so the viewport is brought up to
    // date for the changed window first.
    mEditorView->UpdateViewport();
    StartScene();
    LoadScene(scene);
    // At once, before the queued load: the name is looked up among the cameras of the scene current
    // now (an empty one selects the editor's camera); the game turns to the level's camera as play
    // starts on the loaded level.
    CallScriptGlobal("SetActiveCamera", cameraName);
}
