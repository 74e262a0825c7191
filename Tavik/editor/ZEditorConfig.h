// The editor configuration: "editorConfig.json" read into typed fields (the atlas generator's
// settings, atlas preloading, the optimized draw, the engine switches and input and density
// emulation). A key that is missing or of another JSON type keeps its default.
#pragma once

#include "core/ZConfig.h"
#include "resources/ZSpriteAtlas.h"

#include <string>

class ZEditorConfig : public ZConfig
{
public:
    ZEditorConfig() = default;

    // False, with `out` untouched, when nothing is loaded, the key is missing or its value has
    // another type (an integer is not a float: settings meant as real numbers carry a fraction).
    bool GetInt(const std::string& key, int& out) const;
    bool GetBool(const std::string& key, bool& out) const;
    bool GetFloat(const std::string& key, float& out) const;

    // The atlas generator's settings ("AtlasGenerator.*").
    ZSpriteAtlasSettings mAtlasSettings;
    bool mAutoLoadAtlasesForScene = true;
    bool mUseOptimizedRender = true;
    bool mDisableParticles = false;
    bool mDisableWind = false;
    bool mDisableDynamicBezier = false;
    bool mEmulateTouchInput = false;
    bool mEmulateMouseInput = false;
    float mEmulateScreenDPI = -1.0f;

protected:
    // Copies the keys into the fields, the engine switches and the platform's emulation hooks.
    void OnLoaded() override;
};

// The global editor configuration, owned through this pointer: set by the application's start-up
// and replaced by the editor scene's initialisation; the application's shutdown deletes it.
extern ZEditorConfig* gEditorConfig;

// Makes `config` the global editor configuration, deleting the one it replaces.
void SetEditorConfig(ZEditorConfig* config);

// The game configuration's keys with a default: the value when present and of exactly that JSON type.
bool GetConfigBool(const ZConfig& config, const std::string& key, bool fallback);
std::string GetConfigString(const ZConfig& config, const std::string& key, const std::string& fallback);
int GetConfigInt(const ZConfig& config, const std::string& key, int fallback);
