/*
 * Loads a JSON device profile and derives the drawable's size, scale and insets from it.
 * LoadFromFile limits and reads the file, then hands its text to LoadFromText, which checks the
 * fields it knows, mostly through two helpers. The helpers share one error string and the first
 * failure stops the later reads, so a bad profile logs a single message. ComputeMetrics works from
 * the loaded fields, and SafeAreaInsetsPixels needs the metrics it returns for the same profile.
 */
#include "ZDeviceProfile.h"

#include "core/ZLog.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace
{
constexpr double kMaxPoints = 100000.0;
constexpr double kMaxScale = 16.0;
constexpr double kHeightLimit = 1080.0;
// Device profiles are a few hundred bytes; anything far larger is not one.
constexpr std::streamoff kMaxProfileBytes = 1 << 20;

// A missing key counts as success and leaves `out` alone, so the value the caller put there is the
// default. The bounds are inclusive, and a number outside them is refused, not clamped.
bool ReadNumber(const rapidjson::Value& object, const char* key, double low, double high, double& out,
                std::string& error)
{
    auto it = object.FindMember(key);
    if (it == object.MemberEnd())
        return true;
    if (!it->value.IsNumber())
    {
        error = std::string("\"") + key + "\" must be a number";
        return false;
    }
    const double value = it->value.GetDouble();
    if (!std::isfinite(value) || value < low || value > high)
    {
        std::ostringstream text;
        text << "\"" << key << "\" must lie between " << low << " and " << high;
        error = text.str();
        return false;
    }
    out = value;
    return true;
}

bool ReadString(const rapidjson::Value& object, const char* key, std::string& out, std::string& error)
{
    auto it = object.FindMember(key);
    if (it == object.MemberEnd())
        return true;
    if (!it->value.IsString())
    {
        error = std::string("\"") + key + "\" must be a string";
        return false;
    }
    out = it->value.GetString();
    return true;
}
} // namespace

bool ZDeviceProfile::LoadFromFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        LogError("Device profile '" + path + "': cannot open the file");
        return false;
    }
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    // tellg gives -1 on failure, which the first test catches. The upper limit is checked before a
    // buffer of that size is allocated.
    if (size < 0 || size > kMaxProfileBytes)
    {
        LogError("Device profile '" + path + "': not a profile (size)");
        return false;
    }
    file.seekg(0, std::ios::beg);
    std::string text(static_cast<size_t>(size), '\0');
    file.read(text.data(), size);
    if (file.gcount() != size)
    {
        LogError("Device profile '" + path + "': read error");
        return false;
    }
    return LoadFromText(text, path);
}

bool ZDeviceProfile::LoadFromText(const std::string& text, const std::string& source)
{
    rapidjson::Document document;
    // The iterative parser keeps its nesting state on the heap, so deeply nested text cannot
    // exhaust the call stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (document.HasParseError())
    {
        std::ostringstream message;
        message << "Device profile '" << source << "': " << rapidjson::GetParseError_En(document.GetParseError())
                << " (offset " << document.GetErrorOffset() << ")";
        LogError(message.str());
        return false;
    }
    if (!document.IsObject())
    {
        LogError("Device profile '" + source + "': the document must be an object");
        return false;
    }

    // Read into a copy so that a failed profile leaves this one unchanged.
    ZDeviceProfile result = *this;
    std::string error;
    bool ok = true;
    auto points = document.FindMember("ScreenPoints");
    if (points != document.MemberEnd())
    {
        const rapidjson::Value& value = points->value;
        // The order matters: the elements may be indexed only once the array and its size are
        // known, and GetDouble needs a number.
        if (!value.IsArray() || value.Size() != 2 || !value[0].IsNumber() || !value[1].IsNumber() ||
            !(value[0].GetDouble() >= 1.0 && value[0].GetDouble() <= kMaxPoints) ||
            !(value[1].GetDouble() >= 1.0 && value[1].GetDouble() <= kMaxPoints))
        {
            error = "\"ScreenPoints\" must be [width, height] with each between 1 and 100000";
            ok = false;
        }
        else
        {
            result.mPointsWidth = static_cast<float>(value[0].GetDouble());
            result.mPointsHeight = static_cast<float>(value[1].GetDouble());
        }
    }
    // These start from the current values, so a key the profile omits keeps its setting. They are
    // doubles because ReadNumber writes doubles, and are converted once everything has passed.
    double scale = result.mScale;
    double idiom = result.mIdiom;
    double maxFps = result.mMaxFPS;
    ok = ok && ReadNumber(document, "Scale", 0.1, kMaxScale, scale, error);
    ok = ok && ReadNumber(document, "Idiom", -1.0, 16.0, idiom, error);
    ok = ok && ReadNumber(document, "MaxFPS", 1.0, 1000.0, maxFps, error);
    ok = ok && ReadString(document, "SystemVersion", result.mSystemVersion, error);
    ok = ok && ReadString(document, "Model", result.mModel, error);
    auto insets = document.FindMember("SafeAreaInsets");
    if (ok && insets != document.MemberEnd())
    {
        if (!insets->value.IsObject())
        {
            error = "\"SafeAreaInsets\" must be an object";
            ok = false;
        }
        else
        {
            // A present object replaces all four insets, so a side it omits becomes 0. Without the
            // object the earlier insets stay.
            double left = 0, right = 0, top = 0, bottom = 0;
            ok = ReadNumber(insets->value, "Left", 0.0, kMaxPoints, left, error) &&
                 ReadNumber(insets->value, "Right", 0.0, kMaxPoints, right, error) &&
                 ReadNumber(insets->value, "Top", 0.0, kMaxPoints, top, error) &&
                 ReadNumber(insets->value, "Bottom", 0.0, kMaxPoints, bottom, error);
            result.mSafeArea = { static_cast<float>(left), static_cast<float>(right), static_cast<float>(top),
                                 static_cast<float>(bottom) };
        }
    }
    if (!ok)
    {
        LogError("Device profile '" + source + "': " + error);
        return false;
    }
    result.mScale = static_cast<float>(scale);
    // Fractions are dropped here and for the frame rate: a MaxFPS of 59.94 becomes 59.
    result.mIdiom = static_cast<int>(idiom);
    result.mMaxFPS = static_cast<int>(maxFps);
    *this = result;
    return true;
}

// For 844 by 390 points at scale 3 the screen is 2532 by 1170. The factor is 1080 / 1170, about
// 0.923, so the drawable is 2337 by 1080 and the content scale about 2.77.
ZScreenMetrics ZDeviceProfile::ComputeMetrics() const
{
    ZScreenMetrics metrics;
    const double width = static_cast<double>(mPointsWidth) * mScale;
    const double height = static_cast<double>(mPointsHeight) * mScale;
    metrics.mScaleFactor = height > kHeightLimit ? static_cast<float>(kHeightLimit / height) : 1.0f;
    metrics.mScreenWidth = static_cast<int>(width);
    metrics.mScreenHeight = static_cast<int>(height);
    metrics.mContentScale = mScale * metrics.mScaleFactor;
    // The drawable is the reduced screen rounded to whole pixels, never taller than the limit.
    metrics.mDrawableWidth = std::max(1, static_cast<int>(std::lround(width * metrics.mScaleFactor)));
    // At least one pixel remains: 1 point at scale 0.1 rounds to 0 and is raised to 1, though the
    // screen height above truncates to 0.
    metrics.mDrawableHeight = std::max(1, static_cast<int>(std::lround(height * metrics.mScaleFactor)));
    // Sets the limit outright, so the height does not rest on a factor rounded to float.
    if (height > kHeightLimit)
        metrics.mDrawableHeight = static_cast<int>(kHeightLimit);
    return metrics;
}

ZSafeAreaInsets ZDeviceProfile::SafeAreaInsetsPixels(const ZScreenMetrics& metrics) const
{
    // The results stay fractional: 44 points at a content scale of 2.77 give about 121.9 pixels.
    const float s = metrics.mContentScale;
    return { mSafeArea.mLeft * s, mSafeArea.mRight * s, mSafeArea.mTop * s, mSafeArea.mBottom * s };
}
