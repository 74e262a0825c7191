// ZTextureManager: the process-wide cache of textures by normalised content path. The first request of a
// path creates the texture and starts its load; later requests share it. Atlas frames are registered
// under their frame names. Main thread only.
#pragma once

#include "core/ptr.h"
#include "resources/ZTexture.h"

#include <cstdint>
#include <map>
#include <string>

class ZTextureManager
{
public:
    static ZTextureManager& Instance();

    // loadMode 1 loads on the loader thread, 0 at once; maskMode 2 keeps an alpha hit mask.
    ptr<ZTexture> GetTexture(const std::string& path, int loadMode, int maskMode);
    ptr<ZTexture> FindTexture(const std::string& path) const;
    // Keeps an existing entry under the same path.
    void AddTexture(const std::string& path, const ptr<ZTexture>& texture);
    void RemoveTexture(ZTexture* texture);
    // The key exactly as given (not normalised).
    bool RemoveTextureByName(const std::string& path);

    uint64_t GetMemoryUsage() const;
    void ReloadAll();
    void RemoveUnused();

    const std::map<std::string, ptr<ZTexture>>& GetTextures() const { return mTextures; }

private:
    ZTextureManager() = default;
    ~ZTextureManager() = default;

    std::map<std::string, ptr<ZTexture>> mTextures;
};
