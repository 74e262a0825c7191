// The creature component removed, as a level script may remove it, while the engine is calling out of
// it: from a notification it posts (keys, on-screen controls, a script's switch, a contact inside the
// physics step) or from another keyboard listener during the same delivery. The node holds the
// creature's only reference, so the removal frees it; the call that was under way ends without
// reading it, and the creature's body leaves the world.
#include "TavikFixture.h"

#include "game/ZComponentTavikTouchControls.h"
#include "game/ZTavikInputControl.h"
#include "platform/ZEventDispatcher.h"
#include "platform/ZEventListeners.h"
#include "platform/ZKey.h"
#include "platform/ZKeyboardEvent.h"
#include "platform/ZPlatform.h"
#include "platform/ZTouchEvent.h"
#include "platform/ZTouchInfo.h"

#include <algorithm>
#include <functional>

namespace
{
// A tablet of 163 DPI: the on-screen controls have their doubled sizes.
class TabletPlatform : public ZPlatform
{
public:
    float GetScreenDPI() override { return 163.0f; }
    float GetNativeDPI() override { return 163.0f; }
    float GetScreenDiagonal() override { return 9.7f; }
    ZPlatformType GetPlatformType() const override { return ZPlatformType::Android; }
};

class CreatureRemovedMidCallTest : public TavikFixture
{
protected:
    void SetUp() override
    {
        TavikFixture::SetUp();
        mSaved = gPlatform;
        gPlatform = &mTablet;
        mTablet.SetWindowSize(1000, 600);
    }

    void TearDown() override
    {
        NotificationManager::Instance().UnsubscribeAll(&mRemovals);
        TavikFixture::TearDown();
        gPlatform = mSaved;
    }

    // The creature stands on a floor; the node holds its only reference.
    ZComponentTavik* MakeStandingCreature()
    {
        AddStatic(vec2(0.0f, -1.0f), vec2(200.0f, 2.0f));
        ZComponentTavik* tavik = MakeCreature(vec2(0.0f, 0.85f));
        Play(30);
        mTavik.reset();
        mPosted.clear();
        return tavik;
    }

    // The handler of a level script: removes the creature when it hears the notification.
    void RemoveOn(const char* name)
    {
        NotificationManager::Instance().Subscribe(name, &mRemovals, [this](Any) {
            ++mRemovals;
            mRemovedInStep = mWorld->IsStepping();
            mNode->RemoveComponent("Tavik");
        });
    }

    bool CreatureBodyInWorld() const
    {
        return std::any_of(mWorld->mBodies.begin(), mWorld->mBodies.end(),
                           [](ZBody* body) { return body->mGroup == "Tavik"; });
    }

    TabletPlatform mTablet;
    ZPlatform* mSaved = nullptr;
    int mRemovals = 0;
    bool mRemovedInStep = false;
};

void PressKey(int key, ZKeyboardEventType type = ZKeyboardEventType::KeyDown)
{
    ZKeyboardEvent event(type, key);
    ztest::CaptureStdout quiet;
    ZEventDispatcher::Instance()->Dispatch(&event);
}
} // namespace

TEST_F(CreatureRemovedMidCallTest, ACreatureRemovedByItsOwnNotificationFinishesThePostingCallWithoutIt)
{
    struct Case
    {
        const char* name;
        const char* removedOn;
        bool inStep;
        // Prepares the creature (and what drives it) and then makes it post.
        std::function<void(ZComponentTavik*)> post;
    };
    const Case cases[] = {
        { "the up key jumps", "Tavik:Jump", false,
          [](ZComponentTavik* tavik) {
              tavik->SetKeyboardControlsEnabled(true);
              PressKey(KEY_UP);
          } },
        { "an on-screen squeeze ends", "Tavik:SqueezeDisabled", false,
          [this](ZComponentTavik*) {
              ptr<ZComponentTavikTouchControls> controls(new ZComponentTavikTouchControls());
              mNode->AddComponent(controls.get());
              ZTavikLeftInputControl* left = controls->GetLeftControl();
              left->UpdateLayout();
              ptr<ZTouchInfo> info(new ZTouchInfo());
              info->mStartLocation = info->mLocation = left->mDownArea.mPosition + left->mDownArea.mSize * 0.5f;
              ztest::CaptureStdout quiet;
              for (ZTouchEventType type : { ZTouchEventType::Begin, ZTouchEventType::End })
              {
                  ZTouchEvent event(type);
                  event.SetInfo(info.get());
                  ZEventDispatcher::Instance()->Dispatch(&event);
              }
          } },
        { "a script turns the controls off while squeezing", "Tavik:SqueezeDisabled", false,
          [](ZComponentTavik* tavik) {
              ztest::CaptureStdout quiet;
              tavik->SetSqueezeEnabled(true);
              tavik->SetControlsEnabled(false);
          } },
        { "a wall switches spikes on inside the step", "Tavik:SpikesEnabled", true,
          [this](ZComponentTavik* tavik) {
              AddStatic(vec2(3.0f, 3.0f), vec2(1.0f, 6.0f));
              tavik->StartMoving(1.0f);
              Play(60);
          } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const size_t keyListeners = ZEventDispatcher::Instance()->GetListenerCount(EVENT_TYPE_KEYBOARD);
        ZComponentTavik* tavik = MakeStandingCreature();
        ASSERT_TRUE(CreatureBodyInWorld());
        mRemovals = 0;
        RemoveOn(c.removedOn);
        c.post(tavik);
        EXPECT_EQ(mRemovals, 1);
        EXPECT_EQ(mRemovedInStep, c.inStep);
        EXPECT_EQ(mNode->GetComponent("Tavik"), nullptr);
        Play(2);
        EXPECT_FALSE(CreatureBodyInWorld());
        EXPECT_EQ(ZEventDispatcher::Instance()->GetListenerCount(EVENT_TYPE_KEYBOARD), keyListeners);
        NotificationManager::Instance().UnsubscribeAll(&mRemovals);
        mNode->Stop();
        mNode.reset();
        while (!mWorld->mBodies.empty())
            mWorld->RemoveBody(mWorld->mBodies.back());
    }
}

TEST_F(CreatureRemovedMidCallTest, AKeyListenerThatRemovesTheCreatureDuringTheDeliveryLeavesItsListenerCallingNothing)
{
    const size_t keyListeners = ZEventDispatcher::Instance()->GetListenerCount(EVENT_TYPE_KEYBOARD);
    ZComponentTavik* tavik = MakeStandingCreature();
    tavik->SetKeyboardControlsEnabled(true);
    // Connected after the creature, so it hears the key first; it leaves the key unhandled.
    int heard = 0;
    ptr<ZEventListenerKeyboard> remover(new ZEventListenerKeyboard([this, &heard](ZKeyboardEvent*) {
        ++heard;
        mNode->RemoveComponent("Tavik");
    }));
    ZEventDispatcher::Instance()->AddListener(remover);
    ZKeyboardEvent event(ZKeyboardEventType::KeyDown, KEY_UP);
    {
        ztest::CaptureStdout quiet;
        ZEventDispatcher::Instance()->Dispatch(&event);
    }
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(event.IsHandled()) << "the creature's listener was removed and its creature has gone";
    EXPECT_EQ(Count("Tavik:Jump"), 0);
    EXPECT_EQ(mNode->GetComponent("Tavik"), nullptr);
    ZEventDispatcher::Instance()->RemoveListener(remover);
    EXPECT_EQ(ZEventDispatcher::Instance()->GetListenerCount(EVENT_TYPE_KEYBOARD), keyListeners);
}
