// The platform class of the phone and tablet build (type iOS): the screen's true size, the
// density rule (163 phone, 132 pad, 160 other idioms, times the screen scale, computed once),
// the safe area and the user's preferred languages. On Linux the shell feeds it from a device profile.
#pragma once

#include "platform/ZPlatform.h"

#include <functional>
#include <string>
#include <vector>

class ZPlatformMacOS : public ZPlatform
{
public:
    // What the device answers: its screen scale (0 when the screen does not answer) and its
    // interface idiom (0 phone, 1 pad, -1 when the device does not answer).
    void SetDeviceScreenScale(float scale) { mDeviceScale = scale; }
    void SetDeviceIdiom(int idiom) { mDeviceIdiom = idiom; }
    // The user's preferred languages, most preferred first ("de-DE", "en").
    void SetPreferredLanguages(std::vector<std::string> languages) { mPreferredLanguages = std::move(languages); }
    // Receives every valid URL that OpenURL is asked to open; without one nothing opens.
    void SetUrlOpener(std::function<void(const std::string&)> opener) { mUrlOpener = std::move(opener); }

    ZPlatformType GetPlatformType() const override { return ZPlatformType::iOS; }
    vec2i GetScreenSize() const override { return vec2i(GetScreenPixelWidth(), GetScreenPixelHeight()); }
    // Position (left, top), size (window width - left - right, window height - top - bottom).
    ZRectF GetScreenSafeArea() const override;
    float GetNativeDPI() override;
    float GetScreenDPI() override;
    void OpenURL(const std::string& url) override;
    std::string GetDefaultLocale() const override;

    static bool IsValidUrl(const std::string& url);
    // The language code of a locale name: "de-DE" and "de_DE.UTF-8" give "de"; empty when none.
    static std::string LanguageCode(const std::string& locale);

private:
    float mDeviceScale = 0.0f;
    int mDeviceIdiom = -1;
    // Computed at the first call and never again; -1 means not yet.
    int32_t mNativeDPI = -1;
    std::vector<std::string> mPreferredLanguages;
    std::function<void(const std::string&)> mUrlOpener;
};
