// The atlas files of a scene: page n of the atlas of a scene whose file base name is B is the pair
// "atlases/atlas_B_n.json" (object JSON of a ZSpriteAtlasData) and "atlases/atlas_B_n.png" (the page),
// numbered from 0 without gaps.
#pragma once

#include "resources/ZSpriteAtlasData.h"

#include <string>
#include <vector>

class ZSpriteAtlasFiles
{
public:
    // "atlases/atlas_" + base name of scenePath + "_" + page + extension (".json" or ".png").
    static std::string GetPagePath(const std::string& scenePath, int page, const std::string& extension);

    // Whether page n belongs to the scene's series. A regeneration writes its pages under the writable
    // folder and removes its older, higher pages there; the content folder may still hold a longer
    // series of an earlier run, which must not extend the new one. So when page 0 lies in the
    // writable folder the series is read from there alone.
    static bool HasPage(const std::string& scenePath, int page);

    // Writes every page of the list as its description and its page image. False when a write fails.
    static bool Save(const std::string& scenePath, const std::vector<ZSpriteAtlasData>& pages);

    // Reads pages 0, 1, ... up to the first page the series lacks (HasPage) or that cannot be read. A description that is
    // not a ZSpriteAtlasData ends the series with an error.
    static std::vector<ZSpriteAtlasData> Load(const std::string& scenePath);

    // Loads the pages and registers one atlas frame per frame record with the texture manager, under
    // the frame name, drawing from the page texture. Returns the number of pages.
    static int Preload(const std::string& scenePath);
};
