/*
 * Makes the atlas page record known to the engine's metadata, so generic code can create, copy,
 * read and write it by name. The lambda at the end runs during static initialisation and hands
 * RegisterType a callback for each type. Those callbacks describe the records field by field, and
 * the frame map through methods taking boxed keys and values.
 */
#include "resources/ZSpriteAtlasData.h"

#include "core/RegisterType.h"
#include "core/VectorTypes.h"

#include <functional>

void ZSpriteAtlasData::Reflect(ZMetaData& meta)
{
    // mAtlasImage is not registered, so only the page size and the frame records pass through the
    // metadata.
    meta.AddConstructor<ZSpriteAtlasData>()
        .AddConstructor<ZSpriteAtlasData, const ZSpriteAtlasData&>()
        .AddField("mAtlasImageSize", &ZSpriteAtlasData::mAtlasImageSize)
        .AddField("mSpriteFrames", &ZSpriteAtlasData::mSpriteFrames);
}

void RegisterStringSpriteFrameInfoMap(ZMetaData& meta)
{
    using Map = ZSpriteFrameMap;
    meta.AddConstructor<Map>()
        .AddConstructor<Map, const Map&>()
        .AddExternalMethod<Map>("Range", std::function<std::vector<Any>(Map*)>([](Map* map) {
            // The keys are copied out in the map's order, so the caller may change the map while
            // walking the list.
            std::vector<Any> keys;
            keys.reserve(map->size());
            for (const auto& entry : *map)
                keys.push_back(Any(entry.first));
            return keys;
        }))
        .AddExternalMethod<Map>("At", std::function<ZSpriteFrameInfo&(Map*, const Any&)>(
                                          [](Map* map, const Any& key) -> ZSpriteFrameInfo& {
                                              // A missing key is inserted with a default frame, so
                                              // looking up a name can grow the map. The key must
                                              // hold a std::string.
                                              return (*map)[AnyCast<std::string>(key)];
                                          }))
        .AddExternalMethod<Map>("Set", std::function<void(Map*, const Any&, const ZSpriteFrameInfo&)>(
                                           [](Map* map, const Any& key, const ZSpriteFrameInfo& value) {
                                               (*map)[AnyCast<std::string>(key)] = value;
                                           }))
        .AddExternalMethod<Map>("Size", std::function<int(Map*)>([](Map* map) { return static_cast<int>(map->size()); }));
}

namespace
{
const bool sAtlasRecordsRegistered = [] {
    RegisterType<ZTriangleMesh2D>("ZTriangleMesh2D", &ZTriangleMesh2D::Reflect);
    RegisterType<ZSpriteFrameInfo>("ZSpriteFrameInfo", &ZSpriteFrameInfo::Reflect);
    // std::map has no Reflect of its own, so a free function describes it.
    RegisterType<ZSpriteFrameMap>("map<string, ZSpriteFrameInfo>", &RegisterStringSpriteFrameInfoMap);
    RegisterType<ZSpriteAtlasData>("ZSpriteAtlasData", &ZSpriteAtlasData::Reflect);
    RegisterType<std::vector<ZSpriteAtlasData>>("vector<ZSpriteAtlasData>", [](ZMetaData& meta) {
        meta.AddConstructor<std::vector<ZSpriteAtlasData>>()
            .AddConstructor<std::vector<ZSpriteAtlasData>, const std::vector<ZSpriteAtlasData>&>();
        ImplementVector<ZSpriteAtlasData>(meta);
    });
    return true;
}();
} // namespace
