// The device profile: the phone's screen and device answers (points, scale, idiom, refresh rate,
// safe area, system version, model), read from a JSON file so that the density, diagonal and
// 1080-pixel rules compute as they would on the device.
#pragma once

#include "platform/ZPlatform.h"

#include <string>

// What the shell derives from a profile at start-up.
struct ZScreenMetrics
{
    // 1080 / screen pixel height when that height exceeds 1080, else 1.
    float mScaleFactor = 1.0f;
    // The screen's true pixel size (points times scale, truncated).
    int mScreenWidth = 0;
    int mScreenHeight = 0;
    // The drawable: the screen reduced by the scale factor, never taller than 1080 pixels.
    int mDrawableWidth = 0;
    int mDrawableHeight = 0;
    // Points to drawable pixels: the screen scale times the scale factor.
    float mContentScale = 1.0f;
};

class ZDeviceProfile
{
public:
    // A desktop-sized default: 1280x720 points at scale 1, phone idiom, 60 frames per second.
    ZDeviceProfile() = default;

    // Reads a profile; on any error logs one "[ERR] " line naming the file and returns false.
    bool LoadFromFile(const std::string& path);
    // The same for text already in memory; `source` names it in messages.
    bool LoadFromText(const std::string& text, const std::string& source);

    ZScreenMetrics ComputeMetrics() const;
    // Insets in drawable pixels: the profile's points times the content scale.
    ZSafeAreaInsets SafeAreaInsetsPixels(const ZScreenMetrics& metrics) const;

    // Screen bounds in points.
    float mPointsWidth = 1280.0f;
    float mPointsHeight = 720.0f;
    float mScale = 1.0f;
    // 0 phone, 1 pad, anything else another idiom.
    int mIdiom = 0;
    int mMaxFPS = 60;
    // Safe-area insets in points.
    ZSafeAreaInsets mSafeArea;
    std::string mSystemVersion = "16.0";
    std::string mModel = "Linux";
};
