// A fixture for the editor's tools: the editor scene with its view at 400 x 200 view pixels, the
// editor camera looking straight down, nothing selected, and mouse input sent through the view at
// the window point where a world point appears.
#pragma once

#include "EditorSceneFixture.h"

#include "editor/ZEditorView.h"
#include "editor/ZSelection.h"
#include "editor/tools/ZToolManager.h"
#include "platform/ZKeyboard.h"
#include "platform/ZKeyboardEvent.h"
#include "platform/ZMouseEvent.h"
#include "render/ZRender.h"
#include "scene/ZCameraNode.h"
#include "scene/ZSprite2D.h"
#include "widgets/ZDynamicTable.h"
#include "widgets/ZMenu.h"
#include "widgets/ZTableCell.h"

#include <map>
#include <string>

namespace ztest
{
class EditorToolFixture : public EditorSceneFixture
{
protected:
    void SetUp() override
    {
        EditorSceneFixture::SetUp();
        if (IsSkipped())
            return;
        StartWithTheViewAlone();
        mView = mScene->GetEditorView();
        mCamera = mScene->GetEditorCamera();
        mTools = mScene->GetToolManager();
        mSelection = mScene->GetSelection();
        mSelection->Clear(true);
        for (const char* name : { "UpdateKeyValues", "OnSelectionChanged", "RefreshTreeView" })
            NotificationManager::Instance().Subscribe(name, this, [this, name](const Any&) { ++mCounts[name]; });
    }
    void TearDown() override
    {
        for (int key : { 129, 130 })
            ReleaseKey(key);
        EditorSceneFixture::TearDown();
    }

    // The window point (y down) where a world point appears.
    vec2 Window(const vec3& world)
    {
        bool ok = false;
        const vec3 s = mCamera->Project(world, ok);
        return vec2(s.x, mCamera->GetHeight() - s.y);
    }
    // The window point of a point in the overlay's screen space (y up).
    vec2 FromScreen(const vec2& screen) { return vec2(screen.x, mCamera->GetHeight() - screen.y); }
    vec3 World(const vec2& window) { return mView->ScreenToWorld(window); }

    bool Mouse(ZMouseEventType type, ZMouseButton button, const vec2& window)
    {
        ZMouseEvent event(type, button, window);
        mView->OnMouseEvent(&event);
        return event.IsHandled();
    }
    bool Move(const vec2& window) { return Mouse(ZMouseEventType::MouseMove, ZMouseButton::None, window); }
    bool Press(const vec2& window, ZMouseButton button = ZMouseButton::Left)
    {
        return Mouse(ZMouseEventType::MouseDown, button, window);
    }
    bool Release(const vec2& window, ZMouseButton button = ZMouseButton::Left)
    {
        return Mouse(ZMouseEventType::MouseUp, button, window);
    }
    // Hover, press, move in steps and release: the usual drag of a handle.
    void Drag(const vec2& from, const vec2& to, int steps = 4)
    {
        Move(from);
        Press(from);
        for (int i = 1; i <= steps; ++i)
            Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        Release(to);
    }
    bool Key(ZKeyboardEventType type, int key)
    {
        ZKeyboardEvent event(type, key);
        gKeyboard.OnKeyEvent(&event);
        mView->OnKeyEvent(&event);
        return event.IsHandled();
    }
    void HoldKey(int key) { Key(ZKeyboardEventType::KeyDown, key); }
    void ReleaseKey(int key)
    {
        if (gKeyboard.IsKeyDown(static_cast<uint32_t>(key)))
            Key(ZKeyboardEventType::KeyUp, key);
    }

    template <typename T>
    T* Activate(const std::string& name)
    {
        EXPECT_TRUE(mTools->SetActiveTool(name));
        T* tool = dynamic_cast<T*>(mTools->GetActiveTool());
        EXPECT_NE(tool, nullptr) << name;
        return tool;
    }

    template <typename T = ZNode2D>
    T* AddNode(const vec2& size, const vec3& position, ZNode2D* parent = nullptr)
    {
        T* node = new T();
        node->SetSize(size);
        node->SetPosition(position);
        (parent ? parent : mScene->GetRoot())->AttachChild(node);
        return node;
    }

    // Notifications of the name since the last call.
    int Count(const std::string& name)
    {
        const int n = mCounts[name];
        mCounts[name] = 0;
        return n;
    }

    ZEditorView* mView = nullptr;
    ZCameraNode* mCamera = nullptr;
    ZToolManager* mTools = nullptr;
    ZSelection* mSelection = nullptr;
    std::map<std::string, int> mCounts;
};
} // namespace ztest
