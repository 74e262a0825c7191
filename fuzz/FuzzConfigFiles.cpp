// Configuration files ("gameConfig.json" and the like) and localisation files ("loc/<language>.json"):
// the same bytes read as both, then looked up the way the game does.
#include "core/Any.h"
#include "core/ZConfig.h"
#include "core/ZLocalization.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zfuzz::ScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zfuzz::Quiet quiet;
    zfuzz::PutInput("input.json", data, size);
    ZConfig config;
    if (config.Load("input.json"))
        for (const char* key : {"Strings", "Fonts", "Version", ""})
            (void)config.GetAny(key);

    zfuzz::PutInput("loc/xx.json", data, size);
    ZLocalization& localization = ZLocalization::Instance();
    localization.LoadFiles({"xx.json"});
    for (const std::string& language : localization.GetLocalizationsList())
    {
        localization.SetLanguage(language);
        (void)localization.GetString("Play");
        (void)localization.GetLocalizedFontName("Main");
    }
    return 0;
}
