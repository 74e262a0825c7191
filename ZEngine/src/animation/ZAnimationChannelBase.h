// ZAnimationChannelBase: the keyframe track of one animatable property. Its name is the property's
// name on a node, or a component's name, "." and the property's name; its keys stay in ascending
// time order (stably sorted) after every AddKey, CreateKey, SortKeys and read. ZAnimationChannel<T>
// evaluates the keys of one value type.
#pragma once

#include "core/Any.h"
#include "core/ZObject.h"

#include <string>
#include <vector>

class ZAnimationKeyInterface;

class ZAnimationChannelBase : public ZObject
{
public:
    ZAnimationChannelBase() = default;
    ~ZAnimationChannelBase() override;
    ZAnimationChannelBase(const ZAnimationChannelBase&) = delete;
    ZAnimationChannelBase& operator=(const ZAnimationChannelBase&) = delete;
    ZMetaData* GetMetaData() const override;

    // Writes the value at time t into `out`, a value of the channel's type; leaves it untouched
    // without keys or inside a segment whose earlier key has no interpolator.
    virtual void Evaluate(void* out, float t) const;
    virtual Any GetValueAt(float t) const;
    // A new key at t (kept as given, also below 0); the index where it now stands, or -1.
    virtual int CreateKey(float t);
    virtual void SetKeyValue(int index, Any value);
    // The metadata of the channel's value type; null for the base.
    virtual ZMetaData* GetValueType() const { return nullptr; }
    // The metadata of the channel's key class; null for the base.
    virtual ZMetaData* GetKeyType() const { return nullptr; }

    // A new channel (one reference held by the result) for a property whose getter returns
    // `valueType`; null for a type outside the eight animatable ones.
    static ptr<ZAnimationChannelBase> Create(const std::string& name, ZMetaData* valueType);

    std::string GetName() const { return mName; }
    // An empty name is ignored.
    void SetName(const std::string& name);

    int GetKeysCount() const { return static_cast<int>(mKeys.size()); }
    // The key at index, which the caller keeps within 0..GetKeysCount()-1.
    Any GetKey(int index) const;
    // The key's time, or -1 for an index out of range.
    float GetKeyTime(int index) const;
    // Takes a reference, points the key at this channel and sorts. A null key, or a key of another
    // value type than the channel's, is refused.
    void AddKey(ZAnimationKeyInterface* key);
    void RemoveKey(int index);
    // The key nearest to t (the first of equally near ones), or null when there is none or it lies
    // farther than maxDistance; a negative maxDistance means no limit.
    ZAnimationKeyInterface* FindNearestKey(float t, float maxDistance) const;
    void SortKeys();
    // After a read: drops keys that are null or of another value type (with an error line), points
    // the others at this channel and sorts them.
    void AfterDeserialize();

    const std::vector<ZAnimationKeyInterface*>& GetKeys() const { return mKeys; }

    static void Reflect(ZMetaData& meta);

protected:
    bool AcceptsKey(const ZAnimationKeyInterface* key) const;

    std::string mName;
    std::vector<ZAnimationKeyInterface*> mKeys;
};
