/*
 * Tests how RigidBodyUnitsDamager turns a collision into damage for what its body lands on. A
 * block with the damager drops onto a target whose DamageLog records each hit, and the tests count
 * the hits and read their fields. They also cover the cases that must do no harm: another layer, a
 * damager that never started, and a body that stands still.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gameplay/IDamagable.h"
#include "gameplay/Layers.h"
#include "gameplay/destruction/RigidBodyUnitsDamager.h"
#include "tests/src/gameplay/destruction/DestructionFixture.h"

using namespace Bowsiege;
using engine::Vector3;

namespace {

// Stands in for a unit. Its health stays at 1 whatever it takes, so it keeps recording and
// repeated hits would show up in the count.
class DamageLog final : public engine::Cloneable<DamageLog, engine::Component>, public IDamagable {
public:
    std::vector<DamageInfo> taken;
    float Health() const override { return 1; }
    void Damage(const DamageInfo& info) override { taken.push_back(info); }
};

class RigidBodyUnitsDamagerTest : public destruction_scene::DestructionFixture {
protected:
    // A 3 kg block falling from 2 units onto a target standing on the ground.
    engine::Rigidbody& Drop(bool enabled = true) {
        auto& block = Make("Block");
        block.GetTransform().SetPosition({0, 3, 0});
        block.AddComponent<engine::BoxCollider>();
        auto& rb = block.AddComponent<engine::Rigidbody>();
        rb.SetMass(3);
        // Switched off before the first frame, a damager never starts and so never picks up its
        // rigid body.
        block.AddComponent<RigidBodyUnitsDamager>().SetEnabled(enabled);
        return rb;
    }
    DamageLog& Target(int layer) {
        auto& target = Make("Target");
        target.SetLayer(layer);
        target.GetTransform().SetPosition({0, 0.5f, 0});
        target.AddComponent<engine::BoxCollider>();
        return target.AddComponent<DamageLog>();
    }
};

TEST_F(RigidBodyUnitsDamagerTest, AFallingBodyHurtsWhatItLandsOnOnLayerSixByItsMass) {
    DamageLog& unit = Target(DAMAGEABLE_LAYER);
    Drop();
    Seconds(1.5);
    // The block comes to rest on the target well within the time, and that lasting contact must
    // not count as more hits.
    ASSERT_EQ(unit.taken.size(), 1u);
    EXPECT_FLOAT_EQ(unit.taken[0].damage, 3);
    EXPECT_FALSE(unit.taken[0].transform);
    EXPECT_EQ(unit.taken[0].point, Vector3(0));
    EXPECT_NE(unit.taken[0].force, Vector3(0)) << "its velocity as the push";
}

TEST_F(RigidBodyUnitsDamagerTest, OtherLayersAndADamagerThatNeverStartedHurtNothing) {
    DamageLog& wall = Target(0);
    Drop();
    Seconds(1.5);
    EXPECT_TRUE(wall.taken.empty());

    DamageLog& unit = Target(DAMAGEABLE_LAYER);
    // Ten units aside, clear of the first block and target, which are still in the scene.
    unit.GetTransform().SetPosition({10, 0.5f, 0});
    auto& idle = Drop(false);
    // Drop puts the block at x = 0. No frame runs before this move, so it falls only from here.
    idle.GetTransform().SetPosition({10, 3, 0});
    Seconds(1.5);
    EXPECT_TRUE(unit.taken.empty()) << "disabled from the start, it has no body";
}

TEST_F(RigidBodyUnitsDamagerTest, AStandingKinematicBodyDoesNotCrushWhatStandsOnIt) {
    auto& block = Make("Castle Block");
    block.GetTransform().SetPosition({0, 0.5f, 0});
    block.AddComponent<engine::BoxCollider>();
    auto& standing = block.AddComponent<engine::Rigidbody>();
    standing.SetIsKinematic(true);
    block.AddComponent<RigidBodyUnitsDamager>();

    auto& seated = Make("Seated Unit");
    seated.SetLayer(DAMAGEABLE_LAYER);
    // Its underside is at 1.1 and the block's top at 1, so it drops 0.1 and really does collide
    // with the block.
    seated.GetTransform().SetPosition({0, 1.6f, 0});
    seated.AddComponent<engine::BoxCollider>();
    seated.AddComponent<engine::Rigidbody>().SetMass(20);
    DamageLog& unit = seated.AddComponent<DamageLog>();
    Seconds(1.5);
    EXPECT_TRUE(unit.taken.empty());

    // Broken loose, the block falls onto a unit below and hurts it.
    DamageLog& below = Target(DAMAGEABLE_LAYER);
    below.GetTransform().SetPosition({0, -3, 0});
    // The same damager is now expected to hurt, so whether the body is kinematic has to be judged
    // at the collision and not once at the start.
    standing.SetIsKinematic(false);
    Seconds(1.5);
    EXPECT_EQ(below.taken.size(), 1u);
}

}  // namespace
