// The demo as the program runs it, in the real headless shell: its own game configuration starts
// the level; tests find its nodes by name and advance it frame by frame.
#pragma once

#include "platform/ZKeyboard.h"
#include "platform/ZKeyboardEvent.h"
#include "scene/ZNode2D.h"
#include "scene/ZScene.h"
#include "scene/ZSceneManager.h"
#include "script/ZLua.h"
#include "support/HeadlessShellFixture.h"

#include <memory>
#include <string>

class DemoShellTest : public ztest::HeadlessShellTest
{
protected:
    void StartDemo(const ZDeviceProfile& profile = SmallProfile())
    {
        mShell = std::make_unique<ZHeadlessShell>(DemoSettings(profile));
        mShell->Start();
    }
    // The first node of the current scene with the name; null before the level is loaded.
    static ZNode2D* Find(const std::string& name)
    {
        ZScene* scene = ZSceneManager::Instance()->GetCurrentScene();
        ZNode2D* root = scene ? scene->GetRoot() : nullptr;
        if (!root)
            return nullptr;
        for (ZNode2D* node : root->FindNodes([&name](ZNode2D* n) { return n->GetName() == name; }))
            return node;
        return nullptr;
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            mShell->DrawFrame();
    }
    // What root.lua says the HUD shows ("3 hearts, Stars 0").
    static std::string Hud()
    {
        ZLuaState* state = ZLua::Instance().GetState();
        if (!state)
            return "<no script state>";
        lua_getglobal(*state, "DescribeHud");
        if (lua_pcall(*state, 0, 1, 0) != LUA_OK || !lua_isstring(*state, -1))
        {
            lua_pop(*state, 1);
            return "<no answer>";
        }
        std::string text = lua_tostring(*state, -1);
        lua_pop(*state, 1);
        return text;
    }
    // A key pressed or released as the window reports it.
    static void Key(ZKeyboardEventType type, int key)
    {
        ZKeyboardEvent event(type, key);
        gKeyboard.OnKeyEvent(&event);
    }
};
