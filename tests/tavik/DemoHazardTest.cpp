// The demo level's hazard and home, run by the real headless start-up: the creature starts in its
// home zone, whose collision trigger tells the zone's script; rolled right over the spikes it loses
// health, which the HUD's bar shows, and rolled back home it heals.
#include "DemoShellTest.h"

#include "game/ZComponentCollisionTrigger.h"
#include "game/ZComponentTavik.h"
#include "platform/ZKey.h"
#include "resources/ZResourceManager.h"
#include "scene/ZSpriteFillable.h"
#include "script/ZLuaBind.h"
#include "support/CaptureOutput.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class DemoHazardTest : public DemoShellTest
{
protected:
    // Holds the key for at most `limit` frames, until `done` answers true.
    template <typename Done>
    void Hold(int key, int limit, Done done)
    {
        Key(ZKeyboardEventType::KeyDown, key);
        for (int i = 0; i < limit && !done(); ++i)
            Frames(1);
        Key(ZKeyboardEventType::KeyUp, key);
    }
    // The home zone's trigger; null before the level is loaded.
    static ZComponentCollisionTrigger* HomeTrigger()
    {
        ZNode2D* home = Find("home");
        return home ? dynamic_cast<ZComponentCollisionTrigger*>(home->GetComponent("CollisionTrigger")) : nullptr;
    }
    static size_t Count(const std::string& text, const std::string& what)
    {
        size_t count = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++count;
        return count;
    }
};
} // namespace

TEST_F(DemoHazardTest, TheSpikesHurtTheCreatureTheHudShowsItAndHomeHealsIt)
{
    SetFrameStep(1.0 / 60.0);
    ztest::CaptureStdout capture;
    StartDemo();
    Frames(30);
    ZNode2D* node = Find("tavik");
    ZComponentTavik* tavik = node ? dynamic_cast<ZComponentTavik*>(node->GetComponent("Tavik")) : nullptr;
    auto* bar = dynamic_cast<ZSpriteFillable*>(Find("health"));
    ZNode2D* home = Find("home");
    ZComponentCollisionTrigger* homeTrigger = HomeTrigger();
    ZNode2D* sensor = Find("sensor");
    float startHealth = 0.0f, startFill = 0.0f, hurtHealth = 0.0f, hurtFill = 0.0f, healedHealth = 0.0f;
    bool atHomeFirst = false, awayFromHome = true, backHome = false;
    vec4 litColor, awayColor;
    if (tavik && bar && homeTrigger && sensor)
    {
        startHealth = tavik->GetHealth();
        startFill = bar->GetFillValue();
        atHomeFirst = homeTrigger->IsContactsWith(sensor);
        const ZColor lit = home->GetColor();
        litColor = vec4(lit.r, lit.g, lit.b, lit.a);
        // Right, past the spikes (x 880 to 1000), stopping short of the crates.
        Hold(KEY_RIGHT, 240, [&] { return node->GetPosition().x > 1000.0f; });
        Frames(20);
        hurtHealth = tavik->GetHealth();
        hurtFill = bar->GetFillValue();
        awayFromHome = homeTrigger->IsContactsWith(sensor);
        const ZColor away = home->GetColor();
        awayColor = vec4(away.r, away.g, away.b, away.a);
        // And back home, where the creature heals.
        Hold(KEY_LEFT, 360, [&] { return node->GetPosition().x < 720.0f; });
        Frames(60);
        healedHealth = tavik->GetHealth();
        backHome = homeTrigger->IsContactsWith(sensor);
    }
    ZResourceManager::Instance().WaitUntilIdle();
    ZResourceManager::Instance().Update();
    const std::string out = capture.Finish();
    ASSERT_NE(tavik, nullptr) << out;
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(homeTrigger, nullptr);
    ASSERT_NE(sensor, nullptr);

    EXPECT_FLOAT_EQ(startHealth, tavik->GetMaxHealth());
    EXPECT_FLOAT_EQ(startFill, 1.0f);
    EXPECT_TRUE(atHomeFirst);

    EXPECT_LT(hurtHealth, startHealth - 5.0f);
    EXPECT_GT(hurtHealth, 0.0f);
    EXPECT_NEAR(hurtFill, hurtHealth / tavik->GetMaxHealth(), 0.02f);
    EXPECT_FALSE(awayFromHome);
    EXPECT_NE(litColor, awayColor) << "the zone is lit only while the creature is at home";

    EXPECT_TRUE(backHome);
    EXPECT_GT(healedHealth, hurtHealth + 5.0f);
    // In, out and in again: each crossing of the zone's edge reaches its script once.
    EXPECT_EQ(Count(out, "[demo] Home: Begin sensor"), 2u) << out;
    EXPECT_EQ(Count(out, "[demo] Home: End sensor"), 1u) << out;
    const size_t end = out.find("[demo] Home: End sensor");
    EXPECT_LT(out.find("[demo] Home: Begin sensor"), end);
    EXPECT_NE(out.find("[demo] Home: Begin sensor", end), std::string::npos);
    EXPECT_EQ(out.find("[ERR]"), std::string::npos) << out;
    EXPECT_EQ(out.find("LUA ERROR"), std::string::npos) << out;
}

// The home's trigger as a script reads it while the creature is inside: its contact map, looked up by
// the creature's sensor, gives the overlap records, and erasing the entry takes the contact away.
TEST_F(DemoHazardTest, HomesContactMapFindsTheCreaturesSensorAndErasesIt)
{
    SetFrameStep(1.0 / 60.0);
    ztest::CaptureStdout capture;
    StartDemo();
    Frames(30);
    ZComponentCollisionTrigger* homeTrigger = HomeTrigger();
    ZNode2D* sensor = Find("sensor");
    lua_State* L = ZLua::Instance().GetState() ? ZLua::Instance().GetState()->GetLuaState() : nullptr;
    bool inside = false, erased = true;
    std::string found;
    if (homeTrigger && sensor && L)
    {
        inside = homeTrigger->IsContactsWith(sensor);
        ZLuaSetGlobal(L, "homeTrigger", homeTrigger);
        ZLuaSetGlobal(L, "creatureSensor", sensor);
        ZLua::Instance().RunString(R"(
            local contacts = homeTrigger:GetContacts()
            local records = contacts[creatureSensor]
            found = tostring(records ~= nil and #records > 0 and records[1].Depth > 0)
            contacts[creatureSensor] = nil
            homeTrigger = nil creatureSensor = nil
        )",
                                   nullptr);
        erased = !homeTrigger->IsContactsWith(sensor);
        lua_getglobal(L, "found");
        found = lua_isstring(L, -1) ? lua_tostring(L, -1) : "<none>";
        lua_pop(L, 1);
    }
    ZResourceManager::Instance().WaitUntilIdle();
    ZResourceManager::Instance().Update();
    const std::string out = capture.Finish();
    ASSERT_NE(homeTrigger, nullptr) << out;
    ASSERT_NE(sensor, nullptr);
    EXPECT_TRUE(inside);
    EXPECT_EQ(found, "true") << out;
    EXPECT_TRUE(erased);
    EXPECT_EQ(out.find("LUA ERROR"), std::string::npos) << out;
}
