// A fixture for the editor scene: scratch content and writable roots, a scene built through its own
// Initialize, the play notifications and the script entry points recorded in order.
#pragma once

#include "core/NotificationManager.h"
#include "core/ZTaskManager.h"
#include "core/ZTypeManager.h"
#include "editor/ZEditorView.h"
#include "editor/ZGameEditorScene.h"
#include "platform/ZPlatformLinux.h"
#include "render/ZRender.h"
#include "resources/ZResourceManager.h"
#include "scene/ZCameraNode.h"
#include "script/ZLua.h"
#include "support/TempFolder.h"
#include "widgets/ZDynamicTable.h"
#include "widgets/ZMenu.h"
#include "widgets/ZTableCell.h"
#include "widgets/ZUIManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ztest
{
// Script entry points that append their name (and the root's name) to the global "journal".
inline const char* const kRecordingRootScript = R"(
journal = ""
local function note(text) journal = journal .. text .. ";" end
function StartGameManager(root) note("Start " .. root:GetName()) end
function StopGameManager(root) note("Stop " .. root:GetName()) end
function ClearGlobalStates() note("Clear") end
function OnSaveScene(name) note("Saved '" .. name .. "'") end
)";

class EditorSceneFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZTypeManager::Instance().ReflectAllTypes();
        // The application's shutdown closes the one script state; ctest runs every test on its own.
        if (!ZLua::Instance().GetState())
            GTEST_SKIP() << "the script state was closed by an earlier test in this process";
        for (const char* name : { "SceneStart", "SceneStop" })
            NotificationManager::Instance().Subscribe(name, this, [this, name](const Any&) { mPosted.push_back(name); });
        mRoots.content.Put("scripts/root.lua", kRecordingRootScript);
        // root.lua runs with the first registration of a run only.
        ZLua::Instance().RunString(kRecordingRootScript, nullptr);
        mPlatform = dynamic_cast<ZPlatformLinux*>(gPlatform);
        if (mPlatform)
        {
            mPlatform->ClearDialogAnswers();
            mPlatform->ClearShownBoxes();
        }
    }
    void TearDown() override
    {
        NotificationManager::Instance().UnsubscribeAll(this);
        if (mScene)
            mScene->Deinitialize();
        mScene.reset();
        ZUIManager::Instance()->Clear();
        ZTaskManager::Instance().Update(0.0f);
        // The loader thread reads through the scratch roots, which go with the fixture.
        ZResourceManager::Instance().WaitUntilIdle();
        if (ZLuaState* state = ZLua::Instance().GetState())
        {
            for (const char* name : { "StartGameManager", "StopGameManager", "ClearGlobalStates", "OnSaveScene" })
            {
                lua_pushnil(*state);
                lua_setglobal(*state, name);
            }
        }
    }

    // Builds the scene with the given "gameConfig.json" (none when empty).
    void Start(const std::string& gameConfig = "{}")
    {
        if (!gameConfig.empty())
            mRoots.content.Put("gameConfig.json", gameConfig);
        mScene = new ZGameEditorScene();
        ASSERT_TRUE(mScene->Initialize());
        // The interface's icons load in the background and report it: they are done before a test
        // reads what the scene prints.
        ZResourceManager::Instance().WaitUntilIdle();
        ZResourceManager::Instance().Update();
    }

    // The interface laid out for a window of that size.
    void StartInWindow(int width, int height)
    {
        gRender.SetViewport(0, 0, width, height);
        Start();
    }

    // The scene for a 400 x 200 window with the panels around the view closed, so that the view covers
    // the window and its pixels are the window's; the editor camera sized as the view sizes it when it
    // draws.
    void StartWithTheViewAlone()
    {
        gRender.SetViewport(0, 0, 400, 200);
        Start();
        ZDynamicTable* layout = mScene->GetMainLayout();
        layout->GetRow(0)->SetHeight(false, 0.0f);
        layout->GetRow(2)->SetHeight(false, 0.0f);
        auto* middle = dynamic_cast<ZTable*>(layout->GetCell(1, 0)->GetChild());
        for (int column : { 0, 2 })
            middle->GetCol(column)->SetWidth(false, 0.0f);
        mScene->GetToolMenu()->SetVisible(false);
        mScene->GetBottomMenu()->SetVisible(false);
        // Their outlines would lie on the view's edges: only the view draws.
        for (ZTable* table : { static_cast<ZTable*>(layout), middle })
            table->SetBorderColor(ZColor(0.0f, 0.0f, 0.0f, 0.0f));
        layout->UpdateLayout();
        middle->UpdateLayout();
        ZCameraNode* camera = mScene->GetEditorCamera();
        const vec2 size = mScene->GetEditorView()->GetViewSize();
        camera->SetWidth(size.x);
        camera->SetHeight(size.y);
        camera->UpdateProjection();
    }

    // The editor view maps a 1920 x 1080 design resolution, with the editor camera sized as the view
    // sizes it when it draws.
    void UseFullHDDesignResolution()
    {
        ZEditorView* view = mScene->GetEditorView();
        view->UseDesignResolution(true);
        view->SetResizeModeByName("FixedWidthAndHeight");
        view->SetDesignResolution(vec2(1920.0f, 1080.0f));
        view->UpdateViewport();
        ZCameraNode* camera = mScene->GetEditorCamera();
        camera->SetWidth(view->GetViewSize().x);
        camera->SetHeight(view->GetViewSize().y);
        camera->UpdateProjection();
    }

    std::string Journal()
    {
        ZLuaState* state = ZLua::Instance().GetState();
        lua_getglobal(*state, "journal");
        std::string journal = lua_isstring(*state, -1) ? lua_tostring(*state, -1) : "";
        lua_pop(*state, 1);
        lua_pushstring(*state, "");
        lua_setglobal(*state, "journal");
        return journal;
    }

    std::vector<std::string> TakePosted()
    {
        std::vector<std::string> posted;
        posted.swap(mPosted);
        return posted;
    }

    MountedRoots mRoots;
    ptr<ZGameEditorScene> mScene;
    ZPlatformLinux* mPlatform = nullptr;
    std::vector<std::string> mPosted;
};
} // namespace ztest
