// Components that drive or draw the creature from another component of its node (the renderer, the
// game-controller controls, the on-screen controls) forget it once the creature component is removed
// during play, and go on updating, drawing and taking input without it.
#include "TavikFixture.h"

#include "game/ZComponentTavikRender.h"
#include "game/ZComponentTavikTouchControls.h"
#include "game/ZTavikGamepadControls.h"
#include "game/ZTavikInputControl.h"
#include "platform/ZInputActionEvent.h"
#include "platform/ZTouchEvent.h"

#include <functional>

namespace
{
using CreatureHoldersTest = TavikFixture;
} // namespace

TEST_F(CreatureHoldersTest, AHolderForgetsTheCreatureRemovedUnderItAndGoesOn)
{
    struct Case
    {
        const char* name;
        std::function<ZComponent*()> make;
        // The creature the holder reads (null once forgotten).
        std::function<ZComponentTavik*(ZComponent*)> creature;
        // An update, a draw and input, as a frame of play gives them.
        std::function<void(ZComponent*)> use;
    };
    const Case cases[] = {
        { "renderer", [] { return new ZComponentTavikRender(); },
          [](ZComponent* c) { return static_cast<ZComponentTavikRender*>(c)->GetCreature(); },
          [](ZComponent* c) {
              c->OnUpdate(1.0f / 60.0f);
              c->OnDraw(1);
          } },
        { "game-controller controls", [] { return new ZTavikGamepadControls(); },
          [](ZComponent* c) { return static_cast<ZTavikGamepadControls*>(c)->GetCreature(); },
          [](ZComponent* c) {
              auto* controls = static_cast<ZTavikGamepadControls*>(c);
              controls->OnUpdate(1.0f / 60.0f);
              ZInputActionEvent jump = ZInputActionEvent::Button("pad_jump", true, false);
              controls->OnInputAction(&jump);
          } },
        { "on-screen controls", [] { return new ZComponentTavikTouchControls(); },
          [](ZComponent* c) { return static_cast<ZComponentTavikTouchControls*>(c)->GetLeftControl()->GetCreature(); },
          [](ZComponent* c) {
              auto* controls = static_cast<ZComponentTavikTouchControls*>(c);
              for (ZTavikInputControl* control :
                   { static_cast<ZTavikInputControl*>(controls->GetLeftControl()),
                     static_cast<ZTavikInputControl*>(controls->GetRightControl()) })
              {
                  EXPECT_EQ(control->GetCreature(), nullptr);
                  control->UpdateLayout();
                  ZTouchEvent touch(ZTouchEventType::Begin);
                  control->OnTouchUpdate(&touch);
              }
          } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ZComponentTavik* tavik = MakeCreature(vec2(0.0f, 0.0f), false);
        ptr<ZComponent> holder(c.make());
        mNode->AddComponent(holder.get());
        mWorld->SetPaused(false);
        mNode->Start();
        ASSERT_EQ(c.creature(holder.get()), tavik);
        // The node holds the creature's only reference: removing it frees it.
        mTavik.reset();
        mNode->RemoveComponent(tavik);
        EXPECT_EQ(c.creature(holder.get()), nullptr);
        c.use(holder.get());
        Play(2);
        mNode->Stop();
        mNode->Start();
        Play(1);
        mNode->Stop();
    }
}
