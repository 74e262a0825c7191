/*
 * Reports to scripts when a collider begins or ceases to overlap other colliders that carry a
 * trigger and the same tag. Starting gathers the candidates once from the scene tree; updates then
 * test them whenever the timer has expired and call OnCollision on both nodes with "Begin" or
 * "End". Each contact is kept in the maps of both triggers, so the partner's own test finds the
 * pair already known. A trigger being removed announces it by notification, and the others drop it
 * from their candidates and contacts.
 */
#include "game/ZComponentCollisionTrigger.h"

#include "core/NotificationManager.h"
#include "core/RegisterType.h"
#include "core/Value.h"
#include "core/ZClock.h"
#include "physics/ZCollider2D.h"
#include "scene/ZNode2D.h"
#include "script/ZComponentScript.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>

namespace
{
// The flag exists for its initializer, which registers the type while the statics are set up.
const bool sRegistered = [] {
    RegisterType<ZComponentCollisionTrigger>("ZComponentCollisionTrigger", &ZComponentCollisionTrigger::Reflect);
    return true;
}();

// Keeps the timer's period above zero when the frequency is 0.
constexpr float kMinPeriod = 1.1920929e-7f;

using GroupMatrix = std::array<std::array<unsigned char, ZComponentCollisionTrigger::kGroupCount>,
                               ZComponentCollisionTrigger::kGroupCount>;

// Every pair of groups meets until a script says otherwise.
GroupMatrix& Groups()
{
    // Built on first use, so it does not depend on the order in which statics of other files are
    // initialized.
    static GroupMatrix matrix = [] {
        GroupMatrix m;
        for (auto& row : m)
            row.fill(1);
        return m;
    }();
    return matrix;
}

bool IsGroup(int group)
{
    return group >= 0 && group < ZComponentCollisionTrigger::kGroupCount;
}
} // namespace

ZComponentCollisionTrigger::ZComponentCollisionTrigger() : mCheckTimer(&ZClock::GetGlobal())
{
    // GatherCandidates looks up other triggers by this name, so the two strings must stay equal.
    SetName("CollisionTrigger");
}

ZComponentCollisionTrigger::~ZComponentCollisionTrigger()
{
    // Covers a trigger destroyed without OnRemove; the subscribed callback holds a bare this.
    if (mSubscribed)
        NotificationManager::Instance().Unsubscribe(RemovingNotification(), this);
}

ZMetaData* ZComponentCollisionTrigger::GetMetaData() const
{
    return ::GetMetaData<ZComponentCollisionTrigger>();
}

void ZComponentCollisionTrigger::Reflect(ZMetaData& meta)
{
    using T = ZComponentCollisionTrigger;
    meta.AddBase<ZComponent, T>()
        .AddConstructor<T>()
        .AddProperty("Frequency", &T::GetFrequency, &T::SetFrequency)
        .AddProperty("CollisionGroup", &T::GetCollisionGroup, &T::SetCollisionGroup);
}

const std::string& ZComponentCollisionTrigger::RemovingNotification()
{
    static const std::string name = "CollisionTriggerRemoving";
    return name;
}

void ZComponentCollisionTrigger::SetFrequency(float seconds)
{
    // The value is the time between tests, not a rate: 0.5 tests every half second, and -1 becomes
    // 0. A running timer keeps its old period until it is next started.
    mFrequency = std::max(seconds, 0.0f);
}

bool ZComponentCollisionTrigger::IsCollisionsEnabled(int a, int b)
{
    return IsGroup(a) && IsGroup(b) && Groups()[a][b] != 0;
}

// Writes both halves of the matrix, which keeps it symmetric and lets the early return look at one
// entry only. Candidates already gathered are not filtered again; a change counts from a trigger's
// next start.
void ZComponentCollisionTrigger::SetCollisionsEnabled(int a, int b, bool enabled)
{
    if (!IsGroup(a) || !IsGroup(b))
        return;
    const unsigned char flag = enabled ? 1 : 0;
    if (Groups()[a][b] == flag)
        return;
    Groups()[a][b] = flag;
    Groups()[b][a] = flag;
}

void ZComponentCollisionTrigger::OnAdd()
{
    ZComponent::OnAdd();
    if (auto* collider = dynamic_cast<ZCollider2D*>(mOwner))
    {
        mCollider = collider;
        // Kept beside mCollider as a plain map key, for the time when the owner is already unset.
        mContactKey = collider;
    }
    if (!mSubscribed)
    {
        NotificationManager::Instance().Subscribe(RemovingNotification(), this,
                                                  [this](Any payload) { OnTriggerRemoving(payload); });
        mSubscribed = true;
    }
}

void ZComponentCollisionTrigger::OnRemove()
{
    ZComponent::OnRemove();
    if (mSubscribed)
    {
        // Unsubscribed before the notice goes out, so this trigger is not called back about its
        // own removal.
        NotificationManager::Instance().Unsubscribe(RemovingNotification(), this);
        mSubscribed = false;
    }
    NotificationManager::Instance().Notify(RemovingNotification(), MakeObjectValue(this));
}

void ZComponentCollisionTrigger::OnStart()
{
    ZComponent::OnStart();
    mContacts.clear();
    // GatherCandidates only appends, so a restart would list each trigger twice without this.
    mCandidates.clear();
    mCheckTimer.Start(std::max(mFrequency, kMinPeriod));
    // Lets the first update test at once instead of waiting out a full period.
    mCheckNow = true;
    GatherCandidates();
}

void ZComponentCollisionTrigger::OnStop()
{
    ZComponent::OnStop();
    // Open contacts are dropped here without an "End" call.
    mContacts.clear();
    mCandidates.clear();
    mCheckTimer.Stop();
}

void ZComponentCollisionTrigger::OnUpdate(float)
{
    if (!IsStarted())
        return;
    // At most one test runs per update: with a period of 0.1 and a frame of 0.35 seconds there is
    // one test, not three.
    if (!mCheckTimer.CheckExpired() && !mCheckNow)
        return;
    // Held: a script the test calls may remove this trigger.
    const ptr<ZComponentCollisionTrigger> self = this;
    Test();
    mCheckTimer.Start(std::max(mFrequency, kMinPeriod));
    mCheckNow = false;
}

void ZComponentCollisionTrigger::GatherCandidates()
{
    // A trigger off a collider, or a collider outside any tree, has nothing to pair with.
    ZCollider2D* collider = mCollider.Get();
    ZNode2D* root = collider ? collider->GetRoot() : nullptr;
    if (!root || !IsGroup(mCollisionGroup))
        return;
    const int tag = collider->GetTag();
    // The predicate is used for its side effect: it appends matches itself and returns false for
    // every node, and the search result is ignored. Tags and groups are read only here, so later
    // changes to them wait for the next start.
    root->FindNodes([&](ZNode2D* node) {
        if (node == collider || node->GetTag() != tag)
            return false;
        auto* other = dynamic_cast<ZComponentCollisionTrigger*>(node->GetComponent("CollisionTrigger"));
        if (!other || !dynamic_cast<ZCollider2D*>(node) || !IsCollisionsEnabled(mCollisionGroup, other->mCollisionGroup))
            return false;
        mCandidates.emplace_back(other);
        return false;
    });
}

// Calls scripts only when the state changes: results of no, yes, yes, no over four tests give
// nothing, "Begin", nothing, "End". When triggers A and B list each other and A tests first, A
// calls the scripts of both nodes and fills both maps, so B's test then stays silent.
void ZComponentCollisionTrigger::Test()
{
    // Held while the scripts run: one may detach either node or remove either trigger (this one is
    // held by the update), which would free them between the two calls.
    const ptr<ZCollider2D> collider = mCollider.Get();
    if (!collider)
        return;
    std::vector<ZConvexCollisionInfo> scratch;
    // Copied: a script called below may remove a trigger, which edits the list through its notice.
    const std::vector<ZWeak<ZComponentCollisionTrigger>> candidates = mCandidates;
    for (const ZWeak<ZComponentCollisionTrigger>& weak : candidates)
    {
        ZComponentCollisionTrigger* found = weak.Get();
        // The copied list may still name a trigger that a script removed earlier in this loop,
        // hence the second look at the live list.
        if (!found || !IsCandidate(found))
            continue;
        const ptr<ZComponentCollisionTrigger> candidate = found;
        const ptr<ZCollider2D> other = dynamic_cast<ZCollider2D*>(candidate->GetOwner());
        if (!other)
            continue;
        auto known = mContacts.find(other.get());
        // A new pair uses scratch, so the map gains no entry before the scripts have been called.
        std::vector<ZConvexCollisionInfo>& list = known != mContacts.end() ? known->second : scratch;
        const bool overlapping = collider->IntersectsWith(other.get(), &list);
        // The scripts hear of a change before either map shows it. They may remove a trigger, which
        // edits the maps through its notice: the maps are written by key afterwards, and a pair whose
        // trigger went in the meantime is not written back.
        if (known == mContacts.end() && overlapping)
        {
            const std::vector<ZConvexCollisionInfo> records = list;
            CallScripts(collider.get(), "Begin", other.get());
            CallScripts(other.get(), "Begin", collider.get());
            if (StillPaired(collider.get(), candidate.get(), other.get()))
            {
                mContacts.emplace(other.get(), records);
                candidate->mContacts.emplace(collider.get(), records);
            }
        }
        else if (known != mContacts.end() && !overlapping)
        {
            CallScripts(collider.get(), "End", other.get());
            CallScripts(other.get(), "End", collider.get());
            // Erasing by key does nothing if a removal notice already took the pair out, so no
            // StillPaired check is needed.
            mContacts.erase(other.get());
            candidate->mContacts.erase(collider.get());
        }
    }
}

// Checks after the "Begin" scripts that both triggers still sit on the same colliders. Otherwise a
// map would gain a key whose removal notice has already passed, and nothing would erase it until a
// stop or restart. Test holds all three objects, so their addresses cannot be reused meanwhile.
bool ZComponentCollisionTrigger::StillPaired(ZCollider2D* collider, ZComponentCollisionTrigger* candidate,
                                             ZCollider2D* other) const
{
    return mCollider.Get() == collider && GetOwner() == collider && candidate->GetOwner() == other &&
           IsCandidate(candidate);
}

// Expects a non-null trigger, because an expired entry reads as null and would match one.
bool ZComponentCollisionTrigger::IsCandidate(const ZComponentCollisionTrigger* trigger) const
{
    return std::any_of(mCandidates.begin(), mCandidates.end(),
                       [trigger](const ZWeak<ZComponentCollisionTrigger>& weak) { return weak.Get() == trigger; });
}

// Expired entries are skipped. The returned pointers keep nothing alive.
std::vector<ZComponentCollisionTrigger*> ZComponentCollisionTrigger::GetCandidates() const
{
    std::vector<ZComponentCollisionTrigger*> live;
    for (const ZWeak<ZComponentCollisionTrigger>& weak : mCandidates)
        if (ZComponentCollisionTrigger* trigger = weak.Get())
            live.push_back(trigger);
    return live;
}

void ZComponentCollisionTrigger::CallScripts(ZNode2D* node, const char* state, ZNode2D* other)
{
    // Held: a script may add or remove components of the node; one that left it meanwhile is not
    // called.
    const std::vector<ZComponent*>& components = node->GetAllComponents();
    for (const ptr<ZComponent>& component : std::vector<ptr<ZComponent>>(components.begin(), components.end()))
    {
        // The metadata must match exactly, which is what makes the static_cast below valid.
        if (!component || component->GetOwner() != node ||
            component->GetMetaData() != ::GetMetaData<ZComponentScript>())
            continue;
        auto* script = static_cast<ZComponentScript*>(component.get());
        if (!script->GetOwnerObject().IsValid() || !script->GetScriptEnvironment())
            continue;
        const ZLuaReference function = script->GetScriptEnvironment()->Get("OnCollision");
        if (!function.IsValid())
            continue;
        // Caught per script, so an error in one does not keep the node's other scripts from being
        // called.
        try
        {
            ZLuaFunction(function).Call(std::string(state), other);
        }
        catch (const std::exception& e)
        {
            std::printf("Exception: %s\n", e.what());
        }
        catch (...)
        {
            std::printf("Exception: %s\n", "unknown");
        }
        std::fflush(stdout);
    }
}

// Forgets the removed trigger without an "End" call. This can run in the middle of Test, when a
// script removes a trigger, and erasing here may invalidate the iterator Test holds.
void ZComponentCollisionTrigger::OnTriggerRemoving(const Any& payload)
{
    ZComponentCollisionTrigger* other = nullptr;
    try
    {
        other = AnyCast<ZComponentCollisionTrigger*>(payload);
    }
    catch (const std::exception& e)
    {
        std::printf("Exception: %s\n", e.what());
        return;
    }
    if (!other || other == this)
        return;
    auto it = std::find_if(mCandidates.begin(), mCandidates.end(),
                           [other](const ZWeak<ZComponentCollisionTrigger>& weak) { return weak.Get() == other; });
    if (it != mCandidates.end())
        mCandidates.erase(it);
    // A trigger whose node is going away has already lost its owner; its collider names the node.
    if (other->GetOwner())
        mContacts.erase(other->GetOwner());
    if (other->mContactKey)
        mContacts.erase(other->mContactKey);
}
