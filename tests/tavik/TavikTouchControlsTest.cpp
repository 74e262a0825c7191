// The creature's on-screen controls on a 163-DPI phone of 1000 × 600 pixels without a design
// resolution (one design unit per pixel): sizes from centimetres, which half takes a touch, the
// down area and the stick of the left control, jump, grab and throw of the right one.
#include "TavikFixture.h"

#include "core/ZClassMember.h"
#include "core/ZMetaData.h"
#include "core/ZMetaProperty.h"
#include "game/ZComponentTavikTouchControls.h"
#include "game/ZTavikInputControl.h"
#include "platform/ZEventDispatcher.h"
#include "platform/ZPlatform.h"
#include "platform/ZTouchInfo.h"
#include "scene/ZScene.h"
#include "support/RenderTestFixture.h"
#include "widgets/ZSceneView.h"

#include <cmath>

namespace
{
// Puts a creature with its touch controls on a fake phone, sends touches through the global event
// dispatcher and checks the controls' state, the creature's flags and the events it posts. The
// fake platform replaces gPlatform, so a test can change density and diagonal as it runs. In the
// first fixture MakeTouchCreature has to come before any Touch, because it creates the controls
// and lays them out. The second fixture puts the same controls into a scene, draws its overlays
// and compares pixels. Both restore the former gPlatform in TearDown, because the fake one is a
// fixture member and dies with it.
class PhonePlatform : public ZPlatform
{
public:
    float GetScreenDPI() override { return mDPI; }
    float GetNativeDPI() override { return mDPI; }
    float GetScreenDiagonal() override { return mDiagonal; }
    ZPlatformType GetPlatformType() const override { return ZPlatformType::Android; }

    // These are plain members so that a test can change them between two touches. At 163 dots per
    // inch a centimetre is about 64.17 pixels; a diagonal of 5.5 gives the controls scale 1, and
    // 9.7 gives them scale 2.
    float mDPI = 163.0f;
    float mDiagonal = 5.5f;
};

// Pixels in one centimetre on the fake phone: 0.39370078 inch times 163 is about 64.17. It holds
// for mDPI = 163 and scale 1, so expectations after a change of density or diagonal can't use it
// as it stands.
constexpr float kCm = 0.39370078f * 163.0f;

class TavikTouchControlsTest : public TavikFixture
{
protected:
    void SetUp() override
    {
        TavikFixture::SetUp();
        // The platform is swapped after the base set-up and before any controls exist, so the
        // controls are created and laid out with the phone's density and window size.
        mSaved = gPlatform;
        gPlatform = &mPhone;
        mPhone.SetWindowSize(1000, 600);
    }

    void TearDown() override
    {
        // The node is stopped while gPlatform still points to the phone. The check is needed
        // because one test stops the node itself, and a skipped or early ended test may have no
        // node at all.
        if (mNode && mNode->IsStarted())
            mNode->Stop();
        mControls.reset();
        TavikFixture::TearDown();
        // This comes last, so that the teardown above still runs against the phone. Left out,
        // gPlatform would point into a destroyed fixture when the next test starts.
        gPlatform = mSaved;
    }

    // Returns a started creature with its controls laid out. Without ground it has nothing to
    // stand on, which is enough for rolling, squeezing and grabbing; the jump test passes true,
    // because it first requires the creature to be touching something.
    ZComponentTavik* MakeTouchCreature(bool ground = false)
    {
        MakeCreature(vec2(0.0f, 0.0f), false);
        mControls = new ZComponentTavikTouchControls();
        mNode->AddComponent(mControls.get());
        mWorld->SetPaused(false);
        mNode->Start();
        if (ground)
        {
            // The static body goes in below the creature after the start, and the 40 steps let the
            // creature come to rest on it.
            AddStatic(vec2(0.0f, -1.5f), vec2(10.0f, 1.0f));
            Play(40);
        }
        // Events posted while starting and settling are dropped, so the counts and lists in the
        // tests begin with the first touch.
        mPosted.clear();
        mLeft = mControls->GetLeftControl();
        mRight = mControls->GetRightControl();
        // The layout is brought up to date here because the tests take touch points from the area
        // rectangles before any event has been sent.
        mLeft->UpdateLayout();
        mRight->UpdateLayout();
        return mTavik.get();
    }

    // One touch event for the touch (window pixels, y up); Begin starts a new touch there.
    void Touch(ZTouchEventType type, const vec2& at)
    {
        // A Begin replaces mInfo with a new object, so each finger has its own identity and the
        // controls can be asked which one they track. Move, End and Cancel act on the latest
        // touch, so a Begin has to come first. To refer to an earlier finger a test must hold its
        // own pointer to it.
        if (type == ZTouchEventType::Begin)
        {
            mInfo = new ZTouchInfo();
            mInfo->mStartLocation = at;
        }
        // The old location has to be saved before the next line overwrites it.
        mInfo->mPreviousLocation = mInfo->mLocation;
        mInfo->mLocation = at;
        ZTouchEvent event(type);
        event.SetInfo(mInfo.get());
        ztest::CaptureStdout quiet;
        // The event goes to the dispatcher and not to one control, so both halves get the chance
        // to take it, as the tests on ownership need. What is printed meanwhile is collected in
        // mPrinted.
        ZEventDispatcher::Instance()->Dispatch(&event);
        mPrinted += quiet.Finish();
    }

    static vec2 Centre(const ZRectF& r) { return r.mPosition + r.mSize * 0.5f; }

    PhonePlatform mPhone;
    ZPlatform* mSaved = nullptr;
    ptr<ZComponentTavikTouchControls> mControls;
    ptr<ZTouchInfo> mInfo;
    // Both are plain pointers obtained from mControls and are not released here. They are set by
    // MakeTouchCreature and null until then.
    ZTavikLeftInputControl* mLeft = nullptr;
    ZTavikRightInputControl* mRight = nullptr;
};
} // namespace

TEST_F(TavikTouchControlsTest, CentimetresBecomeDesignUnitsThroughTheDensityAndDoubleOnATablet)
{
    MakeTouchCreature();
    const ZRectF move = mLeft->mMoveArea;
    // 4 cm × 64.17 = 256.7 pixels. In the same way the down square's 48.1 is 0.75 cm and the move
    // radius's 80.2 is 1.25 cm.
    EXPECT_NEAR(move.mSize.x, 256.7f, 0.05f);
    EXPECT_NEAR(move.mSize.y, 256.7f, 0.05f);
    EXPECT_NEAR(mLeft->mDownSize, 48.1f, 0.05f);
    EXPECT_NEAR(mLeft->CentimetresToDesign(mControls->GetMoveRadius()), 80.2f, 0.05f);
    EXPECT_FLOAT_EQ(mLeft->GetScale(), 1.0f);
    // The down square sits on the bottom middle of the move area, at the bottom-left of the view.
    EXPECT_NEAR(Centre(mLeft->GetAreaRect("down")).x, 128.35f, 0.05f);
    EXPECT_FLOAT_EQ(mLeft->GetAreaRect("down").mPosition.y, 0.0f);
    EXPECT_EQ(mLeft->GetAreaRect("up").mSize, vec2(0.0f, 0.0f));
    // The right control's buttons: jump in the bottom-right corner, grab left of it, throw above.
    EXPECT_NEAR(mRight->GetAreaRect("jump").mPosition.x, 1000.0f - 1.5f * kCm, 1e-3f);
    EXPECT_NEAR(mRight->GetAreaRect("grab").mPosition.x, 1000.0f - 2.5f * kCm, 1e-3f);
    EXPECT_NEAR(mRight->GetAreaRect("throw").mPosition.y, 1.5f * kCm, 1e-3f);

    mPhone.mDiagonal = 9.7f;
    // A second component is made after the diagonal has changed, so its scale comes from the new
    // value. The factor 2 reaches the conversion too: 4 cm become about 513.4 units.
    ZComponentTavikTouchControls tablet;
    EXPECT_FLOAT_EQ(tablet.GetLeftControl()->GetScale(), 2.0f);
    EXPECT_NEAR(tablet.GetLeftControl()->CentimetresToDesign(4.0f), 2.0f * 256.7f, 0.1f);
}

TEST_F(TavikTouchControlsTest, EachHalfTakesItsOwnTouchAndTheMiddleBelongsToTheRight)
{
    MakeTouchCreature();
    // The border lies at x = 500 of 1000. That exact value goes to the right control, while 499.9
    // below goes to the left one.
    Touch(ZTouchEventType::Begin, vec2(500.0f, 300.0f));
    EXPECT_EQ(mLeft->GetTouch(), nullptr);
    EXPECT_EQ(mRight->GetTouch(), mInfo.get());
    // The extra pointer keeps the first touch alive after mInfo moves on, so the later comparison
    // is with an object that still exists.
    ptr<ZTouchInfo> first = mInfo;
    Touch(ZTouchEventType::Begin, vec2(499.9f, 300.0f));
    EXPECT_EQ(mLeft->GetTouch(), mInfo.get());
    // A second touch on a half that already tracks one is ignored.
    Touch(ZTouchEventType::Begin, vec2(900.0f, 300.0f));
    EXPECT_EQ(mRight->GetTouch(), first.get());

    // Controls off: both lose their touch and refuse new ones.
    mTavik->SetControlsEnabled(false);
    EXPECT_EQ(mLeft->GetTouch(), nullptr);
    EXPECT_EQ(mRight->GetTouch(), nullptr);
    Touch(ZTouchEventType::Begin, vec2(100.0f, 300.0f));
    Touch(ZTouchEventType::Begin, vec2(900.0f, 300.0f));
    EXPECT_EQ(mLeft->GetTouch(), nullptr);
    EXPECT_EQ(mRight->GetTouch(), nullptr);
}

TEST_F(TavikTouchControlsTest, ButtonsDownAreaSqueezesAndTheSidesRoll)
{
    ZComponentTavik* t = MakeTouchCreature();
    Touch(ZTouchEventType::Begin, Centre(mLeft->mDownArea));
    EXPECT_TRUE(t->IsSqueezeEnabled());
    EXPECT_FALSE(t->IsMoving());
    // The same finger slides from one area to the next without a new Begin. Rolling follows the
    // area under the finger, while squeezing depends on where the touch began.
    Touch(ZTouchEventType::Move, Centre(mLeft->mRightArea));
    EXPECT_TRUE(t->mMoveRight);
    EXPECT_TRUE(t->IsSqueezeEnabled()) << "a touch that began on the down area squeezes until it ends";
    Touch(ZTouchEventType::Move, Centre(mLeft->mLeftArea) + vec2(0.0f, 50.0f));
    EXPECT_TRUE(t->mMoveLeft);
    Touch(ZTouchEventType::End, Centre(mLeft->mLeftArea));
    EXPECT_FALSE(t->IsSqueezeEnabled());
    EXPECT_FALSE(t->IsMoving());
    EXPECT_EQ(mLeft->GetTouch(), nullptr);
    // The list is exact: squeezing is announced once when it starts and once when it ends, and the
    // two moves in between add nothing.
    EXPECT_EQ(mPosted, (std::vector<std::string>{ "Tavik:SqueezeEnabled", "Tavik:SqueezeDisabled" }));
}

TEST_F(TavikTouchControlsTest, StickValueFollowsTheFingerAndTheBaseTrailsAtTheRadius)
{
    ZComponentTavik* t = MakeTouchCreature();
    mLeft->SetControlMode(ZTavikInputControlMode::Touch);
    const float r = mLeft->CentimetresToDesign(1.25f);
    const vec2 base(200.0f, 300.0f);
    Touch(ZTouchEventType::Begin, base);
    Touch(ZTouchEventType::Move, base + vec2(0.5f * r, 0.0f));
    // Half a radius is 40.1 pixels and gives 0.9375, not 0.5. The number equals 1 − 0.5⁴, so small
    // movements already give most of the speed. The sign is the direction, and moving the finger
    // to the other side mirrors the value.
    EXPECT_NEAR(mLeft->mStickValue, 0.9375f, 1e-5f);
    EXPECT_NEAR(t->mMoveFactor, 0.9375f, 1e-5f);
    EXPECT_TRUE(t->mMoveRight);
    Touch(ZTouchEventType::Move, base - vec2(0.5f * r, 0.0f));
    EXPECT_NEAR(mLeft->mStickValue, -0.9375f, 1e-5f);
    EXPECT_TRUE(t->mMoveLeft);
    // Two radii away: the base follows, one radius behind the finger.
    Touch(ZTouchEventType::Move, base + vec2(2.0f * r, 0.0f));
    // The finger is at 200 + 160.4 = 360.4 and the base one radius behind it, at about 280.2. The
    // anchor stays at 200, where the finger landed.
    EXPECT_NEAR(mLeft->GetStart().x, base.x + r, 1e-3f);
    EXPECT_NEAR(mLeft->mStickValue, 1.0f, 1e-6f);
    EXPECT_EQ(mLeft->GetAnchor(), base);
    Touch(ZTouchEventType::End, base);

    // Dragged 3 cm down or up, past the 2 cm offsets from where the finger landed (the base trails
    // only one radius behind): squeeze or anti-gravity, until the finger lifts.
    EXPECT_FLOAT_EQ(mControls->GetSqueezeOffset(), 2.0f);
    EXPECT_FLOAT_EQ(mControls->GetAntiGravityOffset(), 2.0f);
    Touch(ZTouchEventType::Begin, base);
    // 1.9 cm are about 121.9 pixels and 3 cm about 192.5. The distance has to be taken from the
    // anchor: the base is at most 1.25 cm behind the finger, so a 2 cm offset measured from it
    // could not be reached.
    Touch(ZTouchEventType::Move, base - vec2(0.0f, 1.9f * kCm));
    EXPECT_FALSE(t->IsSqueezeEnabled()) << "1.9 cm";
    Touch(ZTouchEventType::Move, base - vec2(0.0f, 3.0f * kCm));
    EXPECT_TRUE(t->IsSqueezeEnabled());
    EXPECT_FALSE(t->IsAntiGravityEnabled());
    Touch(ZTouchEventType::End, base);
    EXPECT_FALSE(t->IsSqueezeEnabled());
    Touch(ZTouchEventType::Begin, base);
    Touch(ZTouchEventType::Move, base + vec2(0.0f, 3.0f * kCm));
    EXPECT_TRUE(t->IsAntiGravityEnabled());
    // A cancelled touch has to clear the state just as a finished one does, or the creature would
    // keep its anti-gravity with no finger down.
    Touch(ZTouchEventType::Cancel, base);
    EXPECT_FALSE(t->IsAntiGravityEnabled());
}

TEST_F(TavikTouchControlsTest, StickWithoutARadiusGivesTheSignNotANumberThatIsNone)
{
    ZComponentTavik* t = MakeTouchCreature();
    mLeft->SetControlMode(ZTavikInputControlMode::Touch);
    // The first round has a radius of 0 at a normal density, the other two a radius of 1.25 cm at
    // a density of 0 or −1. Dividing the finger's 30 pixels by such a length would give an
    // infinity or the wrong sign, and the results must stay finite.
    for (float dpi : { 163.0f, 0.0f, -1.0f })
    {
        mPhone.mDPI = dpi;
        mControls->SetMoveRadius(dpi == 163.0f ? 0.0f : 1.25f);
        Touch(ZTouchEventType::Begin, vec2(200.0f, 300.0f));
        Touch(ZTouchEventType::Move, vec2(230.0f, 300.0f));
        EXPECT_TRUE(std::isfinite(mLeft->mStickValue)) << "density " << dpi;
        EXPECT_TRUE(std::isfinite(t->mMoveFactor)) << "density " << dpi;
        EXPECT_TRUE(std::isfinite(mLeft->GetStart().x)) << "density " << dpi;
        Touch(ZTouchEventType::End, vec2(230.0f, 300.0f));
    }
    mPhone.mDPI = 163.0f;
    mControls->SetMoveRadius(-2.0f);
    EXPECT_FLOAT_EQ(mControls->GetMoveRadius(), 0.0f);
}

TEST_F(TavikTouchControlsTest, RightControlJumpsOncePerArming)
{
    ZComponentTavik* t = MakeTouchCreature(true);
    ASSERT_TRUE(t->IsTouching());
    const vec2 jump = Centre(mRight->mJumpArea);
    // The jump happens when the finger goes down, not when it lifts, and it disarms the control.
    // Lifting the finger arms it again.
    Touch(ZTouchEventType::Begin, jump);
    EXPECT_EQ(Count("Tavik:Jump"), 1);
    EXPECT_FALSE(mRight->mArmed);
    Touch(ZTouchEventType::Move, jump + vec2(1.0f, 1.0f));
    EXPECT_EQ(Count("Tavik:Jump"), 1) << "staying on the area does not jump again";
    Touch(ZTouchEventType::End, jump);
    EXPECT_TRUE(mRight->mArmed);
    // The 90 steps give the creature time to land. The second press can only be expected to jump
    // once the creature is touching something again, which the next line requires.
    Play(90);
    ASSERT_TRUE(t->IsTouching());
    Touch(ZTouchEventType::Begin, jump);
    EXPECT_EQ(Count("Tavik:Jump"), 2);
    Touch(ZTouchEventType::End, jump);
}

TEST_F(TavikTouchControlsTest, FromGrabOntoJumpEntersGrabModeAndTheThrowAreaThrowsOnce)
{
    ZComponentTavik* t = MakeTouchCreature();
    ZBody* crate = AddCrate(vec2(2.1f, 2.1f), vec2(0.6f, 0.6f));
    crate->AddTag(5);
    Touch(ZTouchEventType::Begin, Centre(mRight->mGrabArea));
    EXPECT_TRUE(mRight->CanActivateSpikes());
    EXPECT_EQ(mRight->GetMode(), 0);
    // Reaching the jump area from the grab area switches to mode 1 and does not jump. The same
    // area therefore means something else for a finger that began on it.
    Touch(ZTouchEventType::Move, Centre(mRight->mJumpArea));
    EXPECT_EQ(mRight->GetMode(), 1);
    EXPECT_TRUE(mRight->IsTouchInJumpArea());
    EXPECT_EQ(Count("Tavik:Jump"), 0);
    // One more Move inside the area is sent before the grab wave is checked.
    Touch(ZTouchEventType::Move, Centre(mRight->mJumpArea) + vec2(1.0f, 0.0f));
    EXPECT_TRUE(t->IsGrabWaveEnabled());
    // The force step is called directly, so the crate is connected without running the physics
    // world.
    t->OnBodyApplyForces();
    ASSERT_TRUE(t->IsBodyConnected(crate));
    Touch(ZTouchEventType::Move, Centre(mRight->mThrowArea));
    EXPECT_TRUE(mRight->IsTouchInThrowArea());
    EXPECT_EQ(Count("Tavik:ThrowConnectedBodies"), 1);
    Touch(ZTouchEventType::Move, Centre(mRight->mThrowArea) + vec2(1.0f, 0.0f));
    EXPECT_EQ(Count("Tavik:ThrowConnectedBodies"), 1) << "once per arming";
    Touch(ZTouchEventType::End, Centre(mRight->mThrowArea));
    EXPECT_FALSE(t->IsGrabWaveEnabled());
    EXPECT_EQ(mRight->GetMode(), 0);
}

TEST_F(TavikTouchControlsTest, StoppedOrWithoutACreatureTheControlsHearNothing)
{
    ZComponentTavik* t = MakeTouchCreature();
    // The component still exists, and with it the left control, so the checks show that stopping
    // the node is what cuts the controls off from touches.
    mNode->Stop();
    Touch(ZTouchEventType::Begin, Centre(mLeft->mRightArea));
    EXPECT_EQ(mLeft->GetTouch(), nullptr);
    EXPECT_FALSE(t->IsMoving());

    ZTavikLeftInputControl lone(0);
    Touch(ZTouchEventType::Begin, vec2(10.0f, 10.0f));
    lone.OnEvent(nullptr);
    EXPECT_EQ(lone.GetTouch(), nullptr);
}

TEST_F(TavikTouchControlsTest, ReflectsTheSizesInOrderAndStoresNegativeOnesAsZero)
{
    ZMetaData* meta = GetMetaData<ZComponentTavikTouchControls>();
    std::vector<std::string> names;
    for (const auto* property : meta->GetProperties())
        names.push_back(property->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{ "MoveRadius", "AntiGravityOffset", "SqueezeOffset", "MoveAreaSize",
                                                "DownAreaSize", "ThrowAreaSize", "GrabAreaSize", "JumpAreaSize" }));
    ZComponentTavikTouchControls controls;
    EXPECT_EQ(controls.GetName(), "TavikTouchControls");
    EXPECT_EQ(controls.GetLeftControl()->GetControlMode(), ZTavikInputControlMode::Buttons);
    // The limit works on each coordinate by itself: −1 becomes 0 while the 3 beside it is kept.
    controls.SetMoveAreaSize(vec2(-1.0f, 3.0f));
    EXPECT_EQ(controls.GetMoveAreaSize(), vec2(0.0f, 3.0f));
    controls.SetThrowAreaSize(-0.5f);
    controls.SetGrabAreaSize(-0.5f);
    controls.SetJumpAreaSize(2.0f);
    EXPECT_FLOAT_EQ(controls.GetThrowAreaSize(), 0.0f);
    EXPECT_FLOAT_EQ(controls.GetGrabAreaSize(), 0.0f);
    EXPECT_FLOAT_EQ(controls.GetJumpAreaSize(), 2.0f);
}

namespace
{
// The controls drawn over a scene whose view is the 256 × 256 frame, one design unit per pixel.
class TavikTouchControlsDrawTest : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        if (IsSkipped())
            return;
        {
            ztest::CaptureStdout quiet;
            ZTypeManager::Instance().ReflectAllTypes();
        }
        mSaved = gPlatform;
        gPlatform = &mPhone;
        mPhone.SetWindowSize(256, 256);
        mView = new ZSceneView();
        mView->SetSize(vec2(256.0f, 256.0f));
        mView->UpdateViewport();
        mScene = new ZScene("controls");
        mScene->SetView(mView.get());
        mNode = new ZNode2D();
        mTavik = new ZComponentTavik();
        mNode->AddComponent(mTavik.get());
        mControls = new ZComponentTavikTouchControls();
        mNode->AddComponent(mControls.get());
        // The node joins the scene before it starts, so that the controls find a scene in which to
        // register their overlay.
        mScene->GetRoot()->AttachChild(mNode.get());
        mNode->Start();
        // The default mode is Buttons. The stick and its value bar, which the test looks for, need
        // the Touch mode.
        mControls->GetLeftControl()->SetControlMode(ZTavikInputControlMode::Touch);
    }

    void TearDown() override
    {
        // A skipped set-up leaves the members null and gPlatform untouched, so there is nothing to
        // undo.
        if (!IsSkipped())
        {
            if (mNode->IsStarted())
                mNode->Stop();
            mScene.reset();
            mNode.reset();
            mControls.reset();
            mTavik.reset();
            mView.reset();
            ZPhysicsWorld* world = ZPhysicsManager::Instance()->GetWorld();
            // The physics world is shared through its manager and outlives the fixture, so
            // leftover bodies would show up in later tests. The last element is read anew on each
            // pass because the removal shortens the list.
            while (!world->mBodies.empty())
                world->RemoveBody(world->mBodies.back());
            gPlatform = mSaved;
        }
        RenderTest::TearDown();
    }

    void Touch(ZTouchEventType type, const vec2& at)
    {
        if (type == ZTouchEventType::Begin)
        {
            mInfo = new ZTouchInfo();
            mInfo->mStartLocation = at;
        }
        mInfo->mLocation = at;
        ZTouchEvent event(type);
        event.SetInfo(mInfo.get());
        ZEventDispatcher::Instance()->Dispatch(&event);
    }

    void DrawFrame()
    {
        // The frame holds the overlays over plain blue and not the scene's nodes, so any other
        // colour comes from the controls.
        gRender.SetClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        gRender.Clear(GL_COLOR_BUFFER_BIT);
        mScene->DrawOverlays();
        gRender.Flush();
    }

    // Pixels are packed with red in the highest byte and alpha in the lowest: a shift of 24 gives
    // red, 16 green and 8 blue.
    static int Channel(uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFFu); }
    // The colour without its alpha, which blending changes too.
    static uint32_t Rgb(int x, int y) { return Pixel(x, y) & 0xFFFFFF00u; }
    static constexpr uint32_t kRgbRed = kRed & 0xFFFFFF00u;
    static constexpr uint32_t kRgbGreen = kGreen & 0xFFFFFF00u;
    static constexpr uint32_t kRgbBlue = kBlue & 0xFFFFFF00u;

    PhonePlatform mPhone;
    ZPlatform* mSaved = nullptr;
    ptr<ZSceneView> mView;
    ptr<ZScene> mScene;
    ptr<ZNode2D> mNode;
    ptr<ZComponentTavik> mTavik;
    ptr<ZComponentTavikTouchControls> mControls;
    ptr<ZTouchInfo> mInfo;
};
} // namespace

TEST_F(TavikTouchControlsDrawTest, TheHeldStickIsDrawnOverTheSceneUntilTheFingerLifts)
{
    // About 80.2 pixels, so half a radius puts the finger at x ≈ 104.1. That is why column 104 is
    // read for it below.
    const float r = mControls->GetLeftControl()->CentimetresToDesign(1.25f);
    ASSERT_TRUE(mScene->HasOverlay(mControls.get()));
    DrawFrame();
    EXPECT_EQ(Rgb(64, 128), kRgbBlue) << "nothing while no finger holds a control";

    // The finger went down at (64, 128) and is half the stick's radius to the right.
    Touch(ZTouchEventType::Begin, vec2(64.0f, 128.0f));
    Touch(ZTouchEventType::Move, vec2(64.0f + 0.5f * r, 128.0f));
    DrawFrame();
    EXPECT_EQ(Rgb(64, 128), kRgbGreen) << "the stick's base";
    EXPECT_EQ(Rgb(104, 128), kRgbRed) << "the finger";
    // The grey ring where the touch began, under the stick's translucent green circle.
    const uint32_t anchor = Pixel(76, 128);
    // The pixel is 12 to the right of where the touch began. A quarter of green over a grey of
    // about 128 leaves 0.75 × 128 = 96 in red and blue and adds some 64 to green, hence about 159.
    EXPECT_NEAR(Channel(anchor, 24), 96, 2);
    EXPECT_NEAR(Channel(anchor, 16), 159, 2);
    EXPECT_NEAR(Channel(anchor, 8), 96, 2);
    // A centimetre above the finger the value bar runs to its right (0.9375 of the radius), red over blue.
    const uint32_t bar = Pixel(140, 208);
    // A quarter of red over blue gives 0.25 × 255 ≈ 64 and 0.75 × 255 ≈ 191. The bar runs from x ≈
    // 104 over 0.9375 × 80.2 ≈ 75 pixels to about 179, so column 140 lies well inside it.
    EXPECT_NEAR(Channel(bar, 24), 64, 2);
    EXPECT_NEAR(Channel(bar, 8), 191, 2);
    EXPECT_LT(Channel(Pixel(40, 208), 24), 8) << "nothing of the bar left of the finger";

    Touch(ZTouchEventType::End, vec2(64.0f + 0.5f * r, 128.0f));
    DrawFrame();
    EXPECT_EQ(Rgb(64, 128), kRgbBlue);
    EXPECT_EQ(Rgb(104, 128), kRgbBlue);

    // Stopped, or out of the scene, the controls draw no more.
    mNode->Stop();
    EXPECT_FALSE(mScene->HasOverlay(mControls.get()));
    mNode->Start();
    EXPECT_TRUE(mScene->HasOverlay(mControls.get()));
    // The node is running again here, so leaving the scene has to take the overlay away without an
    // explicit Stop.
    mScene->GetRoot()->DetachChild(mNode.get());
    EXPECT_FALSE(mScene->HasOverlay(mControls.get()));
}
