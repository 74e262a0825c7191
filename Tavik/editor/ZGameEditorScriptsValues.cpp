// The value, container, configuration and stored-content globals: random numbers, clamping and
// interpolation, vectors and maps of boxed values, explicit node references, a node's script by its
// meta name, the game configuration, configuration packs, and the scripts' own plain and protected
// files. Paths from scripts stay inside the roots: "..", absolute and drive paths are refused.
#include "editor/ZGameEditorScripts.h"

#include "core/StringAnyMap.h"
#include "core/Value.h"
#include "core/ZConfig.h"
#include "core/ZFileUtils.h"
#include "core/ZLog.h"
#include "core/ZPathUtils.h"
#include "core/ZSecureContent.h"
#include "core/ZTask.h"
#include "core/ZTaskManager.h"
#include "editor/ZGameEditorScene.h"
#include "math/vec3.h"
#include "scene/ZNode2D.h"
#include "script/AnyLua.h"
#include "script/ZComponentScript.h"
#include "script/ZConfigLua.h"
#include "script/ZLuaBind.h"
#include "script/ZLuaContainer.h"
#include "script/ZLuaUsertype.h"
#include "script/ZLuaError.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

bool IsScriptDataPath(const char* function, const std::string& path)
{
    if (IsContainedRelativePath(NormalizePath(path)))
        return true;
    LogError(std::string(function) + ": refused '" + path + "': the path leaves the content and writable folders");
    return false;
}

namespace
{
// rand() scaled into [0, 1] in single precision: the largest draws round to exactly 1.
float Draw()
{
    return static_cast<float>(std::rand()) * 4.656612873077393e-10f;
}

// A map's entry handed to a script: a copy sharing the entry's box, so that writes through it reach the
// map while the copy never outlives what it points at (the box lives as long as either holds it).
std::optional<Any> StoredValue(const Any& entry)
{
    return entry;
}

ZComponentScript* ScriptByMetaName(ZNode2D* node, const std::string& name)
{
    if (!node)
        return nullptr;
    for (ZComponent* component : node->GetComponents("Script"))
    {
        auto* script = dynamic_cast<ZComponentScript*>(component);
        const ZLuaTable* environment = script ? script->GetScriptEnvironment() : nullptr;
        if (!environment || !environment->IsStateAlive())
            continue;
        const ZLuaReference meta = environment->Get("MetaData");
        if (meta.GetType() != LUA_TTABLE)
            continue;
        const ZLuaReference metaName = ZLuaTable(meta).Get("Name");
        if (metaName.GetType() != LUA_TSTRING)
            continue;
        lua_State* L = metaName.GetState();
        metaName.Push(L);
        size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        const bool same = std::string(text, length) == name;
        lua_pop(L, 1);
        if (same)
            return script;
    }
    return nullptr;
}

// The names of a pack: a vector of "Any", or a plain table of strings (and of "Any").
std::vector<Any> PackNames(lua_State* L, int index)
{
    if (!lua_istable(L, index))
        return ZLuaStack<std::vector<Any>>::Get(L, index);
    std::vector<Any> names;
    const lua_Integer count = static_cast<lua_Integer>(lua_rawlen(L, index));
    for (lua_Integer i = 1; i <= count; ++i)
    {
        lua_rawgeti(L, index, i);
        if (lua_type(L, -1) == LUA_TSTRING)
            names.emplace_back(ZLuaStack<std::string>::Get(L, -1));
        else if (ZLuaStack<Any>::Check(L, -1))
            names.push_back(ZLuaStack<Any>::Get(L, -1));
        else
            names.emplace_back(Any()); // not text: the conversion below refuses it
        lua_pop(L, 1);
    }
    return names;
}

ZConfigPack GetConfigPack(const std::string& prefix, const std::vector<Any>& names)
{
    ZConfigPack pack;
    if (prefix.empty() || names.empty())
        return pack;
    for (const Any& element : names)
    {
        const std::string name = AnyCast<std::string>(element);
        if (!IsScriptDataPath("ZUtils_GetConfigPack", prefix + name))
            continue;
        auto config = std::make_unique<ZConfig>();
        if (config->Load(prefix + name + ".json"))
            pack.Adopt(name, std::move(config));
    }
    return pack;
}

// Nil for a file that cannot be read (or verified); the bytes as they are, zero bytes included.
std::optional<std::string> ReadContent(const char* function, const std::string& path, bool secure)
{
    if (!IsScriptDataPath(function, path))
        return std::nullopt;
    std::string text;
    if (!(secure ? ReadSecureFile(path, text) : ReadFile(path, text)))
        return std::nullopt;
    return text;
}

bool WriteContent(const char* function, const std::string& path, const std::string& text, bool secure)
{
    if (!IsScriptDataPath(function, path))
        return false;
    return secure ? WriteSecureFile(path, text) : WriteFile(path, text);
}
} // namespace

const std::vector<ZScriptGlobal>& ValueScriptGlobals()
{
    static const std::vector<ZScriptGlobal> globals = {
        ZSCRIPT_GLOBAL("ZUtils_Random", [](float min, float max) { return min + (max - min) * Draw(); }),
        ZSCRIPT_GLOBAL("ZUtils_RandomInt",
                       [](int min, int max) {
                           // In double: the span of two ints may not fit an int, and the result lies
                           // between them, so it always does.
                           const double span = static_cast<double>(max) - static_cast<double>(min);
                           return static_cast<int>(std::lround(span * Draw() + static_cast<double>(min)));
                       }),
        ZSCRIPT_GLOBAL("ZUtils_Clamp",
                       [](float value, float min, float max) { return value > max ? max : (value < min ? min : value); }),
        ZSCRIPT_GLOBAL("InterpolateFloat", [](float a, float b, float t) { return (b - a) * t + a; }),
        ZSCRIPT_GLOBAL("InterpolateVec3", [](const vec3& a, const vec3& b, float t) { return a + (b - a) * t; }),
        ZSCRIPT_GLOBAL("ZUtils_CreateFloatVector", [] { return std::vector<float>(); }),
        ZSCRIPT_GLOBAL("ZUtils_CreateStringVector", [] { return std::vector<std::string>(); }),
        ZSCRIPT_GLOBAL("ZUtils_CreateNodesVector", [] { return std::vector<ZNode2D*>(); }),
        ZSCRIPT_GLOBAL("ZUtils_CreateAnyMap", [] { return StringAnyMap(); }),
        ZSCRIPT_GLOBAL("ZUtils_CreateStringAnyMap", [] { return StringAnyMap(); }),
        ZSCRIPT_GLOBAL("ZUtils_CreateStringAnyUMap",
                       [] {
                           StringAnyUMap map;
                           map.max_load_factor(1.0f);
                           return map;
                       }),
        ZSCRIPT_GLOBAL("ZUtils_PushToStringAnyUMap",
                       [](StringAnyUMap* map, const std::string& key, const Any& value) {
                           if (map)
                               map->emplace(key, value);
                       }),
        ZSCRIPT_GLOBAL("ZUtils_GetFromStringAnyUMap",
                       [](StringAnyUMap* map, const std::string& key) -> std::optional<Any> {
                           if (!map)
                               return std::nullopt;
                           auto found = map->find(key);
                           return found == map->end() ? std::nullopt : StoredValue(found->second);
                       }),
        ZSCRIPT_GLOBAL("ZUtils_PushToAny",
                       [](Any* target, const std::string& key, const Any& value) {
                           if (StringAnyMap* map = target ? AnyPointerCast<StringAnyMap>(*target) : nullptr)
                               (*map)[key] = value;
                       }),
        ZSCRIPT_GLOBAL("ZUtils_GetFromAny",
                       [](Any* target, const std::string& key) -> std::optional<Any> {
                           StringAnyMap* map = target ? AnyPointerCast<StringAnyMap>(*target) : nullptr;
                           if (!map)
                               return std::nullopt;
                           auto found = map->find(key);
                           return found == map->end() ? std::nullopt : StoredValue(found->second);
                       }),
        // A reference the script takes counts as its own, so that only ZUtils_Dereference (or the node's
        // "Dereference") gives it back.
        ZSCRIPT_GLOBAL("ZUtils_Reference",
                       [](ZNode2D* node) {
                           if (node)
                               ZLuaTakeReference(node);
                       }),
        // Only a reference the script holds of its own is dropped (a parent's never is); the node stays
        // alive on it until the release at the next task-list update.
        ZSCRIPT_GLOBAL("ZUtils_Dereference",
                       [](ZLuaStateArg state, ZNode2D* node) {
                           if (!node)
                               return;
                           if (!ZLuaClaimReference(state.mState, 1, node))
                               throw ZLuaError("ZUtils_Dereference: the script holds no reference of its own to this node");
                           ZTaskManager::Instance().Add(std::make_shared<ZTask>(
                               [node](ZTask* task) {
                                   node->Dereference();
                                   task->Finish();
                               },
                               0));
                       }),
        ZSCRIPT_GLOBAL("ZUtils_GetScriptByMetaName",
                       [](ZNode2D* node, const std::string& name) { return ScriptByMetaName(node, name); }),
        ZSCRIPT_GLOBAL("ZUtils_GetGameConfig",
                       [scene]() -> ZConfig* { return const_cast<ZConfig*>(&scene->GetGameConfig()); }),
        ZSCRIPT_GLOBAL("ZUtils_GetConfigPack",
                       [](const std::string& prefix, ZLuaStateArg state) {
                           lua_State* S = state.mState;
                           if (!lua_istable(S, 2) && !ZLuaStack<std::vector<Any>>::Check(S, 2))
                               throw ZLuaError(ZLuaBadArgument(S, 2, "ZUtils_GetConfigPack", "vector<Any>"));
                           return GetConfigPack(prefix, PackNames(S, 2));
                       }),
        ZSCRIPT_GLOBAL("ZUtils_ClearConfigPack",
                       [](ZConfigPack* pack) {
                           if (pack)
                               pack->Clear();
                       }),
        ZSCRIPT_GLOBAL("ZUtils_ReadContent",
                       [](const std::string& path) { return ReadContent("ZUtils_ReadContent", path, false); }),
        ZSCRIPT_GLOBAL("ZUtils_WriteContent",
                       [](const std::string& path, const std::string& text) {
                           return WriteContent("ZUtils_WriteContent", path, text, false);
                       }),
        ZSCRIPT_GLOBAL("ZUtils_ReadSecureContent",
                       [](const std::string& path) { return ReadContent("ZUtils_ReadSecureContent", path, true); }),
        ZSCRIPT_GLOBAL("ZUtils_WriteSecureContent",
                       [](const std::string& path, const std::string& text) {
                           return WriteContent("ZUtils_WriteSecureContent", path, text, true);
                       }),
    };
    return globals;
}
