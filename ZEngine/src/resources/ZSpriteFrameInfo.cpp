/*
 * Describes the frame record to the metadata: how to create and copy one, and which fields generic
 * code can reach by name, the nested rectangles and triangle mesh included.
 */
#include "resources/ZSpriteFrameInfo.h"

#include "core/RegisterType.h"

void ZSpriteFrameInfo::Reflect(ZMetaData& meta)
{
    meta.AddConstructor<ZSpriteFrameInfo>()
        .AddConstructor<ZSpriteFrameInfo, const ZSpriteFrameInfo&>()
        .AddField("mFrame", &ZSpriteFrameInfo::mFrame)
        .AddField("mOffset", &ZSpriteFrameInfo::mOffset)
        .AddField("mRotated", &ZSpriteFrameInfo::mRotated)
        .AddField("mSourceColorRect", &ZSpriteFrameInfo::mSourceColorRect)
        .AddField("mSourceSize", &ZSpriteFrameInfo::mSourceSize)
        .AddField("mTriangles", &ZSpriteFrameInfo::mTriangles);
}
