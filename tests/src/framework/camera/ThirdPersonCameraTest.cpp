/*
 * Checks a camera rig that follows a target and blends between views, and the interpolation of the
 * views themselves. A view has a distance, a field of view, an angle and an offset. The rig
 * spreads these over its parts: the arm takes angle and offset, the pivot the distance, the camera
 * the field of view, while the root follows the target. The rig tests set a goal, run frames and
 * read those transforms back; the view tests call the interpolation directly and need no world.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "src/framework/camera/ThirdPersonCamera.h"
#include "support/HeadlessWorld.h"

namespace {

using namespace engine;
using Vantrel::CameraView;
using Vantrel::ThirdPersonCamera;

// The rig as a scene lays it out: root, arm, pivot, camera; and a target.
class ThirdPersonCameraTest : public testing_support::HeadlessWorld {
protected:
    ThirdPersonCamera* rig = nullptr;
    Transform* arm = nullptr;
    Transform* pivot = nullptr;
    Camera* camera = nullptr;
    Transform* target = nullptr;

    void SetUp() override {
        target = &Make("Target").GetTransform();
        SceneObject& root = Make("Rig");
        root.SetActive(false);  // the rig's parts are set before it wakes
        arm = &Make("Arm", &root.GetTransform()).GetTransform();
        pivot = &Make("Pivot", arm).GetTransform();
        // Hangs below the pivot, so it moves with the arm's rotation and the pivot's distance
        // without being placed itself.
        SceneObject& cameraObject = Make("Camera", pivot);
        camera = &cameraObject.AddComponent<Camera>();
        rig = &root.AddComponent<ThirdPersonCamera>();
        rig->cameraArm = Ref<Transform>(arm);
        rig->cameraPivot = Ref<Transform>(pivot);
        rig->connectedCamera = Ref<Camera>(camera);
        rig->target = Ref<Transform>(target);
        root.SetActive(true);
    }
};

TEST_F(ThirdPersonCameraTest, ShowsTheDefaultViewRightAfterCreation) {
    // The distance is stored as a negative z, which puts the camera behind the arm.
    EXPECT_EQ(pivot->LocalPosition(), Vector3(0, 0, -5));
    EXPECT_NEAR(math::Angle(arm->LocalRotation(), math::Euler(45, 0, 0)), 0, 0.01f);
    EXPECT_EQ(arm->LocalPosition(), Vector3(0));
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 15);
    // Tilted down by 45 degrees, the camera sits up and behind the target.
    Vector3 p = camera->GetTransform().Position();
    EXPECT_NEAR(p.y, 5 * std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(p.z, -5 * std::sqrt(0.5f), 1e-4f);
}

TEST_F(ThirdPersonCameraTest, SetViewApproachesTheNewViewWithoutOvershootAndResetViewReturns) {
    CameraView wide(12, 40, Vector3(20, 30, 0), Vector3(1, 2, 0));
    rig->SetView(wide);
    float lastFov = camera->FieldOfView(), lastDistance = -pivot->LocalPosition().z;
    for (int frame = 0; frame < 120; ++frame) {
        Frames(1);
        float fov = camera->FieldOfView(), distance = -pivot->LocalPosition().z;
        // Values that never fall and never pass the goal rule out both a step back and an
        // overshoot.
        EXPECT_GE(fov, lastFov);
        EXPECT_LE(fov, 40.0f);
        EXPECT_GE(distance, lastDistance);
        EXPECT_LE(distance, 12.0f);
        lastFov = fov;
        lastDistance = distance;
    }
    // Each frame closes 3 × 1/60 of the gap: after 2 s, 0.95^120 (0.2 %) is left.
    EXPECT_NEAR(lastFov, 40, 0.2f);
    EXPECT_NEAR(math::Angle(arm->LocalRotation(), math::Euler(20, 30, 0)), 0, 1);
    EXPECT_NEAR(arm->LocalPosition().y, 2, 0.02f);

    rig->ResetView();
    // After 180 frames about 0.0001 of the gap is left. For the 25 degrees of field of view that
    // is 0.0025, inside the tolerance.
    Seconds(3);
    EXPECT_NEAR(camera->FieldOfView(), 15, 0.01f);
    EXPECT_NEAR(pivot->LocalPosition().z, -5, 0.01f);
}

TEST_F(ThirdPersonCameraTest, BlendFollowsScaledTimeSoSlowMotionSlowsIt) {
    rig->SetView(CameraView(5, 45, Vector3(45, 0, 0), Vector3(0)));
    Time::SetTimeScale(0.1f);
    Seconds(0.5);
    float slow = camera->FieldOfView();
    Time::SetTimeScale(1);
    Seconds(0.5);
    // Slow motion closes 0.005 of the gap per frame, about 4 of the 30 degrees after 30 frames. At
    // normal speed the next 30 frames bring the total to about 24, so the slow part stays well
    // below half.
    EXPECT_LT(slow - 15, (camera->FieldOfView() - 15) * 0.5f);
}

TEST_F(ThirdPersonCameraTest, TargetThatJumpsIsFollowedSmoothlyLaggingBySmoothTime) {
    target->SetPosition(Vector3(10, 0, 0));
    float last = 0;
    for (int frame = 0; frame < 18; ++frame) {  // 0.3 s
        Frames(1);
        float x = rig->GetTransform().Position().x;
        // The rig has to gain ground in each frame and must not reach the target within the smooth
        // time.
        EXPECT_GT(x, last);
        EXPECT_LT(x, 10);
        last = x;
    }
    // A critically damped follow covers about 1 - 3/e² (59 %) in its smooth time.
    EXPECT_NEAR(last, 5.9f, 0.4f);
    Seconds(2);
    EXPECT_NEAR(rig->GetTransform().Position().x, 10, 0.01f);
    // The tolerance above would let a small overshoot pass; this line does not.
    EXPECT_LE(rig->GetTransform().Position().x, 10.0f);
}

TEST(CameraView, OrientationTurnsTheShortWayFrom350To10Degrees) {
    CameraView from(5, 15, Vector3(350, 0, 0), Vector3(0));
    CameraView to(5, 15, Vector3(10, 0, 0), Vector3(0));
    // The way from 350 to 10 is 20 degrees through zero, so a quarter of it gives 355 and half
    // gives 0. The last step, t = 2, is clamped to the end.
    const std::pair<float, float> steps[] = {{0, 350},   {0.25f, 355}, {0.5f, 0},
                                             {0.75f, 5}, {1, 10},      {2, 10}};
    for (auto [t, expected] : steps) {
        CameraView v = CameraView::Lerp(from, to, t);
        // Compares around the circle, so a result of 359.999 counts as equal to 0.
        EXPECT_NEAR(math::DeltaAngle(v.angle.x, expected), 0, 0.01f) << "t = " << t;
        EXPECT_GE(v.angle.x, 0);
        EXPECT_LT(v.angle.x, 360);
    }
}

TEST(CameraView, LerpIsLinearInDistanceFieldOfViewAndOffsetAndClampsT) {
    // The two views share the same angle, so only the linear parts differ.
    CameraView a(2, 10, Vector3(0), Vector3(0, 0, 0));
    CameraView b(6, 30, Vector3(0), Vector3(4, -2, 8));
    CameraView half = CameraView::Lerp(a, b, 0.5f);
    EXPECT_FLOAT_EQ(half.distance, 4);
    EXPECT_FLOAT_EQ(half.fov, 20);
    EXPECT_EQ(half.offset, Vector3(2, -1, 4));
    // A t of -1 gives the first view and a t of 5 the second; without the clamp the field of view
    // would be -10 and 110.
    EXPECT_FLOAT_EQ(CameraView::Lerp(a, b, -1).fov, 10);
    EXPECT_FLOAT_EQ(CameraView::Lerp(a, b, 5).fov, 30);
}

}  // namespace
