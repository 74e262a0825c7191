/*
 * Gives scripts the shared localisation object and puts a path check in front of its LoadFiles,
 * whose names are vetted as a batch before the call is passed on.
 */
#include "script/ZLocalizationLua.h"

#include "core/ZLocalization.h"
#include "core/ZLog.h"
#include "core/ZPathUtils.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaContainer.h"

void RegisterLocalizationLua(ZLuaState* state)
{
    if (!state)
        return;
    using C = ZLocalization;
    // Instance returns a pointer because a lambda returning the object itself would deduce a value
    // type and yield a copy.
    ZLuaClass<C>(state->GetLuaState(), "ZLocalization")
        .Static("Instance", [] { return &C::Instance(); })
        .Method("GetLanguage", [](const C& localization) { return localization.GetLanguage(); })
        .Method("SetLanguage", &C::SetLanguage)
        .Method("GetString", &C::GetString)
        .Method("Load", &C::Load)
        // The names come from scripts: one that climbs out of "loc" loads nothing at all.
        .Method("LoadFiles",
                [](C& localization, const std::vector<std::string>& names) {
                    // All names are checked before the first is loaded: with "a" and "../b", "a"
                    // passes, "../b" is refused and neither loads.
                    for (const std::string& name : names)
                    {
                        if (!IsContainedRelativePath(NormalizePath(name)))
                        {
                            LogError("ZLocalization: refused '" + name + "': the path leaves the content folder");
                            // The script gets no error, only the log line.
                            return;
                        }
                    }
                    localization.LoadFiles(names);
                })
        .Method("GetLocalizationsList", &C::GetLocalizationsList);
}
