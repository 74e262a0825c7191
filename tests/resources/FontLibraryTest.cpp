// The shared FreeType handle: made once, kept on later calls.
#include "resources/ZFont.h"

#include <gtest/gtest.h>

TEST(FontLibrary, InitialisesOnceAndStaysReady)
{
    EXPECT_TRUE(ZFont::InitLibrary());
    EXPECT_TRUE(ZFont::IsLibraryReady());
    EXPECT_TRUE(ZFont::InitLibrary()) << "a second start-up keeps the handle";
    EXPECT_TRUE(ZFont::IsLibraryReady());
}
