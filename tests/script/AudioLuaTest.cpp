// The audio manager and the sound-source component seen from scripts, over the silent sound kit.
#include "script/ZLua.h"
#include "script/ZLuaClass.h"

#include "audio/Wwise.h"
#include "audio/ZAudioManager.h"
#include "audio/ZComponentWwiseSoundSource.h"
#include "audio/ZSilentSoundKit.h"
#include "audio/ZSoundObject.h"
#include "core/RegisterType.h"
#include "scene/ZNode2D.h"
#include "support/CaptureOutput.h"
#include "support/TempFolder.h"
#include "support/LuaTest.h"

#include <gtest/gtest.h>

namespace
{
// Drives the audio manager and a sound-source component from Lua while a silent kit records what
// reaches the sound engine. SetUp installs the kit, starts the manager and puts the component of a
// fresh node into the script global "source". The tests run script text, then compare the script's
// globals with the events, banks, states and switches held by the kit and the manager. The manager
// comes from GetInstance and outlives a test, so TearDown shuts it down before the kit goes.
class AudioLuaTest : public ztest::LuaTest
{
protected:
    void SetUp() override
    {
        // The kit goes in before the manager starts, so that Init already runs against it.
        Wwise::SetSoundKit(&mKit);
        mRoots.content.Put("sounds/ios/sound.pck", "package");
        mManager = ZAudioManager::GetInstance();
        ztest::CaptureStdout quiet;
        ASSERT_TRUE(mManager->Init(true, true));
        mManager->OnGotFocus();
        quiet.Finish();
        // Anything posted while starting up and gaining focus is dropped here; the tests index
        // mEvents from 0 and count its size.
        mKit.mEvents.clear();
        mNode = new ZNode2D();
        mSource = new ZComponentWwiseSoundSource();
        mNode->AddComponent(mSource);
        ZLuaSetGlobal(L, "source", mSource.get());
    }
    void TearDown() override
    {
        // The script's references go first and are collected while the component, the manager and
        // the kit still stand.
        Run("source = nil am = nil so = nil collectgarbage()");
        mNode.reset();
        mSource.reset();
        ztest::CaptureStdout quiet;
        mManager->Shutdown();
        quiet.Finish();
        // The kit is a member of this fixture and dies with it, so the pointer is withdrawn, but
        // only after Shutdown, which may still need the kit.
        Wwise::SetSoundKit(nullptr);
    }

    ztest::MountedRoots mRoots;
    ZSilentSoundKit mKit;
    ZAudioManager* mManager = nullptr;
    ptr<ZNode2D> mNode;
    ptr<ZComponentWwiseSoundSource> mSource;
};
} // namespace

TEST_F(AudioLuaTest, ManagerVolumesAreClampedAndReadBack)
{
    // 150 comes back as 100 and -3 as 0. The two results of GetInstance may be different wrappers
    // around one manager, so either raw identity or == will do.
    const std::string out = Run("am = ZAudioManager.GetInstance()\n"
                                "before = am:GetSfxVolume()\n"
                                "am:SetSfxVolume(150) am:SetMusicVolume(-3)\n"
                                "sfx = am:GetSfxVolume() music = am:GetMusicVolume()\n"
                                "same = rawequal(am, ZAudioManager.GetInstance()) or am == ZAudioManager.GetInstance()");
    EXPECT_EQ(out.find("LUA ERROR"), std::string::npos) << out;
    // The fallback of -1 lies outside the clamped range of 0 to 100, so a global the script failed
    // to set cannot pass for a volume.
    EXPECT_FLOAT_EQ(Global<float>("before", -1.0f), 1.0f);
    EXPECT_FLOAT_EQ(Global<float>("sfx", -1.0f), 100.0f);
    EXPECT_FLOAT_EQ(Global<float>("music", -1.0f), 0.0f);
    EXPECT_TRUE(Global<bool>("same"));
    float value = -1.0f;
    // The value must arrive at the kit already clamped: 100, not the 150 the script asked for.
    ASSERT_TRUE(mKit.GetParameter("rtpc_app_volume_sound", 0, value));
    EXPECT_FLOAT_EQ(value, 100.0f);
}

TEST_F(AudioLuaTest, EventsBanksStatesAndSwitchesReachTheKit)
{
    const ZSoundObjectId own = mSource->GetSoundObject()->GetId();
    // Covers the three ways to post: through the component, through the manager without an object,
    // and through the manager with one. The post with an empty name still returns true.
    const std::string out = Run("am = ZAudioManager.GetInstance()\n"
                                "so = source:GetSoundObject()\n"
                                "posted = source:PostEvent('Play_Jump')\n"
                                "onDefault = am:PostEvent('Play_Music')\n"
                                "onObject = am:PostEvent('Play_Hit', so)\n"
                                "empty = am:PostEvent('')\n"
                                "retained = am:RetainBank('level.bnk')\n"
                                "unknown = am:ReleaseBank('never.bnk')\n"
                                "state = am:SetState('Music', 'Calm')\n"
                                "switch = am:SetSwitch('Surface', 'Grass', so)\n"
                                "rtpc = am:SetRTPCVal('Speed', nil, 3.5)\n");
    EXPECT_EQ(out.find("LUA ERROR"), std::string::npos) << out;
    for (const char* name : {"posted", "onDefault", "onObject", "empty", "retained"})
        EXPECT_TRUE(Global<bool>(name)) << name;
    // The fallback is the opposite of the expected value, so the check fails if the script did not
    // store the result.
    EXPECT_FALSE(Global<bool>("unknown", true));
    // State, switch and parameter calls answer with a number rather than a boolean, and 1 is
    // expected from each.
    EXPECT_EQ(Global<int>("state", -1), 1);
    EXPECT_EQ(Global<int>("switch", -1), 1);
    EXPECT_EQ(Global<int>("rtpc", -1), 1);

    // Four posts were made. The list keeps their order, so 0 is the component's event, 1 the one
    // without an object and 2 the one given "so".
    ASSERT_EQ(mKit.mEvents.size(), 3u) << "the empty name posts nothing";
    EXPECT_EQ(mKit.mEvents[0].mName, "Play_Jump");
    EXPECT_EQ(mKit.mEvents[0].mObject, own);
    EXPECT_EQ(mKit.mEvents[1].mName, "Play_Music");
    ASSERT_NE(gDefaultSoundObject, nullptr);
    EXPECT_EQ(mKit.mEvents[1].mObject, gDefaultSoundObject->GetId());
    EXPECT_EQ(mKit.mEvents[2].mObject, own);
    EXPECT_EQ(mManager->GetBankUseCount("level.bnk"), 1);
    EXPECT_EQ(mKit.mStates["Music"], "Calm");
    // A switch is kept per group and object, so the key needs both. The extra parentheses stop the
    // macro from splitting its argument at the comma inside the braces.
    EXPECT_EQ((mKit.mSwitches[{"Surface", own}]), "Grass");
    float speed = 0.0f;
    EXPECT_TRUE(mKit.GetParameter("Speed", 12345, speed)) << "nil sets the parameter for every object";
    EXPECT_FLOAT_EQ(speed, 3.5f);
}

TEST_F(AudioLuaTest, SoundObjectsRegisterAndUnregisterFromScripts)
{
    ZSoundObject* object = mSource->GetSoundObject();
    const ZSoundObjectId id = object->GetId();
    // The object is registered as soon as its component sits on a node, so the script can begin by
    // unregistering it.
    ASSERT_EQ(mKit.mGameObjects.count(id), 1u);
    std::string out = Run("ZAudioManager.GetInstance():UnregisterSoundObject(source:GetSoundObject())");
    EXPECT_EQ(out.find("LUA ERROR"), std::string::npos) << out;
    EXPECT_EQ(mKit.mGameObjects.count(id), 0u);
    out = Run("ZAudioManager.GetInstance():RegisterSoundObject(source:GetSoundObject())");
    EXPECT_EQ(out.find("LUA ERROR"), std::string::npos) << out;
    EXPECT_NE(object->GetId(), id) << "a new registration gives a new identifier";
    // Looked up by the object's present identifier, since "id" still holds the one that was given
    // up.
    EXPECT_EQ(mKit.mGameObjects.count(object->GetId()), 1u);
}

TEST_F(AudioLuaTest, SoundSourceOffItsNodeHasNoSoundObject)
{
    ptr<ZComponentWwiseSoundSource> loose = new ZComponentWwiseSoundSource();
    ZLuaSetGlobal(L, "loose", loose.get());
    // The script clears "loose" itself because TearDown resets only "source", "am" and "so".
    const std::string out = Run("looseObject = loose:GetSoundObject()\n"
                                "isNil = looseObject == nil\n"
                                "loosePosted = loose:PostEvent('Play_Jump')\n"
                                "isComponent = loose.IsEnabled ~= nil\n"
                                "loose = nil");
    EXPECT_EQ(out.find("LUA ERROR"), std::string::npos) << out;
    EXPECT_TRUE(Global<bool>("isNil"));
    EXPECT_FALSE(Global<bool>("loosePosted", true));
    EXPECT_TRUE(Global<bool>("isComponent")) << "the component's own members come from ZComponent";
    EXPECT_TRUE(mKit.mEvents.empty());
}

TEST_F(AudioLuaTest, BadArgumentsAreScriptErrors)
{
    // 42 stands where a sound object belongs; the call has to fail before an event reaches the
    // kit.
    const std::string out = Run("ZAudioManager.GetInstance():PostEvent('Play', 42)");
    EXPECT_NE(out.find("LUA ERROR: "), std::string::npos) << out;
    EXPECT_TRUE(mKit.mEvents.empty());
}

TEST_F(AudioLuaTest, ReflectedRegisterTypeLuaBindsTheClassInTheGivenState)
{
    const std::pair<ZMetaData*, const char*> cases[] = {
        {GetMetaData<ZAudioManager>(), "ZAudioManager"},
        {GetMetaData<ZComponentWwiseSoundSource>(), "ZComponentWwiseSoundSource"}};
    for (const auto& [type, global] : cases)
    {
        // The registration function is found by its name in the reflected methods, so renaming it
        // breaks this lookup without a compile error.
        ZMetaMethod* registration = nullptr;
        for (ZMetaMethod* method : type->GetMethods())
            if (method->GetName() == "RegisterTypeLua")
                registration = method;
        ASSERT_NE(registration, nullptr) << global;
        // A new state does not know the class yet. Nil before the call and a table after it show
        // that the binding went into the state passed in and not into the host's.
        ZLuaState fresh;
        lua_getglobal(fresh, global);
        EXPECT_TRUE(lua_isnil(fresh, -1)) << global;
        lua_pop(fresh, 1);
        // Reflected calls take their arguments as an array of Any, so the state's address is
        // wrapped and passed with a count of 1.
        Any state = MakeHolder(&fresh);
        registration->GetFunction()->CallStatic(&state, 1);
        lua_getglobal(fresh, global);
        EXPECT_TRUE(lua_istable(fresh, -1)) << global;
        lua_pop(fresh, 1);
    }
    // The listener has no script type of its own.
    for (ZMetaMethod* method : ZTypeManager::Instance().FindByName("ZComponentWwiseListener")->GetMethods())
        EXPECT_NE(method->GetName(), "RegisterTypeLua");
}

TEST_F(AudioLuaTest, ASoundObjectWhoseComponentWentReadsAsDestroyed)
{
    ASSERT_EQ(Run("am = ZAudioManager.GetInstance() so = source:GetSoundObject()"), "");
    // Removing the component ends its sound object while the script still holds "so".
    mNode->RemoveComponent(mSource.get());
    ASSERT_EQ(mSource->GetSoundObject(), nullptr);
    mKit.mEvents.clear();
    for (const char* script : {"am:PostEvent('Play_Hit', so)", "am:SetSwitch('Surface', 'Grass', so)",
                               "am:RegisterSoundObject(so)", "am:UnregisterSoundObject(so)"})
    {
        const std::string out = Run(script);
        // rfind with position 0 is a prefix test: the error report has to open the output.
        EXPECT_EQ(out.rfind("LUA ERROR: ", 0), 0u) << script << ": " << out;
        EXPECT_NE(out.find("object has been destroyed"), std::string::npos) << script << ": " << out;
    }
    EXPECT_TRUE(mKit.mEvents.empty());
    // The host goes on, and a sound object made later is a new one.
    mNode->AddComponent(mSource.get());
    // "so" is fetched again because the old wrapper stays dead even though the same component is
    // back on its node.
    EXPECT_EQ(Run("so = source:GetSoundObject() fresh = am:PostEvent('Play_Hit', so)"), "");
    EXPECT_TRUE(Global<bool>("fresh"));
}
