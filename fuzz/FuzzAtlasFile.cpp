// Atlas page descriptions ("atlases/atlas_<scene>_<n>.json") as a scene's atlas is read.
#include "resources/ZSpriteAtlasFiles.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zfuzz::ReflectTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zfuzz::Quiet quiet;
    // The bytes go to the path of page 0 for the same scene name that Load receives below. The two
    // names must stay equal, or Load would look for another scene's pages.
    zfuzz::PutInput(ZSpriteAtlasFiles::GetPagePath("scenes/input.zsc", 0, ".json"), data, size);
    const std::vector<ZSpriteAtlasData> pages = ZSpriteAtlasFiles::Load("scenes/input.zsc");
    for (const ZSpriteAtlasData& page : pages)
        for (const auto& [name, frame] : page.mSpriteFrames)
            (void)frame.mTriangles.mVertices.size();
    return 0;
}
