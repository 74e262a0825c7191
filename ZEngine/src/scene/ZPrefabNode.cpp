#include "scene/ZPrefabNode.h"

#include "core/NotificationManager.h"
#include "core/ObjectJson.h"
#include "core/RegisterType.h"
#include "core/ZFileUtils.h"
#include "core/ZLog.h"
#include "core/ZPathUtils.h"

#include <algorithm>
#include <vector>

namespace
{
const bool sPrefabNodeRegistered = [] {
    RegisterType<ZPrefabNode>("ZPrefabNode", &ZPrefabNode::Reflect);
    return true;
}();

// The prefab files being read right now, outermost first: nested prefab nodes load while their
// file is read, so a path already on the stack is a prefab that includes itself.
std::vector<std::string> sLoading;
// The lowest stack position that belongs to a refused cycle; every load from there up is dropped.
constexpr size_t kNoCycle = static_cast<size_t>(-1);
size_t sCycleStart = kNoCycle;
} // namespace

ZPrefabNode::~ZPrefabNode()
{
    mPrefabRoot.reset();
}

ZMetaData* ZPrefabNode::GetMetaData() const
{
    return ::GetMetaData<ZPrefabNode>();
}

void ZPrefabNode::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZNode2D, ZPrefabNode>()
        .AddConstructor<ZPrefabNode>()
        .AddProperty("FileName", &ZPrefabNode::GetFileName, &ZPrefabNode::SetFileName)
        .AddMethod("AfterDeserialize", &ZPrefabNode::AfterDeserialize, { "AfterDeserialize" });
}

void ZPrefabNode::SetFileName(const std::string& path)
{
    if (path == mFileName)
        return;
    mFileName = path;
    Reload();
}

void ZPrefabNode::AfterDeserialize()
{
    ZNode2D::AfterDeserialize();
    // What the scene stored under the prefab node is an old copy; the file decides.
    RemoveAllChilds();
    mPrefabRoot.reset();
    Reload();
}

void ZPrefabNode::Reload()
{
    const bool held = mPrefabRoot != nullptr;
    if (held)
    {
        DetachChild(mPrefabRoot.get());
        mPrefabRoot.reset();
    }
    ptr<ZNode2D> root = LoadRoot();
    if (root)
    {
        root->ShouldUpdateMatrix();
        root->UpdateMatrixIfNeeded();
        root->SetName(mFileName);
        mPrefabRoot = root;
        AttachChild(root.get());
    }
    if (root || held)
        NotificationManager::Instance().Notify("RefreshTreeView", Any(nullptr));
}

ptr<ZNode2D> ZPrefabNode::LoadRoot()
{
    if (mFileName.empty())
        return nullptr;
    // Scene files name prefabs below the content roots; a path out of them is not followed.
    if (!IsContainedRelativePath(mFileName))
    {
        LogError("Prefab '" + mFileName + "' lies outside the content folders; it is not loaded");
        return nullptr;
    }
    const std::string key = NormalizePath(mFileName);
    const auto found = std::find(sLoading.begin(), sLoading.end(), key);
    if (found != sLoading.end())
    {
        LogError("Prefab '" + mFileName + "' includes itself; it is not loaded");
        sCycleStart = std::min(sCycleStart, static_cast<size_t>(found - sLoading.begin()));
        return nullptr;
    }
    std::string text;
    if (!ReadFile(mFileName, text))
        return nullptr;

    const size_t depth = sLoading.size();
    sLoading.push_back(key);
    Any value;
    try
    {
        value = DeserializeFromJson(text);
    }
    catch (const std::exception& e)
    {
        LogError(std::string("Deserializer: ") + e.what());
        value = Any();
    }
    sLoading.pop_back();
    if (sCycleStart != kNoCycle && depth >= sCycleStart)
    {
        if (sCycleStart == depth)
            sCycleStart = kNoCycle;
        return nullptr;
    }
    if (value.IsNull())
        return nullptr;
    const ZMetaData* type = value.GetType();
    const ZMetaData* node = ::GetMetaData<ZNode2D>();
    if (!type || (type != node && !type->DerivesFrom(node)))
    {
        LogError("Prefab '" + mFileName + "' does not hold a node");
        return nullptr;
    }
    return ptr<ZNode2D>(AnyCast<ZNode2D*>(value));
}
