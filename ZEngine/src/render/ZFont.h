// True-type fonts through FreeType. For now only the process-wide library handle that every
// font shares; faces, glyph rendering and the glyph atlas grow here.
#pragma once

class ZFont
{
public:
    // FT_Init_FreeType into the shared handle; the ready flag records success.
    static bool InitLibrary();
    static bool IsLibraryReady();
};
