/*
 * Checks how a camera maps world points to screen pixels and back. The fixture sets a 540 by 960
 * screen and places the camera ten units behind the origin, looking along +z, so expected pixels
 * can be worked out by hand. Screen y grows upwards, and z carries the distance in front of the
 * camera.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "support/HeadlessWorld.h"

using namespace engine;

class CameraProjection : public testing_support::HeadlessWorld {
protected:
    Camera& camera = Make("camera").AddComponent<Camera>();
    void SetUp() override {
        world.System<RenderSystem>().SetScreenSize(540, 960);
        camera.GetTransform().SetPosition({0, 0, -10});
    }
};

// Left-handed: looking along +z, +x is to the right and +y up on the screen.
TEST_F(CameraProjection, WorldAxesLandOnTheScreenTheLeftHandedWay) {
    Vector3 centre = camera.WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 270, 1e-3);
    EXPECT_NEAR(centre.y, 480, 1e-3);
    EXPECT_NEAR(centre.z, 10, 1e-4);
    EXPECT_GT(camera.WorldToScreenPoint({1, 0, 0}).x, 270);
    EXPECT_GT(camera.WorldToScreenPoint({0, 1, 0}).y, 480);
}

TEST_F(CameraProjection, TheVerticalFieldOfViewSpansTheScreenHeight) {
    camera.SetFieldOfView(90);
    // At distance 10 a 90 degree view is 20 high: y = 10 is the top edge.
    EXPECT_NEAR(camera.WorldToScreenPoint({0, 10, 0}).y, 960, 1e-2);
    EXPECT_NEAR(camera.Aspect(), 540.0f / 960.0f, 1e-6);
    // Half the view is 10 * 0.5625 = 5.625 units wide, so this point lands on the right edge.
    EXPECT_NEAR(camera.WorldToScreenPoint({10 * 540.0f / 960.0f, 0, 0}).x, 540, 1e-2);
}

TEST_F(CameraProjection, ScreenPointsGoBackToTheWorldPointsTheyCameFrom) {
    // A turned camera makes every world axis contribute to the screen position, which a straight
    // view would not.
    camera.GetTransform().SetEulerAngles({20, 30, 0});
    for (Vector3 p : {Vector3(1, 2, 3), Vector3(-4, 0.5f, 8), Vector3(0, -1, 2)}) {
        Vector3 s = camera.WorldToScreenPoint(p);
        Vector3 back = camera.ScreenToWorldPoint(s);
        EXPECT_NEAR(glm::distance(back, p), 0, 1e-3) << p.x << "," << p.y << "," << p.z;
    }
    Vector3 origin, dir;
    // The pixel is the centre of the screen, so its ray must run along the camera's forward axis.
    camera.ScreenPointToRay({270, 480}, origin, dir);
    EXPECT_NEAR(glm::dot(dir, camera.GetTransform().Forward()), 1, 1e-4);
}

TEST_F(CameraProjection, ASetAspectWinsOverTheScreenUntilReset) {
    camera.SetAspect(2);
    EXPECT_FLOAT_EQ(camera.Aspect(), 2);
    camera.ResetAspect();
    EXPECT_NEAR(camera.Aspect(), 0.5625f, 1e-6);
}
