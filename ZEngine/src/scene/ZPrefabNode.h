// ZPrefabNode: places the node tree of a prefab file (object JSON, as a scene file) in a scene. The file
// is the single source of the contents: whenever "FileName" changes, and again after the node is read
// from a scene, the node drops the prefab root it holds and loads the file anew, attaching its root as
// its last child, then posts "RefreshTreeView". A prefab that includes itself, directly or through
// other prefabs, is refused and the node stays empty.
#pragma once

#include "scene/ZNode2D.h"

#include <string>

class ZPrefabNode : public ZNode2D
{
public:
    ZPrefabNode() = default;
    ~ZPrefabNode() override;
    ZMetaData* GetMetaData() const override;

    void AfterDeserialize() override;

    const std::string& GetFileName() const { return mFileName; }
    void SetFileName(const std::string& path);
    ZNode2D* GetPrefabRoot() const { return mPrefabRoot.get(); }

    static void Reflect(ZMetaData& meta);

private:
    void Reload();
    ptr<ZNode2D> LoadRoot();

    ptr<ZNode2D> mPrefabRoot;
    std::string mFileName;
};
