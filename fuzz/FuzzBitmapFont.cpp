// Bitmap font descriptions, parsed and then used to measure texts that reach the glyphs, the
// kerning pairs, line feeds and codes no glyph has.
#include "scene/ZBitmapFont.h"
#include "FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zfuzz::Quiet quiet;
    ZBitmapFont font;
    font.Parse(zfuzz::AsText(data, size));
    std::wstring text = L"AB A\nZ\t\x4e2d";
    for (size_t i = 0; i < font.GetGlyphs().size() && i < 16; ++i)
        text.push_back(wchar_t(font.GetGlyphs()[i].mCode));
    for (const float fontSize : {0.0f, 1.0f, 32.0f})
        (void)font.MeasureText(text, vec2(0.0f, 0.0f), fontSize, 1.0f, 1.0f);
    return 0;
}
