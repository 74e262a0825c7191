/*
 * Exercises ZCamera through small cases with hand-computed results: the view and its axes,
 * turning, moving, velocity and the two projections. Each test builds its own cameras, so no state
 * passes between them. Calls inside a test do depend on order, because velocity, eye and
 * orientation carry over from one call to the next.
 */
#include "scene/ZCamera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Compares by component with an absolute tolerance, because rotations and matrix products leave
// small rounding errors, also around zero.
void ExpectVec(const vec3& a, const vec3& b, float tol = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
} // namespace

TEST(Camera, LookAtBuildsTheViewAndItsAxes)
{
    ZCamera camera;
    // The back axis is the unit vector from target to eye, (0, 0, 10) / 10, and the view moves the
    // world by -10 along it.
    camera.LookAt(vec3(0, 0, 10), vec3(0, 0, 0), vec3(0, 1, 0));
    ExpectVec(camera.GetBack(), vec3(0, 0, 1));
    ExpectVec(camera.GetForward(), vec3(0, 0, -1));
    ExpectVec(camera.GetRight(), vec3(1, 0, 0));
    EXPECT_FLOAT_EQ(camera.GetViewMatrix()[14], -10.0f);
    // The orientation rebuilds the same view.
    camera.UpdateView();
    ExpectVec(camera.GetRight(), vec3(1, 0, 0));
    EXPECT_NEAR(camera.GetViewMatrix()[14], -10.0f, 1e-5f);

    // With eye and target equal there is no direction to normalise; the axes must come out as
    // zeros, not NaN.
    ZCamera degenerate;
    degenerate.LookAt(vec3(1, 2, 3), vec3(1, 2, 3), vec3(0, 1, 0));
    ExpectVec(degenerate.GetBack(), vec3(0, 0, 0));
    ExpectVec(degenerate.GetRight(), vec3(0, 0, 0));
    EXPECT_EQ(degenerate.GetPitch(), 0.0f);
    EXPECT_EQ(degenerate.GetViewMatrix()[0], 0.0f);
}

TEST(Camera, RotateClampsThePitchStep)
{
    ZCamera camera;
    // A step of 120 degrees is cut to 90.
    camera.Rotate(0, 120);
    EXPECT_EQ(camera.GetPitch(), 90.0f);
    camera.UpdateView();
    // A 90 degree turn about the camera x axis: forward now points along world y.
    EXPECT_NEAR(std::fabs(camera.GetForward().y), 1.0f, 1e-5f);
    // The pitch is that of the latest call, not a running sum: a turn with no pitch brings it from
    // 90 back to 0.
    camera.Rotate(30, 0);
    EXPECT_EQ(camera.GetPitch(), 0.0f);
}

TEST(Camera, HorizontalMoveWhenLookingStraightDown)
{
    ZCamera camera;
    camera.LookAt(vec3(0, 10, 0), vec3(0, 0, 0), vec3(0, 0, -1));
    // With free movement off, Move stays level. Looking straight down, forward has no level part,
    // yet the step must keep its full length and run at right angles to the right axis.
    camera.mFreeMove = 0;
    const vec3 before = camera.GetEye();
    camera.Move(0, 0, 1);
    const vec3 moved = camera.GetEye() - before;
    EXPECT_NEAR(moved.y, 0.0f, 1e-5f);
    EXPECT_NEAR(moved.Length(), 1.0f, 1e-5f);
    EXPECT_NEAR(moved.Dot(camera.GetRight()), 0.0f, 1e-5f);
}

TEST(Camera, VelocityDecaysWithoutChangingSign)
{
    ZCamera camera;
    camera.mAcceleration = vec3(10, 10, 10);
    camera.mMaxSpeed = vec3(5, 5, 5);
    // 10 * 1 = 10 is cut to the maximum speed of 5.
    camera.UpdateVelocity(vec3(1, 0, 0), 1.0f);
    EXPECT_FLOAT_EQ(camera.mVelocity.x, 5.0f);
    // Without input the speed falls by 10 * 0.3 = 3 per call: 5 becomes 2, and the next call stops
    // at 0 instead of reaching -1.
    camera.UpdateVelocity(vec3(0, 0, 0), 0.3f);
    EXPECT_FLOAT_EQ(camera.mVelocity.x, 2.0f);
    camera.UpdateVelocity(vec3(0, 0, 0), 0.3f);
    EXPECT_FLOAT_EQ(camera.mVelocity.x, 0.0f);
    // The same stop at zero holds when the velocity starts out negative.
    camera.mVelocity = vec3(0, 0, -1);
    camera.UpdateVelocity(vec3(0, 0, 0), 1.0f);
    EXPECT_FLOAT_EQ(camera.mVelocity.z, 0.0f);
}

TEST(Camera, FlightMovesFromTheVelocityBeforeTheUpdate)
{
    ZCamera camera;
    camera.mAcceleration = vec3(2, 2, 2);
    camera.mMaxSpeed = vec3(100, 100, 100);
    camera.UpdateFlight(vec3(1, 0, 0), 1.0f);
    ExpectVec(camera.GetEye(), vec3(0, 0, 0)); // no velocity yet: no move
    EXPECT_FLOAT_EQ(camera.mVelocity.x, 2.0f);
    camera.UpdateFlight(vec3(1, 0, 0), 1.0f);
    EXPECT_NEAR(camera.GetEye().x, 3.0f, 1e-5f); // 2*1 + 2*0.5*1
}

TEST(Camera, OrthoAndPerspectiveProjections)
{
    ZCamera camera;
    // The scales are 2 / 800 = 0.0025 across and 2 / 600 = 1 / 300 up.
    camera.SetOrtho(-400, 400, 300, -300, 0.1f, 100);
    EXPECT_FLOAT_EQ(camera.GetProjectionMatrix()[0], 0.0025f);
    EXPECT_FLOAT_EQ(camera.GetProjectionMatrix()[5], 1.0f / 300.0f);
    EXPECT_EQ(camera.GetViewportSize(), vec2(800, 600));

    bool ok = false;
    const vec3 centre = camera.Project(vec3(0, 0, 0), ok);
    EXPECT_TRUE(ok);
    EXPECT_NEAR(centre.x, 400.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 300.0f, 1e-3f);
    // Takes the depth from Project, so the point returns to z = 0; 600 - 400 = 200 and 450 - 300 =
    // 150 give x and y.
    const vec3 back = camera.Unproject(vec3(600, 450, centre.z), ok);
    EXPECT_TRUE(ok);
    ExpectVec(back, vec3(200, 150, 0), 1e-3f);

    ZCamera perspective;
    perspective.SetPerspective(90, 200, 100, 1, 10);
    // c = aspect / tan(fov/2) = 2; m5 = c * aspect = 4.
    EXPECT_NEAR(perspective.GetProjectionMatrix()[0], 2.0f, 1e-5f);
    EXPECT_NEAR(perspective.GetProjectionMatrix()[5], 4.0f, 1e-5f);
    EXPECT_EQ(perspective.GetProjectionMatrix()[15], 0.0f);
    EXPECT_FLOAT_EQ(perspective.mAspect, 2.0f);
}
