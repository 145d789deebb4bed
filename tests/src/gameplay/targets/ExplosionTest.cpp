/*
 * Checks the blasts that hurt units: the shared damage function, and the bomb, barrel, arrow and
 * collision bomb that set blasts off. Each test places bowmen of 10 health inside or outside a
 * radius, triggers the blast and reads health, spawned effects and slow-motion requests. Two
 * fixtures add a bomb arrow flown by hand into a wall and a bomb dropped onto a floor. Blast
 * results are mostly read at once, but removal of the exploded object and the push on ragdolls
 * need stepped frames. Tests that loop over cases clear the scene after each one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gameplay/destruction/DestructionExplosion.h"
#include "gameplay/targets/ArrowExplosion.h"
#include "gameplay/targets/ArrowExplosionTemplate.h"
#include "gameplay/targets/Explosion.h"
#include "gameplay/targets/ExplosiveBarrel.h"
#include "gameplay/targets/ExplosiveCollision.h"
#include "tests/src/gameplay/targets/TargetsScene.h"

using namespace targets_testing;

namespace {

using Explosions = TargetsWorld;

constexpr float BLAST_RADIUS = 5;

}  // namespace

TEST_F(Explosions, DamageEveryUnitInsideTheRadiusOnceAndNoneOutside) {
    struct Placed {
        Vector3 seat;
        bool inside;
    };
    // Bowmen are about 0.6 wide: the sphere reaches one whose body it touches.
    const Placed placed[] = {{{2, 0, 0}, true},  {{-3, 0, 1}, true},  {{0, 0, 4.5f}, true},
                             {{7, 0, 0}, false}, {{0, 0, -9}, false}, {{-12, 0, 0}, false}};
    std::vector<Unit*> units;
    for (const Placed& p : placed) units.push_back(&Bowman(p.seat));

    // The buffer receives the colliders found, so its size caps how many a blast can reach; 100 is
    // ample here.
    std::vector<Collider*> buffer(100);
    DamageUnits(Vector3(0), {4, 0, BLAST_RADIUS, UNITS_MASK}, buffer);
    // A unit inside loses the 4 damage once, going from 10 to 6. A second hit through another of
    // its colliders would leave 2.
    for (size_t i = 0; i < units.size(); ++i)
        EXPECT_EQ(units[i]->Health(), placed[i].inside ? 6.0f : 10.0f)
            << "unit at x " << placed[i].seat.x << ", z " << placed[i].seat.z;
}

TEST_F(Explosions, ReachNoUnitOffTheirMaskAndNoMoreThanTheBufferHolds) {
    Unit& a = Bowman({1, 0, 0});
    Unit& b = Bowman({-1, 0, 0});
    std::vector<Collider*> none(100);
    DamageUnits(Vector3(0), {4, 0, BLAST_RADIUS, GROUND_MASK}, none);
    EXPECT_EQ(a.Health() + b.Health(), 20.0f);

    std::vector<Collider*> one(1);
    // Both units are in range but the buffer has one slot. Which of them is found is left open, so
    // the test checks the sum: 20 - 4 = 16.
    DamageUnits(Vector3(0), {4, 0, BLAST_RADIUS, UNITS_MASK}, one);
    EXPECT_EQ(a.Health() + b.Health(), 16.0f) << "one collider found, one unit hurt";
}

TEST_F(Explosions, PushKilledUnitsAwayFromTheBlast) {
    // The centre is raised to the same height as the points in seats, so the expected push is
    // purely horizontal.
    const Vector3 centre(0, 0.9f, 0);
    const Vector3 seats[] = {{3, 0.9f, 0}, {-3, 0.9f, 0}, {0, 0.9f, 3}, {2, 0.9f, -2}};
    std::vector<RagdollContoller*> ragdolls;
    for (const Vector3& seat : seats)
        ragdolls.push_back(
            Bowman(seat - Vector3(0, 0.9f, 0)).Owner().GetComponent<RagdollContoller>());

    std::vector<Collider*> buffer(100);
    // 50 damage kills a bowman of 10 health outright, and the force of 100 then acts on the
    // ragdoll.
    DamageUnits(centre, {50, 100, BLAST_RADIUS, UNITS_MASK}, buffer);
    Seconds(0.2);  // the ragdoll takes over after the blend time and is pushed a step later
    for (size_t i = 0; i < ragdolls.size(); ++i) {
        const Vector3 v = MeanVelocity(*ragdolls[i]);
        const Vector3 away = glm::normalize(seats[i] - centre);
        // The vertical part is dropped so that falling does not affect the result. A dot product
        // above 0.95 keeps the direction within about 18 degrees of straight away.
        const Vector3 flat(v.x, 0, v.z);
        EXPECT_GT(glm::dot(flat, away), 5.0f) << "unit " << i << " flung away from the blast";
        EXPECT_GT(glm::dot(glm::normalize(flat), away), 0.95f) << "unit " << i;
    }
}

TEST_F(Explosions, ABombWithNoUnitAroundStillBlastsMasonryShowsItselfSlowsTimeAndGoes) {
    SceneObject& bomb = Make("Bomb");
    bomb.GetTransform().SetPosition({0, 2, 0});
    auto& masonry = bomb.AddComponent<DestructionExplosion>();
    masonry.radius = 6;
    masonry.force = 500;
    masonry.mask = LayerMask(BROKEN_PIECES_LAYER);
    auto& explosion = bomb.AddComponent<ArrowExplosion>();
    explosion.explosionPrefab = &effect;
    SceneObject& loose = Make("Loose brick");
    loose.SetLayer(BROKEN_PIECES_LAYER);
    loose.GetTransform().SetPosition({2, 2, 0});
    loose.AddComponent<BoxCollider>();
    auto& brick = loose.AddComponent<Rigidbody>();
    // Without gravity or any contact, the blast is the only thing that can move the brick.
    brick.SetUseGravity(false);
    // Moved transforms have to be passed to the physics world before the blast, since no frame is
    // stepped in between to do it.
    Physics::SyncTransforms();
    Ref<SceneObject> ref(&bomb);

    explosion.Explode();
    std::vector<ParticleSystem*> effects = Effects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->GetTransform().Position(), Vector3(0, 2, 0));
    EXPECT_EQ(effects[0]->GetTransform().Rotation(), math::Identity());
    // Comparing the whole list checks both the amount and that time was slowed by a single
    // request.
    EXPECT_EQ(slowMotion.requests, std::vector<float>{EXPLOSION_SLOW_MOTION});
    Frames(2);
    EXPECT_FALSE(ref);
    EXPECT_GT(brick.Velocity().x, 0.5f) << "the brick is blown off to the right";
}

TEST_F(Explosions, ABarrelHitBelowItsHealthOnlyLosesHealthAndExplodesOnceWhenItRunsOut) {
    struct Case {
        std::vector<float> blows;
        bool explodes;
        float health;
    };
    // A barrel starts with 5 health. In the last row the first 9 leaves -4 and the second is
    // ignored; otherwise it would end at -13.
    const Case table[] = {
        {{2}, false, 3},   {{4.5f}, false, 0.5f}, {{5}, true, 0},
        {{2, 3}, true, 0}, {{9, 9}, true, -4},  // the second blow finds it spent
    };
    for (const Case& c : table) {
        SceneObject& o = Make("Barrel");
        auto& barrel = o.AddComponent<ExplosiveBarrel>();
        barrel.explosionPrefab = &effect;
        barrel.damage = 3;
        Unit& near = Bowman({2, 0, 0});
        Unit& far = Bowman({9, 0, 0});
        Ref<SceneObject> ref(&o);
        Frames(1);
        EXPECT_EQ(barrel.Health(), 5.0f);

        // The second blow can still use this reference, because a spent barrel is destroyed only
        // at the next frame.
        for (float blow : c.blows) barrel.Damage({blow, nullptr, Vector3(0), Vector3(0)});
        EXPECT_FLOAT_EQ(barrel.Health(), c.health) << c.blows.size() << " blows";
        EXPECT_EQ(Effects().size(), c.explodes ? 1u : 0u) << c.blows.size() << " blows";
        // The near bowman loses the barrel's 3 damage once, so 7 also shows that two blows did not
        // cause two blasts.
        EXPECT_EQ(near.Health(), c.explodes ? 7.0f : 10.0f) << c.blows.size() << " blows";
        EXPECT_EQ(far.Health(), 10.0f);
        Frames(1);
        EXPECT_EQ(bool(ref), !c.explodes) << c.blows.size() << " blows";

        EXPECT_TRUE(slowMotion.requests.empty()) << "a barrel leaves the clock alone";
        // Effects and bowmen left over would be counted or hit in the next row, so everything is
        // removed and a frame stepped to complete it.
        for (ParticleSystem* e : Effects()) world.Destroy(e->Owner());
        // An exploded barrel is already gone, so its reference may be used only while the Ref
        // still holds.
        if (ref)
            world.Destroy(o);
        world.Destroy(near.Owner());
        world.Destroy(far.Owner());
        Frames(1);
    }
}

namespace {

// A bomb arrow from the game's template flown by hand at a wall 10 units ahead,
// a bowman standing beside the spot it strikes and another further off.
class BombArrows : public TargetsWorld {
protected:
    ProjectilePath path{0, 30, {0, 5, 0}, 5};
    Arrow* bombTemplate = nullptr;

    void SetUp() override {
        TargetsWorld::SetUp();
        ArrowSettings settings = ArrowSettingsFor(surfaces);
        bombTemplate = &BuildArrowTemplate(world, BombArrowLook(), settings, "Bomb");
        ArrowExplosionSettings explosion;
        explosion.radius = 3;
        explosion.damage = 4;
        AddArrowExplosion(world, *bombTemplate, explosion).explosionPrefab = &effect;
        // The wall is 1 thick and centred at x 10.5, which puts its near face at x 10.
        Box(world, "Wall", {10.5f, 0, 0}, {1, 20, 20}, CASTLE_LAYER, surfaces.stone);
        Physics::SyncTransforms();
    }
    Arrow& Loose() {
        Arrow& arrow = world.Instantiate(*bombTemplate, path.StartPoint(), math::Identity());
        arrow.SetDamage(5);
        return arrow;
    }
    // Until the arrow reports a hit; false if it never does within 2 s of path time.
    bool FlyToHit(Arrow& arrow, const bool& hit) {
        // Each step is 2/60 s, so 60 steps make the 2 s. The flag is taken by reference, so the
        // caller's OnHit handler ends the loop by setting it.
        for (int i = 0; i < 60 && !hit; ++i) arrow.MoveThroughPath(path, 2.0f / 60.0f, 10);
        return hit;
    }
};

}  // namespace

TEST_F(BombArrows, ExplodeWhereTheyStrikeBeforeTheVolleyHearsOfTheHit) {
    // Both bowmen stand just in front of the wall. With a blast radius of 3, the one 1.5 to the
    // side is reached and the one 8 away is not.
    Unit& near = Bowman({9.5f, 4, 1.5f});
    Unit& far = Bowman({9.5f, 4, 8});
    Arrow& arrow = Loose();
    Ref<SceneObject> ref(&arrow.Owner());
    bool hit = false;
    Vector3 struckAt(0);
    size_t effectsSeen = 0;
    float nearHealthSeen = 0;
    // As the volley subscribes: after the arrow was created.
    arrow.OnHit += [&](const ArrowHitInfo&) {
        // The state is recorded inside the handler, because only there can the test tell whether
        // the blast came before or after this subscriber.
        hit = true;
        struckAt = arrow.GetTransform().Position();
        effectsSeen = Effects().size();
        nearHealthSeen = near.Health();
    };
    ASSERT_TRUE(FlyToHit(arrow, hit));

    EXPECT_EQ(effectsSeen, 1u) << "the blast comes first";
    // 10 - 4 = 6 is the explosion's damage alone; the arrow's own 5 went into the wall.
    EXPECT_EQ(nearHealthSeen, 6.0f);
    std::vector<ParticleSystem*> effects = Effects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->GetTransform().Position(), struckAt);
    EXPECT_NEAR(struckAt.x, 10, 1.1f) << "in the wall's face";
    EXPECT_EQ(far.Health(), 10.0f);
    EXPECT_EQ(slowMotion.requests.size(), 1u);
    Frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(BombArrows, AreTemplatesThatNeverExplodeThemselvesAndCopiesThatExplodeOnce) {
    // Two frames give the template time to go off if it were treated as a live arrow.
    Frames(2);
    EXPECT_TRUE(Effects().empty());
    EXPECT_NE(bombTemplate->Owner().GetComponent<DestructionExplosion>(), nullptr);
    Arrow& first = Loose();
    Arrow& second = Loose();
    bool hit = false;
    first.OnHit += [&](const ArrowHitInfo&) { hit = true; };
    ASSERT_TRUE(FlyToHit(first, hit));
    EXPECT_EQ(Effects().size(), 1u) << "only the arrow that struck explodes";
    // The copy must carry the mask set on the template, or its blast would find no units.
    EXPECT_EQ(second.Owner().GetComponent<ArrowExplosion>()->unitsMask, UNITS_MASK);
}

TEST_F(BombArrows, ADisabledExplosionLetsTheArrowStrikeAsAPlainOne) {
    Arrow& arrow = Loose();
    Ref<SceneObject> ref(&arrow.Owner());
    // Switched off on this copy only, after it was created; the template keeps its explosion
    // enabled.
    arrow.Owner().GetComponent<ArrowExplosion>()->SetEnabled(false);
    bool hit = false;
    arrow.OnHit += [&](const ArrowHitInfo&) { hit = true; };
    ASSERT_TRUE(FlyToHit(arrow, hit));
    Frames(1);
    EXPECT_TRUE(Effects().empty());
    EXPECT_TRUE(ref) << "stuck in the wall";
}

namespace {

// A bomb dropped from 2 units onto a floor on one layer, set off by another or the same.
class CollisionBombs : public TargetsWorld {
protected:
    // Builds the floor with its top at y 0 and a bomb above it. The mask is compared with the
    // floor's layer, while unitsMask separately decides who the blast hurts.
    ExplosiveCollision& Drop(int floorLayer, int collisionMask) {
        Box(world, "Floor", {0, -0.5f, 0}, {20, 1, 20}, floorLayer);
        SceneObject& o = Make("Bomb");
        o.GetTransform().SetPosition({0, 2, 0});
        o.AddComponent<SphereCollider>().SetRadius(0.3f);
        o.AddComponent<Rigidbody>();
        auto& bomb = o.AddComponent<ExplosiveCollision>();
        bomb.collisionMask = collisionMask;
        bomb.radius = 4;
        bomb.damage = 3;
        bomb.force = 10;
        bomb.unitsMask = UNITS_MASK;
        bomb.explosionPrefab = effect.GetComponent<ParticleSystem>();
        Physics::SyncTransforms();
        return bomb;
    }
};

}  // namespace

TEST_F(CollisionBombs, ExplodeOnTouchingTheChosenLayerOnly) {
    struct Case {
        int floorLayer;
        int collisionMask;
        bool explodes;
    };
    const Case table[] = {
        {GROUND_LAYER, GROUND_MASK, true},
        {GROUND_LAYER, LayerMask(CASTLE_LAYER), false},
        {CASTLE_LAYER, LayerMask(CASTLE_LAYER) | GROUND_MASK, true},
        {BROKEN_PIECES_LAYER, 0, false},
    };
    for (const Case& c : table) {
        // The bowman is about 3.6 from the landing spot, within the radius of 4, but out of the
        // falling bomb's way.
        Unit& unit = Bowman({2, 0, 3});
        ExplosiveCollision& bomb = Drop(c.floorLayer, c.collisionMask);
        Ref<SceneObject> ref(&bomb.Owner());
        // Falling 1.7 units takes about 0.6 s, so 1.5 s covers the landing and, for a bomb that
        // does not explode, time to settle.
        Seconds(1.5);
        EXPECT_EQ(bool(ref), !c.explodes) << "floor layer " << c.floorLayer;
        EXPECT_EQ(Effects().size(), c.explodes ? 1u : 0u) << "floor layer " << c.floorLayer;
        EXPECT_EQ(slowMotion.requests.size(), c.explodes ? 1u : 0u)
            << "floor layer " << c.floorLayer;
        EXPECT_EQ(unit.Health(), c.explodes ? 7.0f : 10.0f) << "floor layer " << c.floorLayer;
        if (ref) {
            // With a radius of 0.3 a resting bomb's centre is near y 0.3, so this proves it did
            // touch the floor and ignored it.
            EXPECT_LT(ref->GetTransform().Position().y, 0.5f) << "it lies on the floor";
        }

        slowMotion.requests.clear();
        for (ParticleSystem* e : Effects()) world.Destroy(e->Owner());
        // Drop does not return the floor, so it is found again by a small sphere at its centre,
        // too deep to touch a bomb lying on top.
        for (Collider* floor : Physics::OverlapSphere({0, -0.5f, 0}, 0.1f))
            world.Destroy(floor->Owner());
        if (ref)
            world.Destroy(*ref);
        world.Destroy(unit.Owner());
        Frames(1);
    }
}
