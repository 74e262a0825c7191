// The fixture of the true-type text tests: a headless frame in pixels, the reflection pass, the font
// library and the build's content folder (which holds the default font).
#pragma once

#include "support/RenderTestFixture.h"

#include "core/ZTypeManager.h"
#include "resources/ZFont.h"

class TTFTextTest : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        if (IsSkipped())
            return;
        ZTypeManager::Instance().ReflectAllTypes();
        ASSERT_TRUE(ZFont::InitLibrary());
        // The build's content folder holds the default font as "fonts/segoeui.ttf".
        ztest::HeadlessGL::MountContent();
    }
};
