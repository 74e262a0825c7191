// Text conversions: numbers, truth values and vectors to and from text, trimming, tokenising, and
// UTF-8 <-> wide text. Every number goes through the classic locale, so the decimal separator is
// always '.', whatever the process locale. No state; safe on any thread.
#pragma once

#include <string>
#include <vector>

struct vec2;
struct vec3;
struct ZColor;
struct ZInterval;

// Text to value. FromString<int> throws std::invalid_argument (no digits) or std::out_of_range
// (outside 32 bits); every other reader always gives a value.
template <typename T>
void FromString(const std::string& text, T& out);

template <> void FromString<bool>(const std::string& text, bool& out);
template <> void FromString<int>(const std::string& text, int& out);
template <> void FromString<float>(const std::string& text, float& out);
// Components by stream extraction (see ParseFloats).
template <> void FromString<vec2>(const std::string& text, vec2& out);
template <> void FromString<vec3>(const std::string& text, vec3& out);
template <> void FromString<ZColor>(const std::string& text, ZColor& out);

// Value to text. Floats and doubles use the stream default: six significant digits, %g style.
template <typename T>
std::string ToString(const T& value);

template <> std::string ToString<int>(const int& value);
template <> std::string ToString<unsigned>(const unsigned& value);
template <> std::string ToString<bool>(const bool& value);
template <> std::string ToString<float>(const float& value);
template <> std::string ToString<double>(const double& value);
// Components in the float form, one space between them.
template <> std::string ToString<vec2>(const vec2& value);
template <> std::string ToString<vec3>(const vec3& value);
template <> std::string ToString<ZColor>(const ZColor& value);
template <> std::string ToString<ZInterval>(const ZInterval& value);

std::string IntToString(int value);

// One number by stream extraction: 0 when nothing parses; an integer out of range gives its limit.
float ParseFloat(const std::string& text);
int ParseInt(const std::string& text);

// Reads `count` floats by stream extraction into `out`. A component that is missing or malformed is 0,
// and so is every one after it; text after the last component is ignored.
void ParseFloats(const std::string& text, float* out, int count);

// Writes `count` floats in the stream default, one space between them.
std::string FloatsToString(const float* values, int count);

// White space is the classic locale's: space, \t, \n, \v, \f, \r.
std::string TrimLeft(const std::string& text);
std::string TrimRight(const std::string& text);
std::string Trim(const std::string& text);

// Trims the whole text, cuts it at every `delimiter` and drops empty pieces; pieces are not trimmed.
std::vector<std::string> TokenizeString(const std::string& text, char delimiter);

// Decodes up to the end or the first NUL byte. One- to three-byte sequences decode to their code point;
// every other byte, and a lead byte whose continuation bytes are missing or malformed, gives one '_'
// (so a four-byte sequence gives four '_').
std::wstring UTF8ToWide(const std::string& text);

// Encodes up to the end or the first zero character; a code point above 0xFFFF becomes '?'.
std::string WideToUTF8(const std::wstring& text);
