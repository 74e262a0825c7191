#include "render/ZFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace
{
FT_Library sLibrary = nullptr;
bool sLibraryReady = false;
} // namespace

bool ZFont::InitLibrary()
{
    // A second call keeps the handle already made instead of leaking it.
    if (sLibraryReady)
        return true;
    sLibraryReady = FT_Init_FreeType(&sLibrary) == 0;
    if (!sLibraryReady)
        sLibrary = nullptr;
    return sLibraryReady;
}

bool ZFont::IsLibraryReady()
{
    return sLibraryReady;
}
