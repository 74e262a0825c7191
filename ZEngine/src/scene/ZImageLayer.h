// ZImageLayer: one layer of a layered image held in memory, either a pixel layer or a group of layers,
// and its conversion into a node tree: sprites textured straight from the layers' pixels, or sprites
// that refer to one PNG file per layer. Reading layered files and exporting their layers are not
// provided: Load reports failure without reading and ExportLayers writes nothing.
#pragma once

#include "core/ptr.h"
#include "math/ZRectI.h"
#include "resources/ZTexture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ZNode2D;

class ZImageLayer
{
public:
    ZImageLayer();
    ~ZImageLayer();
    ZImageLayer(const ZImageLayer&) = delete;
    ZImageLayer& operator=(const ZImageLayer&) = delete;

    // Frees the pixels, clears the changed flag and zeroes the rectangle.
    void FreePixels();

    // Would fill this record as the root group of the file's layer tree; no layered-file reader is
    // built in, so it reads nothing and returns false.
    bool Load(const std::string& path, bool withPixels);
    // Would write every pixel layer as "<folder>/<group names>/<layer name>.png"; writes nothing.
    void ExportLayers(const std::string& folder, bool recursive, bool overwrite);

    // The texture of the layer's pixels, made on first use and refilled when the pixels changed; null
    // for a layer without pixels.
    ptr<ZTexture> GetTexture();

    // A node for this layer, and with recursive its children's under it: a group becomes a ZNode2D, a
    // pixel layer a ZSprite2D drawing GetTexture().
    ptr<ZNode2D> CreateNodes(bool recursive);
    // The same tree with every sprite referring to the file "<folder>/<layer name>.png", where each group
    // adds the last component of its name to the folder of its children.
    ptr<ZNode2D> CreateNodesWithFiles(bool recursive, const std::string& folder);

    float mOpacity = 1.0f;
    // RGBA8 rows top to bottom, mRect width x height x 4 bytes; malloc'd, owned.
    uint8_t* mPixels = nullptr;
    ZRectI mRect;
    ptr<ZTexture> mTexture;
    // mPixels changed since mTexture was made.
    bool mChanged = false;
    bool mIsGroup = false;
    std::string mName;
    // The children of a group in document order.
    std::vector<std::unique_ptr<ZImageLayer>> mChildren;
    std::string mBlendMode = "Normal";

private:
    void Place(ZNode2D& node) const;
};
