#include "script/ZBodyLua.h"

#include "physics/ZBody.h"
#include "physics/ZParticle.h"
#include "physics/ZSpring.h"
#include "script/ZLuaBindType.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaContainer.h"
#include "script/ZLuaTypeOperations.h"

#include <vector>

namespace
{
// A body travels to scripts as a reference; a particle and a particle list as copies.
const bool sBodyOperations = [] {
    ZLuaFillObjectOperations<ZBody>(GetMetaData<ZBody>()->GetTypeOperations());
    ZLuaFillValueOperations<ZParticle>();
    ZLuaFillValueOperations<std::vector<ZParticle>>();
    return true;
}();
const bool sBound = ZLuaBindType<ZBody>(&RegisterBodyLua);

// Writing the total mass keeps the inverse mass in step (massless at or below 1e-4); the particles'
// shares are left as they are.
void SetTotalMass(ZBody& body, float mass)
{
    const bool massless = !(mass > 1e-4f);
    body.mMass = massless ? 0.0f : mass;
    body.mInvMass = massless ? 0.0f : 1.0f / mass;
}

// A spring borrows its particles, and particles reach scripts as copies living in their userdata. The
// "new" of scripts therefore keeps its arguments alive in the spring's userdata: a particle the script
// drops is never collected while a spring still moves it.
int NewSpringKeepingParticles(lua_State* L)
{
    const int count = lua_gettop(L);
    lua_createtable(L, count, 0);
    for (int i = 1; i <= count; ++i)
    {
        lua_pushvalue(L, i);
        lua_rawseti(L, -2, i);
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    for (int i = 1; i <= count; ++i)
        lua_pushvalue(L, i);
    lua_call(L, count, 1);
    if (lua_type(L, -1) == LUA_TUSERDATA)
    {
        lua_pushvalue(L, -2);
        lua_setuservalue(L, -2);
    }
    return 1;
}

// Whether a value of the table at `index` is a reference to an object that has gone.
bool HoldsDestroyed(lua_State* L, int index)
{
    bool gone = false;
    lua_pushnil(L);
    while (lua_next(L, index))
    {
        const ZLuaObjectBlock* kept = ZLuaGetBlock(L, -1);
        gone = gone || (kept && ZLuaIsDestroyed(kept));
        lua_pop(L, 1);
    }
    return gone;
}

// The particles a spring was made from may belong to a body that drops them: once one has gone, the
// spring holds nothing to move. Then the bound update runs.
int UpdateSpringOfLiveParticles(lua_State* L)
{
    const int top = lua_gettop(L);
    ZLuaObjectBlock* self = ZLuaGetBlock(L, 1);
    if (self && !ZLuaIsDestroyed(self) && lua_getuservalue(L, 1) == LUA_TTABLE && HoldsDestroyed(L, top + 1))
        if (auto* spring = static_cast<ZSpring*>(ZLuaCastBlock(self, ZLuaTypeOf<ZSpring>())))
            spring->mA = spring->mB = nullptr;
    lua_settop(L, top);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, top, LUA_MULTRET);
    return lua_gettop(L);
}

// Replaces the method `name` of class S by `wrapper`, which gets the bound one as its upvalue.
template <typename S>
void WrapMethod(lua_State* L, const char* name, lua_CFunction wrapper)
{
    ZLuaPushClassRecord(L, ZLuaTypeOf<S>());
    lua_rawgeti(L, -1, 1);
    lua_getfield(L, -1, name);
    lua_pushcclosure(L, wrapper, 1);
    ZLuaDetail::SetRecordEntry(L, ZLuaTypeOf<S>(), 1, name);
    lua_pop(L, 2);
}
} // namespace

void RegisterBodyLua(ZLuaState* state)
{
    if (!state)
        return;
    lua_State* L = state->GetLuaState();
    using B = ZBody;
    ZLuaClass<B>(L, "ZBody")
        .Bases<ZObject>()
        .Constructors<ZLuaCtor<>>()
        .Field("mFreezeed", &B::mFreezeed)
        .Property("mMass", [](const B& body) { return body.mMass; }, &SetTotalMass)
        .Field("mLinearVelocity", &B::mLinearVelocity)
        .Field("mAngularVelocity", &B::mAngularVelocity)
        .Field("mPosition", &B::mPosition)
        .Field("mGravityScale", &B::mGravityScale)
        .Field("mGravityEnabled", &B::mGravityEnabled)
        .Method("AddLinearVelocity", [](B& body, const vec2& v) { body.AddLinearVelocity(v); })
        .Method("AddAngularVelocity", [](B& body, float w) { body.AddAngularVelocity(w); })
        .Method("Translate", &B::Translate)
        .Method("Move", &B::Move)
        .Method("Rotate", &B::Rotate)
        .Method("GetPosition", [](const B& body) { return body.GetPosition(); })
        .Method("GetRotation", &B::GetRotation)
        .Method("GetLayer", &B::GetLayer)
        .Method("SetLayer", &B::SetLayer)
        .Method("HasTag", &B::HasTag)
        .Method("AddTag", &B::AddTag)
        .Method("RemoveTag", &B::RemoveTag);

    using P = ZParticle;
    // A body's particles die with it; a script's reference then reads as destroyed.
    ZLuaTypeOf<P>()->mReportsDestruction = true;
    ZLuaClass<P>(L, "ZParticle")
        .Constructors<ZLuaCtor<>, ZLuaCtor<vec2, bool>, ZLuaCtor<vec2, float, bool>>()
        .Method("GetPosition", [](const P& particle) { return particle.GetPosition(); });

    using S = ZSpring;
    // A spring the script made dies with its userdata; a list that holds it then reads it as destroyed.
    ZLuaTypeOf<S>()->mReportsDestruction = true;
    ZLuaClass<S>(L, "ZSpring")
        .Constructors<ZLuaCtor<>, ZLuaCtor<P*, P*, float>, ZLuaCtor<P*, P*, float, float>>()
        .Method("Update", [](S& spring, float step) { spring.Update(step); });
    WrapMethod<S>(L, "new", &NewSpringKeepingParticles);
    WrapMethod<S>(L, "Update", &UpdateSpringOfLiveParticles);

    ZLuaEnsureContainerClass<std::vector<ZParticle>>(L);
}
