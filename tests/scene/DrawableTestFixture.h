// The fixture of the drawable tests: a headless 256 x 256 frame in pixels (RenderTest), mounted scratch
// roots, images put under the content root as PNG files, background loads finished on demand, and the
// member names of an object's JSON.
#pragma once

#include "support/RenderTestFixture.h"

#include "core/ObjectJson.h"
#include "core/ZClassMember.h"
#include "core/ZMetaData.h"
#include "core/ZTypeManager.h"
#include "resources/ZImageData.h"
#include "resources/ZResourceManager.h"
#include "resources/ZTextureManager.h"
#include "scene/ZNode2D.h"
#include "support/CaptureOutput.h"
#include "support/TempFolder.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

class DrawableTest : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        if (IsSkipped())
            return;
        ZTypeManager::Instance().ReflectAllTypes();
    }

    void TearDown() override
    {
        FinishLoads();
        for (const std::string& path : mPaths)
            ZTextureManager::Instance().RemoveTextureByName(path);
        RenderTest::TearDown();
    }

    static uint32_t RGBA(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
    {
        return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
    }

    // A w x h image under the content root; `pixel` gives the RGBA of (x, row), rows from the top.
    std::string PutImage(const std::string& path, int w, int h, const std::function<uint32_t(int, int)>& pixel)
    {
        ptr<ZImageData> image = new ZImageData(w, h, 4);
        for (int row = 0; row < h; ++row)
            for (int x = 0; x < w; ++x)
                image->SetPixel(x, row, pixel(x, row));
        EXPECT_TRUE(image->Save("fixture.png"));
        mRoots.content.Put(path, mRoots.writable.Get("fixture.png"));
        mPaths.push_back(path);
        return path;
    }

    static void FinishLoads()
    {
        ZResourceManager::Instance().WaitUntilIdle();
        ztest::CaptureStdout quiet;
        ZResourceManager::Instance().Update();
    }

    // "Type" and the members of the object's JSON, in the order they were written.
    static std::vector<std::string> JsonMemberNames(ZObject* object)
    {
        const std::string text = SerializeToJson(MakeObjectValue(object));
        rapidjson::Document document;
        document.Parse(text.c_str());
        std::vector<std::string> names;
        if (document.IsObject())
            for (auto it = document.MemberBegin(); it != document.MemberEnd(); ++it)
                names.emplace_back(it->name.GetString());
        return names;
    }

    // The names a plain node does not write, in their order (a class's fields come before the node's
    // properties, its properties after them).
    static std::vector<std::string> OwnJsonMembers(ZObject* object)
    {
        ptr<ZNode2D> plain(new ZNode2D());
        const std::vector<std::string> node = JsonMemberNames(plain.get());
        std::vector<std::string> own;
        for (const std::string& name : JsonMemberNames(object))
            if (std::find(node.begin(), node.end(), name) == node.end())
                own.push_back(name);
        return own;
    }

    ztest::MountedRoots mRoots;
    std::vector<std::string> mPaths;
};
