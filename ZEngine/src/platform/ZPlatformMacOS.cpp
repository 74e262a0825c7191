/*
 * Answers the screen, URL and language questions from values the device setters stored earlier.
 * The native density is computed once and kept, so scale and idiom must be set before the first
 * call to GetNativeDPI or GetScreenDPI. OpenURL passes on only what IsValidUrl accepts, and
 * GetDefaultLocale reduces the first preferred language through LanguageCode.
 */
#include "platform/ZPlatformMacOS.h"

#include <cctype>

ZRectF ZPlatformMacOS::GetScreenSafeArea() const
{
    const ZSafeAreaInsets& insets = GetSafeAreaInsets();
    return ZRectF(insets.mLeft, insets.mTop, static_cast<float>(GetWindowWidth()) - (insets.mLeft + insets.mRight),
                  static_cast<float>(GetWindowHeight()) - (insets.mTop + insets.mBottom));
}

float ZPlatformMacOS::GetNativeDPI()
{
    if (mNativeDPI < 0)
    {
        // An unanswered scale of 0 counts as 1. A pad at scale 2 gives 132 × 2 = 264; an idiom of
        // -1 takes the phone density.
        const float scale = mDeviceScale > 0.0f ? mDeviceScale : 1.0f;
        int density = 160;
        if (mDeviceIdiom == 1)
            density = 132;
        else if (mDeviceIdiom == 0 || mDeviceIdiom < 0)
            density = 163;
        mNativeDPI = static_cast<int32_t>(scale * static_cast<float>(density));
    }
    return static_cast<float>(mNativeDPI);
}

float ZPlatformMacOS::GetScreenDPI()
{
    return GetNativeDPI() * GetScaleFactor();
}

bool ZPlatformMacOS::IsValidUrl(const std::string& url)
{
    // scheme ":" rest, RFC 3986 scheme characters, no white space or control characters anywhere.
    const auto colon = url.find(':');
    // At least one character must stand on each side of the first colon, so "mailto:" fails.
    if (colon == std::string::npos || colon == 0 || colon + 1 == url.size())
        return false;
    if (!std::isalpha(static_cast<unsigned char>(url[0])))
        return false;
    for (size_t i = 1; i < colon; ++i)
    {
        const char c = url[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    }
    // The unsigned cast keeps UTF-8 bytes above 0x7f from comparing as negative and being refused.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return false;
    return true;
}

void ZPlatformMacOS::OpenURL(const std::string& url)
{
    if (IsValidUrl(url) && mUrlOpener)
        mUrlOpener(url);
}

std::string ZPlatformMacOS::LanguageCode(const std::string& locale)
{
    std::string code;
    for (char c : locale)
    {
        if (!std::isalpha(static_cast<unsigned char>(c)))
            break;
        code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return code;
}

std::string ZPlatformMacOS::GetDefaultLocale() const
{
    if (mPreferredLanguages.empty())
        return "en";
    // A name that does not begin with a letter yields an empty code and so falls back to "en".
    const std::string code = LanguageCode(mPreferredLanguages.front());
    return code.empty() ? "en" : code;
}
