// ZComponentCollisionTrigger: tells the scripts of two collider nodes when their polygons begin and
// stop overlapping ("OnCollision" with "Begin" or "End" and the other node). At start a trigger
// gathers the other triggers of its tree with its node's tag whose collision groups may meet its
// own; then, once every Frequency seconds of game time, it tests its collider against theirs. Both
// ends of a pair are written at once, so each overlap is reported once to each node. It works on
// the geometry alone, without bodies or physics contacts.
#pragma once

#include "core/Any.h"
#include "core/ZCountdown.h"
#include "core/ZWeak.h"
#include "physics/ZCollider2D.h"
#include "physics/ZCollision.h"
#include "scene/ZComponent.h"

#include <string>
#include <unordered_map>
#include <vector>


class ZComponentCollisionTrigger : public ZComponent
{
public:
    using Contacts = std::unordered_map<ZNode2D*, std::vector<ZConvexCollisionInfo>>;
    static constexpr int kGroupCount = 64;

    ZComponentCollisionTrigger();
    ~ZComponentCollisionTrigger() override;
    ZMetaData* GetMetaData() const override;

    void OnAdd() override;
    void OnRemove() override;
    void OnStart() override;
    void OnStop() override;
    void OnUpdate(float dt) override;

    bool HasContacts() const { return !mContacts.empty(); }
    const Contacts& GetContacts() const { return mContacts; }
    bool IsContactsWith(ZNode2D* node) const { return node && mContacts.count(node) > 0; }
    // Forgets the contact with node on this trigger only (a script erasing it from the map).
    void EraseContact(ZNode2D* node) { mContacts.erase(node); }
    // The partners still there.
    std::vector<ZComponentCollisionTrigger*> GetCandidates() const;

    float GetFrequency() const { return mFrequency; }
    // Seconds between two tests; stored as max(value, 0).
    void SetFrequency(float seconds);
    int GetCollisionGroup() const { return mCollisionGroup; }
    void SetCollisionGroup(int group) { mCollisionGroup = group; }

    // Groups outside 0..63 never meet, and setting them changes nothing.
    static bool IsCollisionsEnabled(int a, int b);
    static void SetCollisionsEnabled(int a, int b, bool enabled);

    static const std::string& RemovingNotification();
    static void Reflect(ZMetaData& meta);

private:
    void GatherCandidates();
    void Test();
    void OnTriggerRemoving(const Any& payload);
    // Whether this trigger still sits on collider and still pairs with candidate, itself on other.
    bool StillPaired(ZCollider2D* collider, ZComponentCollisionTrigger* candidate, ZCollider2D* other) const;
    bool IsCandidate(const ZComponentCollisionTrigger* trigger) const;
    // Calls "OnCollision"(state, other) on every script component of node.
    static void CallScripts(ZNode2D* node, const char* state, ZNode2D* other);

    ZWeak<ZCollider2D> mCollider;
    // The collider's address as the other triggers' contacts know it; a key only, never followed (the
    // handle above reads as null while the node goes, when those contacts are dropped).
    ZNode2D* mContactKey = nullptr;
    Contacts mContacts;
    // Borrowed; a departing trigger is dropped through the removal notice.
    // Weak: a trigger gathered while it was being removed (from a receiver of its notice) goes unheard.
    std::vector<ZWeak<ZComponentCollisionTrigger>> mCandidates;
    ZCountdown mCheckTimer;
    float mFrequency = 1.0f / 30.0f;
    int mCollisionGroup = 0;
    bool mCheckNow = true;
    bool mSubscribed = false;
};
