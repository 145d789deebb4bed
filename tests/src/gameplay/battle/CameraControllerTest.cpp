/*
 * Checks how the camera rig glides to its target, zooms, stays above the ground, changes view and
 * shakes. The rig object carries position and rotation, while its child camera carries zoom, view
 * offset and shake in its local position, with zoom as negative z. Tests set a goal with LookAt,
 * SetCameraZoom, ToGameplayView or Shake, run frames, and then compare the transforms. Target
 * values such as TargetZoom can be read at once, before any frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "gameplay/Layers.h"
#include "gameplay/battle/CameraController.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using Bowsiege::CameraController;

namespace {

constexpr float FOV = 60;
constexpr float ASPECT = 0.5625f;  // the portrait phone screen

// The distance at which a camera of FOV and ASPECT shows halfWidth either side.
float Fit(float halfWidth) {
    // This is the sine of half the horizontal angle, taken as FOV × ASPECT: 60 × 0.5625 = 33.75
    // degrees, half of it 16.875, sine about 0.29. A half width of 10 then needs 10 + 10 / 0.29,
    // about 44.4.
    float g = std::sin(FOV * ASPECT * 3.14159265f / 360);
    return halfWidth + halfWidth / g;
}

// The rig as the battle scene lays it out: the rig, and the camera as its child.
class CameraControllerTest : public testing_support::HeadlessWorld {
protected:
    PhysicsWorld& physics = world.System<PhysicsWorld>();
    // Its z of -10 is the depth the rig must keep whatever z a look target has.
    const Vector3 rigStart{0, 20, -10};
    CameraController* rig = nullptr;
    Camera* camera = nullptr;

    // The camera gets its field of view and aspect, and the rig its camera, before any frame runs,
    // since the fit distances depend on them.
    void SetUp() override {
        SceneObject& root = Make("Rig");
        root.GetTransform().SetPosition(rigStart);
        camera = &Make("Camera", &root.GetTransform()).AddComponent<Camera>();
        camera->SetFieldOfView(FOV);
        camera->SetAspect(ASPECT);
        rig = &root.AddComponent<CameraController>();
        rig->camera = Ref<Camera>(camera);
    }

    Vector3 RigPosition() const { return rig->GetTransform().Position(); }
    Vector3 CameraLocal() const { return camera->GetTransform().LocalPosition(); }

    // The box is 10 high and centred 5 below `top`, which puts its upper face exactly at `top`.
    BoxCollider& Ground(float top, int layer) {
        SceneObject& o = Make("Ground");
        o.SetLayer(layer);
        o.GetTransform().SetPosition(Vector3(0, top - 5, 0));
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize(Vector3(400, 10, 400));
        return box;
    }
};

}  // namespace

TEST_F(CameraControllerTest, StaysWhereTheScenePutItUntilToldAndStartsInTheMenuState) {
    rig->stateMenu.rotation = Vector3(10, 0, 0);
    rig->stateGameplay.rotation = Vector3(25, 0, 0);
    Frames(30);
    EXPECT_EQ(RigPosition(), rigStart);
    EXPECT_EQ(rig->TargetZoom(), 55);
    // Addresses are compared, so a state with merely equal values would not pass.
    EXPECT_EQ(&rig->CurrentState(), &rig->stateMenu);
    EXPECT_NEAR(math::Angle(rig->GetTransform().Rotation(), math::Euler(10, 0, 0)), 0, 0.1f);
    // Zoom smoothing time 0: the camera sits at the close zoom from the first frame.
    EXPECT_NEAR(CameraLocal().z, -55, 1e-3f);
}

TEST_F(CameraControllerTest, ZoomFractionRunsFromCloseToFarAndBeyond) {
    // The zoom is 55 + fraction × 20 without clamping: 1.2 gives 79 and -0.5 gives 45.
    const std::pair<float, float> cases[] = {{0, 55}, {0.5f, 65}, {1, 75}, {1.2f, 79}, {-0.5f, 45}};
    for (auto [fraction, zoom] : cases) {
        rig->SetCameraZoom(fraction, 0.5f);
        EXPECT_FLOAT_EQ(rig->TargetZoom(), zoom) << fraction;
        EXPECT_EQ(rig->ZoomSmoothTime(), 0.5f);
    }
    Seconds(5);
    // The last case left the target at 45. Five seconds are ten smooth times, enough to settle
    // there.
    EXPECT_NEAR(CameraLocal().z, -45, 1e-2f);

    rig->SetCameraZoom(1.2f, 0.5f);
    float last = CameraLocal().z;
    for (int frame = 0; frame < 300; ++frame) {
        Frames(1);
        // Moving out makes z more negative, so each frame's value may not exceed the one before.
        EXPECT_LE(CameraLocal().z, last);  // out, never past the target
        EXPECT_GE(CameraLocal().z, -79 - 1e-4f);
        last = CameraLocal().z;
    }
    EXPECT_NEAR(last, -79, 1e-2f);
}

TEST_F(CameraControllerTest, ZoomWithAnotherFarDistance) {
    rig->SetCameraZoom(1.2f, 100, 1);
    EXPECT_FLOAT_EQ(rig->TargetZoom(), 55 + 1.2f * 45);
    EXPECT_EQ(rig->ZoomSmoothTime(), 1);
}

TEST_F(CameraControllerTest, ZoomNeverComesCloserThanTheBoxNeedsWithFiveToSpare) {
    struct Case {
        float width;
        float zoom;
        float expected;
    };
    // A box 20 wide needs 49.4; one 40 wide 93.9.
    for (const Case& c : {Case{20, 0, 55}, Case{20, 1.2f, 79}, Case{40, 0, Fit(20) + 5},
                          Case{40, 1.2f, Fit(20) + 5}}) {
        SCOPED_TRACE(c.width);
        // The larger of two distances wins. At width 20 the fraction's 55 beats 49.4, while at
        // width 40 the box's 93.9 beats even the 79 of fraction 1.2.
        rig->SetCameraZoom(c.zoom, Bounds(Vector3(40, 0, 0), Vector3(c.width, 10, 10)), 0.5f);
        EXPECT_NEAR(rig->TargetZoom(), c.expected, 1e-3f);
    }
    // An empty box sets no lower limit, leaving 55 + 0.5 × 20 = 65.
    rig->SetCameraZoom(0.5f, Bounds(), 0.5f);
    EXPECT_FLOAT_EQ(rig->TargetZoom(), 65);
}

TEST_F(CameraControllerTest, LookAtFramesABoxAtLeastTwentyWideWithFifteenToSpare) {
    struct Case {
        Vector3 size;
        float halfWidth;
    };
    // The half width is (max(width, 20) + 15) / 2, so the fifteen is shared by both sides: 8 gives
    // 17.5, 30 gives 22.5 and 85 gives 50. Height and depth play no part, as the box 30 high
    // shows.
    for (const Case& c : {Case{{0, 5, 0}, 17.5f}, Case{{8, 30, 4}, 17.5f}, Case{{20, 1, 1}, 17.5f},
                          Case{{30, 1, 1}, 22.5f}, Case{{85, 1, 1}, 50}}) {
        SCOPED_TRACE(c.size.x);
        rig->LookAt(Vector3(12, 3, 0), 0.4f, Bounds(Vector3(12, 3, 0), c.size));
        EXPECT_NEAR(rig->TargetZoom(), Fit(c.halfWidth), 1e-3f);
        EXPECT_NEAR(rig->FitDistance(c.halfWidth), Fit(c.halfWidth), 1e-3f);
        EXPECT_EQ(rig->ZoomSmoothTime(), 0.4f);
    }
}

TEST_F(CameraControllerTest, LookAtWithoutABoxMovesTheTargetButNotTheZoom) {
    rig->SetCameraZoom(1, 0.7f);
    rig->LookAt(Vector3(30, 8, 55), 0.15f);
    EXPECT_EQ(rig->Target(), Vector3(30, 8, rigStart.z));  // the depth never changes
    EXPECT_EQ(rig->SmoothTime(), 0.15f);
    EXPECT_EQ(rig->TargetZoom(), 75);
    EXPECT_EQ(rig->ZoomSmoothTime(), 0.7f);
}

TEST_F(CameraControllerTest, SmoothTimeZeroJumpsTheRigToItsTarget) {
    rig->LookAt(Vector3(-40, 2, 0), 0);
    Frames(1);
    EXPECT_EQ(RigPosition(), Vector3(-40, 2, rigStart.z));
}

TEST_F(CameraControllerTest, TheGlideConvergesWithoutOvershoot) {
    rig->LookAt(Vector3(60, 20, 0), 0.3f);
    float last = rigStart.x;
    for (int frame = 0; frame < 180; ++frame) {
        Frames(1);
        float x = RigPosition().x;
        EXPECT_GE(x, last);
        EXPECT_LE(x, 60);
        last = x;
    }
    EXPECT_NEAR(last, 60, 1e-2f);
    // A critically damped glide is about half way after 0.3 s of a 0.3 s smooth time.
    rig->LookAt(Vector3(0, 20, 0), 0.3f);
    Seconds(0.3);
    // What remains of a critically damped glide is (1 + 2t/s) × exp(-2t/s) of the distance. With t
    // = s that is 3 / e², so about 24.4 of the 60 are left.
    EXPECT_NEAR(RigPosition().x, 60 * 3 / std::exp(2.0f), 4);
}

TEST_F(CameraControllerTest, MaxSpeedCapsTheGlide) {
    rig->maxSpeed = 10;
    rig->LookAt(Vector3(1000, 20, 0), 1);
    Seconds(2);
    float moved = RigPosition().x - rigStart.x;
    EXPECT_GT(moved, 8);
    // Two seconds at speed 10 allow 20, plus a little slack. The lower bound of 8 leaves room for
    // the slow start.
    EXPECT_LT(moved, 20.5f);
}

TEST_F(CameraControllerTest, GroundGuardKeepsTheRigFiveAboveTheGround) {
    Ground(12, Bowsiege::GROUND_LAYER);
    rig->LookAt(Vector3(0, 10, 0), 0.2f);
    Seconds(2);
    // The target height of 10 lies below the ground's top at 12, so the guard wins and holds the
    // rig at 12 + 5 = 17.
    EXPECT_NEAR(RigPosition().y, 17, 1e-4f);
    // A rig already higher is not moved.
    rig->LookAt(Vector3(0, 30, 0), 0.2f);
    Seconds(3);
    EXPECT_NEAR(RigPosition().y, 30, 1e-2f);
}

TEST_F(CameraControllerTest, GroundGuardLooksOnlyAtTheGroundLayers) {
    Ground(12, Bowsiege::DEFAULT_LAYER);
    rig->LookAt(Vector3(0, 10, 0), 0);
    Frames(2);
    // Ground on a layer outside the mask is ignored, and the rig goes below its top. Once the mask
    // names that layer, one frame lifts it.
    EXPECT_EQ(RigPosition().y, 10);
    rig->groundLayer = Bowsiege::LayerMask(Bowsiege::DEFAULT_LAYER);
    Frames(1);
    EXPECT_NEAR(RigPosition().y, 17, 1e-4f);
}

TEST_F(CameraControllerTest, GameplayViewEasesRotationAndOffsetToTheGameplayState) {
    rig->stateGameplay.rotation = Vector3(20, 0, 0);
    rig->stateGameplay.offset = Vector3(0, 6, 2);
    rig->SetCameraZoom(0, 0.2f);
    Frames(10);
    rig->ToGameplayView();
    EXPECT_EQ(&rig->CurrentState(), &rig->stateGameplay);
    Frames(1);
    float first = math::Angle(rig->GetTransform().Rotation(), math::Euler(20, 0, 0));
    // One sixtieth of a second at rate 10 turns a sixth of the way.
    EXPECT_NEAR(first, 20 * 5.0f / 6, 0.2f);
    Seconds(1.5);
    EXPECT_NEAR(math::Angle(rig->GetTransform().Rotation(), math::Euler(20, 0, 0)), 0, 0.05f);
    EXPECT_NEAR(CameraLocal().x, 0, 1e-3f);
    EXPECT_NEAR(CameraLocal().y, 6, 1e-2f);
    // The offset's depth is added to the zoom: 2 - 55 = -53.
    EXPECT_NEAR(CameraLocal().z, 2 - 55, 1e-2f);
}

TEST_F(CameraControllerTest, ShakeJoltsTheCameraForAFifthOfASecondPerUnitOfPower) {
    Frames(2);
    // The resting position is read before the first shake, as every jolt is measured from it.
    const Vector3 rest = CameraLocal();
    for (float power : {1.0f, 3.0f}) {
        SCOPED_TRACE(power);
        rig->Shake(power);
        float largest = 0;
        // A shake of power 1 lasts 12 frames and one of power 3 lasts 36. The loop stops two
        // frames short of the end, and the four frames after it run safely past it.
        int frames = int(std::lround(0.2f * power * 60));
        for (int frame = 0; frame < frames - 2; ++frame) {
            Frames(1);
            Vector3 d = CameraLocal() - rest;
            largest = std::max(largest, glm::length(d));
            EXPECT_LE(std::abs(d.x), power + 1e-4f);
            EXPECT_LE(std::abs(d.y), power + 1e-4f);
            EXPECT_LE(std::abs(d.z), power + 1e-4f);
        }
        // Without this lower bound a camera that did not move at all would pass the limits above.
        EXPECT_GT(largest, 0.1f * power);
        Frames(4);
        EXPECT_NEAR(glm::length(CameraLocal() - rest), 0, 1e-4f);
    }
}

TEST_F(CameraControllerTest, ZoomGoesOnDuringAShakeAndAShakeReplacesTheLast) {
    Frames(2);
    rig->SetCameraZoom(1.2f, 0.3f);
    for (int hit = 0; hit < 10; ++hit) {
        // Hits come every 0.1 s but a shake of power 1 lasts 0.2 s, so each one replaces a shake
        // that is still running.
        rig->Shake(1);
        Seconds(0.1);
    }
    // 1 s of a 0.3 s smooth time with every hit's shake under way: nearly there.
    EXPECT_LT(CameraLocal().z, -75);
    Seconds(1);
    EXPECT_NEAR(CameraLocal().z, -79, 1e-2f);
    // Sideways and upwards the camera is back at 0, so the replaced shakes left no lasting
    // displacement behind.
    EXPECT_NEAR(CameraLocal().x, 0, 1e-4f);
    EXPECT_NEAR(CameraLocal().y, 0, 1e-4f);
}
