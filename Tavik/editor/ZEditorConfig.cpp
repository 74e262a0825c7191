/*
 * Turns a loaded JSON configuration into typed settings and passes them on. Every typed read goes
 * through ReadExact, which writes its target on an exact type match and otherwise leaves it alone,
 * so defaults survive without extra code. OnLoaded fills the fields first, then the engine
 * switches, then the platform, which receives the finished fields.
 */
#include "editor/ZEditorConfig.h"

#include "core/Value.h"
#include "platform/ZPlatform.h"
#include "render/ZEngineStats.h"

#include <cmath>

ZEditorConfig* gEditorConfig = nullptr;

void SetEditorConfig(ZEditorConfig* config)
{
    // Without this test, setting the current object again would delete it and leave the global
    // dangling.
    if (config == gEditorConfig)
        return;
    // Nothing reads the replaced configuration again; keeping it would only leak it.
    ZEditorConfig* previous = gEditorConfig;
    // Switched before the delete, so the global never points at a destroyed object.
    gEditorConfig = config;
    delete previous;
}

namespace
{
template <typename T>
bool ReadExact(const ZConfig& config, const std::string& key, T& out)
{
    // An unloaded configuration is turned away before any key is looked up.
    if (!config.IsLoaded())
        return false;
    const Any value = config.GetAny(key);
    if (value.IsNull() || value.GetType() != GetMetaData<T>())
        return false;
    out = AnyCast<T>(value);
    return true;
}
} // namespace

bool GetConfigBool(const ZConfig& config, const std::string& key, bool fallback)
{
    // The fallback is a by-value parameter and doubles as the output, so the result of the read
    // needs no test.
    ReadExact(config, key, fallback);
    return fallback;
}

std::string GetConfigString(const ZConfig& config, const std::string& key, const std::string& fallback)
{
    // The fallback is a const reference here, so a copy receives the value.
    std::string value = fallback;
    ReadExact(config, key, value);
    return value;
}

int GetConfigInt(const ZConfig& config, const std::string& key, int fallback)
{
    ReadExact(config, key, fallback);
    return fallback;
}

bool ZEditorConfig::GetInt(const std::string& key, int& out) const
{
    return ReadExact(*this, key, out);
}

bool ZEditorConfig::GetBool(const std::string& key, bool& out) const
{
    return ReadExact(*this, key, out);
}

bool ZEditorConfig::GetFloat(const std::string& key, float& out) const
{
    return ReadExact(*this, key, out);
}

void ZEditorConfig::OnLoaded()
{
    GetInt("AtlasGenerator.MaxSize", mAtlasSettings.MaxSize);
    GetBool("AtlasGenerator.GeneratePolygons", mAtlasSettings.GeneratePolygons);
    GetBool("AtlasGenerator.ForcePOT", mAtlasSettings.ForcePOT);
    GetBool("AtlasGenerator.ForceSquared", mAtlasSettings.ForceSquared);
    GetFloat("AtlasGenerator.PolygonsEpsilon", mAtlasSettings.PolygonsEpsilon);
    GetInt("AtlasGenerator.Trim", mAtlasSettings.Trim);
    GetInt("AtlasGenerator.SpriteBorder", mAtlasSettings.SpriteBorder);
    GetInt("AtlasGenerator.TextureBorder", mAtlasSettings.TextureBorder);
    GetBool("AtlasGenerator.BleedColorToTransparency", mAtlasSettings.BleedColorToTransparency);
    GetBool("AutoLoadAtlasesForScene", mAutoLoadAtlasesForScene);
    GetBool("UseOptimizedRender", mUseOptimizedRender);
    GetBool("DisableParticles", mDisableParticles);
    GetBool("DisableWind", mDisableWind);
    GetBool("DisableDynamicBezier", mDisableDynamicBezier);
    GetBool("EmulateTouchInput", mEmulateTouchInput);
    GetBool("EmulateMouseInput", mEmulateMouseInput);
    GetFloat("EmulateScreenDPI", mEmulateScreenDPI);

    // These keys are read again straight into the engine's switches. A missing key therefore
    // leaves the switch as the engine had it, not at this class's default.
    ZEngineStats* stats = ZEngineStats::Instance();
    GetBool("DisableParticles", stats->DisableParticles);
    GetBool("DisableWind", stats->DisableWind);
    GetBool("DisableDynamicBezier", stats->DisableDynamicBezier);
    GetBool("DisableVisibilityChecks", stats->DisableVisibilityChecks);
    int budget = 0;
    // Written on success alone, so the local 0 never reaches the engine.
    if (GetInt("DesiredVRAMUsageMb", budget))
        stats->DesiredVRAMUsageMb = budget;

    if (gPlatform)
    {
        gPlatform->SetEmulateTouchInput(mEmulateTouchInput);
        // Densities from 1 upwards are passed on, with a small tolerance around 1. The default of
        // -1 fails both tests (its distance from 1 is 2), so the platform keeps its own density.
        if (std::fabs(mEmulateScreenDPI - 1.0f) < 1e-6f || mEmulateScreenDPI > 1.0f)
            gPlatform->SetEmulatedScreenDPI(mEmulateScreenDPI);
    }
}
