// Packed content lives in the platform object's data folder.
#include "core/ZFileUtils.h"
#include "platform/ZPlatform.h"

#include <gtest/gtest.h>

#include <string>

TEST(Files, PackedNameIsTheDigestOfTheNormalisedPathUnderTheDataFolder)
{
    ASSERT_NE(gPlatform, nullptr);
    const std::string folder = gPlatform->GetPlatformDataDirectory();
    EXPECT_EQ(GetPackedContentPath("abc"), folder + "/900150983cd24fb0d6963f7d28e17f72.bin");
    // The literal holds two backslashes in a row; the pair must count as one forward slash before
    // the packed name is computed.
    EXPECT_EQ(GetPackedContentPath("a\\\\b"), GetPackedContentPath("a/b"));
}
