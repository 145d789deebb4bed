#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "gameplay/Layers.h"
#include "gameplay/destruction/RigidBodyUnitsDamager.h"
#include "gameplay/targets/Balloon.h"
#include "gameplay/targets/BalloonModule.h"
#include "gameplay/IModuleHolder.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using namespace Bowsiege;

namespace {

// Stands in for the castle: remembers the modules that left it.
class FakeCastle final : public Cloneable<FakeCastle>, public IModuleHolder {
public:
    void RemoveModule(SceneObject& module) override { removed.push_back(&module); }
    std::vector<SceneObject*> removed;
};

// A castle with one floating module: the balloon above it, the platform hanging
// below with a plank of its own, ground far beneath.
class Balloons : public testing_support::HeadlessWorld {
protected:
    // Members are initialised in the order they are declared, so each object must stand below the
    // one whose transform it takes as its parent: castle, module, balloon and platform, then
    // plank.
    PhysicsWorld& physics = world.System<PhysicsWorld>();
    FakeCastle& castle = Make("Castle").AddComponent<FakeCastle>();
    SceneObject& module = Make("Module", &castle.GetTransform());
    SceneObject& balloonObject = Make("Balloon", &module.GetTransform());
    SceneObject& platformObject = Make("Platform", &module.GetTransform());
    SceneObject& plank = Make("Plank", &platformObject.GetTransform());
    SceneObject& popTemplate = world.CreateTemplate("Pop");
    Balloon* balloon = nullptr;
    BalloonModule* floating = nullptr;
    Rigidbody* platform = nullptr;
    int pops = 0;

    void SetUp() override {
        // A fixed seed keeps the random draws the same from run to run.
        Random::InitState(9);
        popTemplate.AddComponent<ParticleSystem>();
        SceneObject& ground = Make("Ground");
        ground.GetTransform().SetPosition({0, -1, 0});
        ground.AddComponent<BoxCollider>().SetSize({40, 2, 40});

        module.GetTransform().SetPosition({3, 12, 0});
        module.AddComponent<Rigidbody>().SetIsKinematic(true);
        module.AddComponent<BoxCollider>().SetSize({4, 1, 2});

        balloonObject.GetTransform().SetLocalPosition({0, 4, 0});
        balloonObject.AddComponent<SphereCollider>().SetRadius(1);
        balloon = &balloonObject.AddComponent<Balloon>();
        balloon->popVfx = popTemplate.GetComponent<ParticleSystem>();
        balloon->OnBalloonPop += [this] { ++pops; };

        platformObject.GetTransform().SetLocalPosition({0, -2, 0});
        platform = &platformObject.AddComponent<Rigidbody>();
        platform->SetIsKinematic(true);
        platformObject.AddComponent<BoxCollider>().SetSize({3, 0.3f, 2});
        platformObject.AddComponent<RigidBodyUnitsDamager>();
        plank.GetTransform().SetLocalPosition({0, -0.5f, 0});
        plank.AddComponent<BoxCollider>().SetSize({0.2f, 1, 0.2f});

        floating = &module.AddComponent<BalloonModule>();
        floating->platform = platform;
    }
    // Only the amount varies between tests, so the rest of the damage is passed as null and zero
    // vectors.
    void Hit(float damage) { balloon->Damage({damage, nullptr, Vector3(0), Vector3(0)}); }
    std::vector<ParticleSystem*> PopEffects() {
        std::vector<ParticleSystem*> found;
        // Spawned copies are named "Pop(Clone)", so matching the name counts the effects shown and
        // leaves out the template itself, which is named "Pop".
        for (ParticleSystem* p : world.FindObjectsOfType<ParticleSystem>())
            if (p->Owner().Name() == "Pop(Clone)")
                found.push_back(p);
        return found;
    }
};

}  // namespace

TEST_F(Balloons, AnswerAsTheEnemysTargetsWithOneHealth) {
    // No frame is stepped first, so these answers have to hold straight after SetUp.
    EXPECT_EQ(balloon->Health(), 1.0f);
    EXPECT_EQ(balloon->Height(), 3.0f);
    EXPECT_EQ(balloon->Team(), 1);
    EXPECT_EQ(balloon->HitChance(), 1.0f);
}

TEST_F(Balloons, MoveFromTheDefaultLayerOntoTheDamageableOneAndFromNoOther) {
    for (auto [from, to] : {std::pair{DEFAULT_LAYER, DAMAGEABLE_LAYER},
                            {Bowsiege::IGNORE_RAYCAST_LAYER, Bowsiege::IGNORE_RAYCAST_LAYER},
                            {GROUND_LAYER, GROUND_LAYER}}) {
        // All the cases share one balloon, so each sets its own starting layer and steps a frame
        // before the result is read.
        balloonObject.SetLayer(from);
        Frames(1);
        EXPECT_EQ(balloonObject.Layer(), to) << "from layer " << from;
    }
}

TEST_F(Balloons, PopOnceOnTheFirstPositiveBlowShowingTheEffectWhereTheyWere) {
    Frames(1);
    // The Ref turns false once its object is destroyed. The position is saved as well, for
    // comparison with the effect after the pop.
    Ref<SceneObject> ref(&balloonObject);
    const Vector3 at = balloonObject.GetTransform().Position();
    Hit(0);
    EXPECT_EQ(pops, 0) << "a blow of nothing leaves the balloon up";
    // Any positive amount is enough: 0.01 is far below the health of 1 and still pops the balloon.
    Hit(0.01f);
    Hit(5);  // a second arrow in the same frame finds it already popped
    EXPECT_EQ(pops, 1);
    std::vector<ParticleSystem*> effects = PopEffects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->GetTransform().Position(), at);
    EXPECT_EQ(effects[0]->GetTransform().Rotation(), math::Identity());
    // Destruction waits for this frame, which is why the second blow could still go through the
    // balloon pointer.
    Frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(Balloons, PoppingDropsThePlatformOntoItsLayerAndTakesTheModuleOffItsCastle) {
    Frames(1);
    RigidBodyUnitsDamager* damager = platformObject.GetComponent<RigidBodyUnitsDamager>();
    // The module was given only the platform's rigidbody, yet after one frame it returns the
    // damager sitting on the same object.
    EXPECT_EQ(floating->Damager(), damager);
    EXPECT_FALSE(damager->Enabled()) << "a hanging platform crushes nobody";
    Ref<SceneObject> moduleRef(&module);
    const float hangingY = platformObject.GetTransform().Position().y;

    Hit(1);
    // Everything checked before the next frame happens inside the Hit call, so the castle is told
    // while the module still exists.
    EXPECT_EQ(castle.removed, std::vector<SceneObject*>{&module});
    EXPECT_FALSE(platform->IsKinematic());
    // Losing its parent is what lets the platform outlive the module, since children are destroyed
    // along with their parent.
    EXPECT_EQ(platformObject.GetTransform().Parent(), nullptr);
    EXPECT_EQ(platformObject.Layer(), POPPED_PLATFORM_LAYER);
    // The plank is a child of the platform, so the layer change has to reach the whole subtree.
    EXPECT_EQ(plank.Layer(), POPPED_PLATFORM_LAYER);
    EXPECT_EQ(module.Layer(), DEFAULT_LAYER) << "only the platform moves layer";
    EXPECT_TRUE(damager->Enabled());

    Frames(1);
    EXPECT_FALSE(moduleRef);
    // The platform hangs at y 10 and the ground's top is at y 0, so half a second of falling
    // clears the 0.5 margin without landing.
    Seconds(0.5);
    EXPECT_LT(platformObject.GetTransform().Position().y, hangingY - 0.5f) << "the platform falls";
    EXPECT_EQ(castle.removed.size(), 1u);
}

TEST_F(Balloons, AModuleWithoutPlatformOrCastleStillGoesWithItsBalloon) {
    // Both links are cut before the first frame, so the module starts with no platform to drop and
    // no castle among its parents.
    floating->platform = nullptr;
    module.GetTransform().SetParent(nullptr);
    Frames(1);
    Ref<SceneObject> moduleRef(&module);
    Ref<SceneObject> platformRef(&platformObject);
    Hit(1);
    EXPECT_TRUE(castle.removed.empty());
    Frames(1);
    EXPECT_FALSE(moduleRef);
    EXPECT_FALSE(platformRef) << "a platform the module does not know goes with it";
}

TEST_F(Balloons, TheModuleDriftsWithinItsScaleAndTiltsAgainstTheDrift) {
    floating->noiseMovementScale = {1, 0.5f, 0};
    floating->noiseMovementSpeed = {0.7f, 0.9f, 1.1f};
    floating->anglesRotationMod = 10;
    Frames(1);
    const Vector3 start = floating->InitialPosition();
    // The drift is measured from where the module stood at its first frame, so that position must
    // be reported exactly.
    EXPECT_EQ(start, Vector3(3, 12, 0));

    std::vector<float> xs;
    for (int i = 0; i < 6; ++i) {
        Seconds(0.5);
        const Transform& t = module.GetTransform();
        const Vector3 offset = t.Position() - start;
        // The offset runs from zero up to the scale on each axis and never to the negative side.
        // The z scale is 0, so z must stay put.
        EXPECT_GE(offset.x, 0);
        EXPECT_LE(offset.x, 1);
        EXPECT_GE(offset.y, 0);
        EXPECT_LE(offset.y, 0.5f);
        EXPECT_NEAR(offset.z, 0, 1e-5f);
        const Vector3 tilt = t.EulerAngles();
        // Tilt about z is minus anglesRotationMod times the x offset: an offset of 0.4 gives -4
        // degrees. Euler angles may report that as 356, and DeltaAngle from 0 turns it back into
        // -4.
        EXPECT_NEAR(math::DeltaAngle(0, tilt.z), -10 * offset.x, 1e-2f);
        EXPECT_NEAR(math::DeltaAngle(0, tilt.x), 0, 1e-2f);
        xs.push_back(offset.x);
    }
    EXPECT_NE(xs.front(), xs.back()) << "the module moves";
}
