// The editor scene: the boot scene of the game, which is at the same time the scene editor and the
// host of play. It owns the scene root that levels load into, the editor camera, the selection, the
// tool manager, the name generator, the editor view that draws the scene and a statistics overlay.
// Two independent switches govern it: play (StartScene / StopScene) and the editor's interface
// (HideEditor / ShowEditor, key 171). Scene files are saved and loaded here too (the scene files'
// half lives in ZGameEditorSceneFiles.cpp, the interface's opening and closing steps in
// ZGameEditorGUI.cpp). Main thread only.
#pragma once

#include "core/ZClock.h"
#include "core/ZConfig.h"
#include "core/ZCountdown.h"
#include "core/ZStopwatch.h"
#include "core/ZWeak.h"
#include "editor/ZUniqueNameGenerator.h"
#include "math/ZColor.h"
#include "math/vec2.h"
#include "scene/ZScene.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Any;
class ZButton;
class ZCameraNode;
class ZComponent;
class ZDropDownTab;
class ZDynamicTable;
class ZEditorView;
class ZLabel;
class ZMenu;
class ZMenuTab;
class ZPropertyGrid;
class ZScrollBox;
class ZSelection;
class ZToolManager;
class ZTreeView;
class ZTreeViewItem;
class ZVerticalWidgetList;
class ZWidget;

class ZGameEditorScene : public ZScene
{
public:
    // Key codes acted on when released.
    static constexpr int kKeyRemoveUnusedTextures = 165;
    static constexpr int kKeyReloadTextures = 166;
    static constexpr int kKeyRefreshTree = 167;
    static constexpr int kKeyPause = 168;
    static constexpr int kKeyToggleEditor = 171;
    // Nodes with this tag exist only during play: stopping play detaches them.
    static constexpr int kRuntimeTag = 1000;

    ZGameEditorScene();
    ~ZGameEditorScene() override;
    ZMetaData* GetMetaData() const override;

    bool Initialize() override;
    void Deinitialize() override;
    void Update(float dt) override;
    void Draw() override {}
    void Resize(int /*width*/, int /*height*/) override {}
    void OnMouseEvent(ZMouseEvent* /*event*/) override {}
    void OnKeyboardEvent(ZKeyboardEvent* event) override;

    // Play: "StartGameManager" with the root, "SceneStart", the tree starts, the physics world runs.
    void StartScene();
    // Back to editing: "SceneStop", the tree stops, nodes tagged 1000 leave, "StopGameManager" and
    // "ClearGlobalStates", the physics world pauses and every sound stops.
    void StopScene();
    bool IsSceneStarted() const { return mIsStarted; }

    // The interface: hidden, the editor view is the only top-level widget and the game's canvases draw.
    void HideEditor();
    void ShowEditor();

    // Posts "OnCameraChanged"; null makes the editor camera active (the view always needs one).
    void SetActiveCamera(ZCameraNode* camera);
    ZCameraNode* GetActiveCamera() const { return mActiveCamera.get(); }
    ZCameraNode* GetEditorCamera() const { return mEditorCamera.get(); }
    // Every camera node under the root, the root included, in pre-order.
    std::vector<ZCameraNode*> GetCameraNodes() const;
    // The script global's rule: the editor camera for an empty name, else the first camera with that
    // unique name; false, with the active camera kept, when none has it.
    bool SetActiveCameraByName(const std::string& name);
    static void SetColorRecursively(ZNode2D* node, const ZColor& color);

    void ShowStatistics(float dt);

    // ---- scene files ----
    // Node null: every modified resource, then the whole scene (to its file, or asked for one);
    // node given: only that subtree, always asked for. "OnSaveScene" runs afterwards.
    void SaveScene(bool saveAs, ZNode2D* node);
    // Queued to the next task-list update: stops play, replaces the root, starts play again when it
    // ran. A file that gives no node tree keeps the current scene, with play stopped.
    void LoadScene(const std::string& path);
    // Asks the open dialog for a scene file and loads it at once, leaving play as it is.
    void LoadSceneFromDialog();
    // A node tree without touching the scene; the caller receives one reference. Null on failure.
    ZNode2D* LoadLevel(const std::string& path);
    // The callback runs once every resource load the tree started has finished (at once when none).
    void LoadLevelAsync(const std::string& path, std::function<void(ZNode2D*)> callback);
    // Registers the frames of the scene's generated atlases ("atlases/atlas_<base>_<n>.json").
    void PreloadSceneAtlases(const std::string& scenePath);
    // Asks, then packs the textures of CollectAtlasTextures into pages written as the files above,
    // removing the pages of an earlier, longer run. Needs a saved scene.
    void GenerateAtlasForScene();
    // The distinct textures of the plain sprites, Bezier meshes, emitters and fillable sprites (exact
    // types) under the root, none under a UI canvas, in pre-order.
    std::vector<std::string> CollectAtlasTextures() const;
    // Appends the path unless it is empty or already listed.
    static void AddUniquePath(std::vector<std::string>& paths, const std::string& path);
    void UpdateWindowTitle();
    // A path relative to the roots without leaving them, or an absolute one under the content or the
    // writable folder. Scene files and levels are read only from there.
    static bool IsInsideContentRoots(const std::string& path);
    // Reads a file the user chose (a drop, the open dialog): through the file system inside the
    // content and writable folders, from where it lies for an absolute path outside them. Reading
    // stores no path. A relative path that climbs out of the roots is refused with an error.
    static bool ReadChosenFile(const std::string& path, std::string& out);
    const std::string& GetScenePath() const { return mScenePath; }

    // ---- panels ----
    // The right panel from scratch: the active tool's grid, then the selected node's grid and one per
    // component, or the scene's own grid when not exactly one node is selected.
    void UpdateRightPanel();
    // The scene tree from scratch for the current root, keeping expanded rows expanded. Posting
    // "RefreshTreeView" does it too; this call posts nothing.
    void RefreshTreeView();
    // Marks exactly the rows whose node is selected.
    void UpdateSceneTree();
    ZTreeView* BuildTreeView(const std::vector<ZNode2D*>& nodes);
    ZTreeViewItem* AddTreeItems(ZTreeView* tree, ZNode2D* node, ZTreeViewItem* parent);
    // A collapsible section holding a property grid for the object, with the rows' pick, anchor,
    // position, colour and container buttons.
    std::pair<ZDropDownTab*, ZPropertyGrid*> CreateDDGrid(const Any& object, const std::wstring& title, bool collapsed);
    // The menu of the "Add Component" button, opened to the left of the button.
    void OpenAddComponentMenu(ZButton* button);
    // The Remove / Reload menu of a component's section.
    void OpenComponentMenu(ZButton* button, ZNode2D* node, ZComponent* component);
    void OpenAnimationPanel(ZWidget* timeLine);
    void CloseAnimationPanel();
    // The open animation time line, or null.
    ZWidget* GetTimeLine() const { return mTimeLine.Get(); }

    ZDynamicTable* GetMainLayout() const { return mMainLayout.get(); }
    ZMenu* GetToolMenu() const { return mToolMenu; }
    ZMenu* GetBottomMenu() const { return mBottomMenu; }
    ZMenuTab* GetAnimationTab() const { return mAnimationTab.Get(); }
    ZTreeView* GetSceneTree() const { return mSceneTree.get(); }
    ZVerticalWidgetList* GetRightPanelList() const { return mRightPanelList.get(); }
    ZScrollBox* GetRightPanelScroll() const { return mRightPanelScroll.get(); }
    const std::map<std::string, ZPropertyGrid*>& GetPropertyGrids() const { return mPropertyGrids; }
    // The tool bar's run button: starts or stops play, orange while playing, the save buttons hidden.
    void OnRunButton(ZButton* button);

    // Registers the script API: the editor's globals, then the bindings, which end by running
    // "scripts/root.lua". An error in root.lua is reported and start-up goes on.
    void RegisterScripts();
    // The script API first, then the interface, then the game configuration and the automatic start.
    void InitGUI();
    // Set by the runner before start-up: the automatic start is replaced by loading "AutoStartScene"
    // into the editor, with the interface shown and play stopped.
    static void SetOpenInEditor(bool open) { sOpenInEditor = open; }
    // With the editor opened on "AutoStartScene": the node at this path ("root/crate") is selected
    // once the scene has loaded.
    static void SetSelectOnOpen(const std::string& path) { sSelectOnOpen = path; }

    ZEditorView* GetEditorView() const { return mEditorView.get(); }
    ZSelection* GetSelection() const { return mSelectionEx.get(); }
    ZToolManager* GetToolManager() const { return mToolManager.get(); }
    ZUniqueNameGenerator& GetNameGenerator() { return mNameGenerator; }
    const ZConfig& GetGameConfig() const { return mGameConfig; }
    ZWidget* GetStatsPanel() const;
    ZLabel* GetStatsLabel() const;

    // Reflected properties forwarded to the editor view (spelled as the property grid shows them).
    bool GetUseDesingResolution() const;
    void SetUseDesingResolution(bool use);
    std::string GetDesingResolutionMode() const;
    void SetDesingResolutionMode(const std::string& mode);
    vec2 GetDesingResolution() const;
    void SetDesingResolution(const vec2& resolution);

    static void Reflect(ZMetaData& meta);

    bool mDrawFPS = true;
    ZUniqueNameGenerator mNameGenerator;
    vec2 mMouseWorldPosition{ 0.0f, 0.0f };
    float mScrollStep = 5.0f;
    bool mUseOptimizedRender = true;
    std::vector<std::string> mClipboard;
    std::vector<vec2> mClipboardOffsets;
    vec2 mPastePosition{ 0.0f, 0.0f };
    float mScrollSpeed = 0.0f;
    ptr<ZSelection> mSelectionEx;
    ZColor mClearColor{ 1.0f, 1.0f, 1.0f, 1.0f };

private:
    static inline bool sOpenInEditor = false;
    static inline std::string sSelectOnOpen;

    void BuildInterface();
    void ApplyGameConfig();
    // The queued load's body; false, with the old root kept, when the file gives no node tree.
    bool LoadSceneTask(const std::string& path);
    // A file's node tree, or null with a logged error; the atlases are preloaded first when asked.
    ptr<ZNode2D> ReadSceneFile(const std::string& path, bool preloadAtlases);
    void InstallRoot(ZNode2D* root);
    // The active camera goes back to the editor camera once it has left the tree.
    void CheckActiveCamera();
    void DetachRuntimeNodes(ZNode2D* node);
    void OnSetActiveTool(const Any& payload);
    void BuildToolMenu();
    void BuildBottomMenu();
    void OnToolMenuTab(ZMenu* menu, int index);
    void OnBottomMenuTab(ZMenu* menu, int index);
    // Folds a row of the main layout to 30 or opens it to openHeight; true when it opened.
    bool ToggleRow(int row, float openHeight);
    void AddRowButtons(const Any& object, ZPropertyGrid* grid);

    ptr<ZEditorView> mEditorView;
    ptr<ZWidget> mStatsPanel;
    ptr<ZLabel> mStatsLabel;
    std::unique_ptr<ZToolManager> mToolManager;
    bool mIsStarted = false;
    // Held, so that a camera that leaves the tree during play is never drawn through freed memory.
    ptr<ZCameraNode> mActiveCamera;
    ptr<ZCameraNode> mEditorCamera;
    ZStopwatch mSceneStopwatch;
    ZClock mSceneClock;
    ZCountdown mPropertyGridTimer;
    std::string mScenePath;
    // Where the view returns when the interface is shown again; set while it is hidden.
    ZWidget* mEditorViewParent = nullptr;
    // The interface's top-level layout: tool bar, middle row (tree, view, right column), bottom menu.
    ptr<ZDynamicTable> mMainLayout;
    ZDynamicTable* mMiddleTable = nullptr;
    // Parts of the layout's tree, which holds them.
    ZMenu* mToolMenu = nullptr;
    ZMenu* mBottomMenu = nullptr;
    ZWeak<ZMenuTab> mAnimationTab;
    ZMenuTab* mScriptTab = nullptr;
    ZWidget* mSceneButtons = nullptr;
    // Read through handles: the time line and its page may go while the layout is taken down.
    ZWeak<ZWidget> mTimeLine;
    ptr<ZTreeView> mSceneTree;
    ptr<ZVerticalWidgetList> mRightPanelList;
    ptr<ZScrollBox> mRightPanelScroll;
    // The grids shown: "ToolPGrid", "ObjectPGrid" or "ScenePGrid", and one per component by its name.
    std::map<std::string, ZPropertyGrid*> mPropertyGrids;
    ZConfig mGameConfig;

    // The statistics overlay's ring of frame rates.
    float mFpsSamples[16] = {};
    unsigned mStatsCalls = 0;
    float mStatsTime = 0.0f;
};
