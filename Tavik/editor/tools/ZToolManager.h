// ZToolManager: the editor's tool registry. It keeps every tool under a name, knows the active one,
// forwards the frame update, the two draw passes and the input to it, switches tools (the old one
// is deactivated and reset, the new one activated, the change reported), keeps a stack for tools
// used for a moment (the node picker) and tells every tool when the camera or the selection changes.
// Main thread only.
#pragma once

#include "core/ptr.h"
#include "editor/tools/ZToolEx.h"

#include <deque>
#include <functional>
#include <map>
#include <string>

class ZCameraNode;
class ZNode2D;
class ZSelection;
class ZUniqueNameGenerator;

class ZToolManager
{
public:
    using ToolChanged = std::function<void(ZToolManager*, ZToolEx* previous, ZToolEx* next)>;

    ZToolManager(ZNode2D* root, ZSelection* selection);
    ~ZToolManager();
    ZToolManager(const ZToolManager&) = delete;
    ZToolManager& operator=(const ZToolManager&) = delete;

    // A taken name keeps its tool; the new one is not adopted.
    void AddTool(const std::string& name, ZToolEx* tool);
    ZToolEx* GetTool(const std::string& name) const;
    ZToolEx* GetActiveTool() const { return mActiveTool; }
    const std::string& GetActiveToolName() const { return mActiveToolName; }
    // An empty name clears the active tool without calls; the active tool's own name changes nothing;
    // an unknown name leaves no tool active and returns false.
    bool SetActiveTool(const std::string& name);
    // Puts the active tool aside and back, without any call to it or to the change callback.
    void PushTool();
    void PopTool();

    void SetRoot(ZNode2D* root) { mRoot = root; }
    ZNode2D* GetRoot() const { return mRoot; }
    ZSelection* GetSelection() const { return mSelection; }
    void SetNameGenerator(ZUniqueNameGenerator* generator) { mNameGenerator = generator; }
    ZUniqueNameGenerator* GetNameGenerator() const { return mNameGenerator; }
    ZCameraNode* GetCamera() const { return mCamera; }
    const std::map<std::string, ptr<ZToolEx>>& GetTools() const { return mTools; }

    void Update(float dt);
    void Draw();
    void DrawOverlay();
    void OnMouseEvent(ZToolMouseInput* input);
    void OnKeyboardEvent(ZKeyboardEvent* event);

    ToolChanged mOnToolChanged;

private:
    // The last camera announced by "OnCameraChanged"; null before the first.
    ZCameraNode* mCamera = nullptr;
    std::map<std::string, ptr<ZToolEx>> mTools;
    std::deque<ZToolEx*> mToolStack;
    ZToolEx* mActiveTool = nullptr;
    std::string mActiveToolName;
    ZNode2D* mRoot = nullptr;
    ZSelection* mSelection = nullptr;
    ZUniqueNameGenerator* mNameGenerator = nullptr;
};
