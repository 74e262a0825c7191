// ZSpriteAtlasData: one atlas page: its size and the records of its frames by frame name (ordered by
// plain byte comparison). A plain value; copying takes another reference to the page image.
// The atlas files are the object JSON of this record ("atlases/atlas_<scene>_<n>.json") beside the
// page image ("atlases/atlas_<scene>_<n>.png").
#pragma once

#include "core/ptr.h"
#include "math/vec2i.h"
#include "resources/ZImageData.h"
#include "resources/ZSpriteFrameInfo.h"

#include <map>
#include <string>
#include <vector>

class ZMetaData;

using ZSpriteFrameMap = std::map<std::string, ZSpriteFrameInfo>;

class ZSpriteAtlasData
{
public:
    static void Reflect(ZMetaData& meta);

    // Held while the generator's results are in memory; null in a record read from a file.
    ptr<ZImageData> mAtlasImage;
    vec2i mAtlasImageSize;
    ZSpriteFrameMap mSpriteFrames;
};

// Registers the methods of the frame map that object JSON and scripts use.
void RegisterStringSpriteFrameInfoMap(ZMetaData& meta);
