/*
 * Keeps tools by name and passes frame, drawing and input calls to the active one, while camera
 * and selection notices reach every tool with a flag that is true for the active one. By default a
 * flagged tool answers with a restart. The subscriptions capture the manager's address and last
 * from its constructor to its destructor. The map holds the tools; the active pointer and the
 * stack are plain pointers to them.
 */
#include "editor/tools/ZToolManager.h"

#include "core/NotificationManager.h"
#include "core/RegisterType.h"
#include "editor/ZSelection.h"
#include "scene/ZCameraNode.h"

namespace
{
const bool sToolRegistered = [] {
    RegisterType<ZToolEx>("ZToolEx", &ZToolEx::Reflect);
    return true;
}();

} // namespace

ZMetaData* ZToolEx::GetMetaData() const
{
    // The leading :: picks the global template; without it the name would find this member
    // function.
    return ::GetMetaData<ZToolEx>();
}

void ZToolEx::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZObject, ZToolEx>().AddConstructor<ZToolEx>();
}

void ZToolEx::OnCameraChanged(bool active)
{
    if (!active)
        return;
    ZToolManager* manager = mToolManager;
    ZCameraNode* camera = manager ? manager->GetCamera() : nullptr;
    ZSelection* selection = manager ? manager->GetSelection() : nullptr;
    if (camera && selection && selection->IsSelected(camera))
    {
        // A selected camera is taken out of the selection, and this call does not restart the
        // tool.
        selection->Remove(camera);
        return;
    }
    // A tool that sets itself up in OnActivate does so again, now with the new camera, which the
    // manager stores before it tells the tools.
    OnDeactivate();
    OnActivate();
}

void ZToolEx::OnSelectionChanged(bool active)
{
    if (!active)
        return;
    OnDeactivate();
    OnActivate();
}

void ZToolEx::InvokePickCallback(const Any& node)
{
    if (!mPickCallback)
        return;
    // Emptied before the call: the callback may set a new one.
    PickCallback callback = std::move(mPickCallback);
    // A moved-from std::function is not sure to be empty, so it is emptied by hand.
    mPickCallback = nullptr;
    callback(Any(this), node);
}

ZToolManager::ZToolManager(ZNode2D* root, ZSelection* selection) : mRoot(root), mSelection(selection)
{
    NotificationManager& notifications = NotificationManager::Instance();
    notifications.Subscribe("OnCameraChanged", this, [this](const Any& payload) {
        // A payload of another type prints "Bad cast!" and gives null.
        ZCameraNode* camera = AnyCast<ZCameraNode*>(payload);
        if (!camera)
            return;
        mCamera = camera;
        for (auto& [name, tool] : mTools)
            tool->OnCameraChanged(tool.get() == mActiveTool);
    });
    notifications.Subscribe("OnSelectionChanged", this, [this](const Any& payload) {
        ZSelection* selection = AnyCast<ZSelection*>(payload);
        if (!selection || selection != mSelection)
            return;
        for (auto& [name, tool] : mTools)
            tool->OnSelectionChanged(tool.get() == mActiveTool);
    });
}

ZToolManager::~ZToolManager()
{
    // The callbacks hold this pointer, so they must go before the manager does. A tool that
    // outlives it then reads a null manager, not a dangling one.
    NotificationManager::Instance().UnsubscribeAll(this);
    for (auto& [name, tool] : mTools)
        tool->mToolManager = nullptr;
}

void ZToolManager::AddTool(const std::string& name, ZToolEx* tool)
{
    if (!tool || mTools.count(name))
        return;
    mTools.emplace(name, ptr<ZToolEx>(tool));
    // Both are set before OnToolRegistered, so an override can already use them.
    tool->mToolManager = this;
    tool->mName = name;
    tool->OnToolRegistered();
}

ZToolEx* ZToolManager::GetTool(const std::string& name) const
{
    const auto it = mTools.find(name);
    return it == mTools.end() ? nullptr : it->second.get();
}

bool ZToolManager::SetActiveTool(const std::string& name)
{
    if (name.empty())
    {
        mActiveTool = nullptr;
        mActiveToolName.clear();
    }
    // An empty name also ends here: both strings are empty by now, so the result is true.
    if (name == mActiveToolName)
        return true;
    ZToolEx* next = GetTool(name);
    if (!next)
    {
        mActiveTool = nullptr;
        mActiveToolName.clear();
        return false;
    }
    ZToolEx* previous = mActiveTool;
    if (previous)
    {
        // The old tool is shut down while it is still the active one, and the new one starts when
        // it is already active, so GetActiveTool gives each of them itself.
        previous->OnDeactivate();
        previous->Reset();
    }
    mActiveTool = next;
    mActiveToolName = next->mName;
    next->OnActivate();
    if (mOnToolChanged)
        mOnToolChanged(this, previous, next);
    return true;
}

void ZToolManager::PushTool()
{
    if (!mActiveTool)
        return;
    mToolStack.push_back(mActiveTool);
    mActiveTool = nullptr;
    mActiveToolName.clear();
}

void ZToolManager::PopTool()
{
    if (mToolStack.empty())
        return;
    // Whatever was activated since the push is simply replaced: push A, activate B, pop, and A is
    // active again.
    mActiveTool = mToolStack.back();
    mToolStack.pop_back();
    mActiveToolName = mActiveTool->mName;
}

void ZToolManager::Update(float dt)
{
    if (mActiveTool)
        mActiveTool->Update(dt);
}

void ZToolManager::Draw()
{
    if (mActiveTool)
        mActiveTool->Draw();
}

void ZToolManager::DrawOverlay()
{
    if (mActiveTool)
        mActiveTool->DrawOverlay();
}

void ZToolManager::OnMouseEvent(ZToolMouseInput* input)
{
    if (mActiveTool && input)
        mActiveTool->OnMouseEvent(input);
}

void ZToolManager::OnKeyboardEvent(ZKeyboardEvent* event)
{
    if (mActiveTool && event)
        mActiveTool->OnKeyboardEvent(event);
}
