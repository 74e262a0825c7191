// ZComponentSet: the per-node container of components. Components are kept in attach order (the
// order of every call into them) and registered by name; the vector owns, the map borrows.
#pragma once

#include "core/ZObject.h"
#include "scene/ZComponent.h"

#include <string>
#include <unordered_map>
#include <vector>

class ZNode2D;

class ZComponentSet : public ZObject
{
public:
    ZComponentSet();
    ~ZComponentSet() override;
    ZMetaData* GetMetaData() const override;

    // Stores the owner, then attaches every component already held (read from JSON) in order.
    void SetOwner(ZNode2D* owner);
    ZNode2D* GetOwner() const { return mOwner; }

    void Add(ZComponent* component);
    bool IsCanAdd(const std::string& name) const;
    void Remove(ZComponent* component);
    ZComponent* Get(const std::string& name) const;
    std::vector<ZComponent*> GetAllByName(const std::string& name) const;
    std::vector<ZComponent*>& GetAll() { return mComponentsVector; }
    const std::vector<ZComponent*>& GetAll() const { return mComponentsVector; }
    // Detaches and releases every component; no OnStop is sent.
    void Clear();

    void Start();
    void Stop();
    void Resume();
    void Pause();
    void Update(float dt);
    void Draw(int pass);
    void NotifyTransformChanged();

    static void Reflect(ZMetaData& meta);

    // The reflected vector of components ("vector<ZComponent*>") is this field.
    std::vector<ZComponent*> mComponentsVector;

private:
    // Hooks may add or remove components of this set while it calls them: every walk runs over a
    // snapshot that holds references, and skips components that left the set meanwhile.
    template <typename Fn>
    void ForEach(Fn&& fn, bool enabledOnly);
    // Tells the owner whether the set holds any component.
    void UpdateOwnerFlag();
    bool Holds(const ZComponent* component) const;

    ZNode2D* mOwner = nullptr;
    std::unordered_map<std::string, ZComponent*> mComponentsMap;
};
