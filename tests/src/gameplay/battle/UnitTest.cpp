/*
 * Drives bowmen through levelling, damage, death, aiming and shooting, and checks the health,
 * events, bones and animator states that each step leaves behind. Units are copied from templates
 * built out of the fixture's settings, so a test that changes the settings builds the templates
 * again before it makes a unit. Poses, fades and the change to a ragdoll need time, so tests run
 * frames or seconds between acting and looking. The second fixture measures hands from the chest
 * along the unit's own facing, which lets the same limits serve both teams although they look in
 * opposite directions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/BowmanAnimation.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/battle/RagdollContoller.h"
#include "gameplay/battle/UnitAnimations.h"
#include "support/HeadlessWorld.h"
#include "tests/src/gameplay/battle/BattleScene.h"

using namespace battle_testing;

namespace {

// Bowmen from the game's unit template, standing on nothing (their bodies are kinematic).
class Units : public testing_support::HeadlessWorld {
protected:
    PhysicsWorld& physics = world.System<PhysicsWorld>();
    Surfaces surfaces = MakeSurfaces(world);
    UnitSettings settings;
    Templates templates;

    void Build() { templates = MakeTemplates(world, ArrowSettingsFor(surfaces), settings); }
    void SetUp() override {
        // A fixed seed makes whatever is drawn from the engine's generator repeat from run to run.
        Random::InitState(3);
        Build();
    }
    // Hides the base fixture's Make, which takes an object name, so within these tests the name
    // stands for a seated unit.
    Unit& Make(int team, int level = 0, Vector3 seat = Vector3(0)) {
        return Seat(world, *templates.unit, seat, team, level);
    }
    static DamageInfo Blow(float damage) {
        return DamageInfo{damage, nullptr, Vector3(40, 0, 0), Vector3(0, 1, 0)};
    }
    // A bend of −30 degrees may be read back as 330; the difference from 0 restores the sign.
    static float EulerZ(const Transform& t) { return math::DeltaAngle(0, t.LocalEulerAngles().z); }
};

}  // namespace

TEST_F(Units, HealthGrowsWithTheLevelUnlessTheStatsAreFixed) {
    settings.healthPerLevel = 0.5f;
    settings.damagePerLevel = 0.25f;
    Build();
    Unit& levelled = Make(0, 3);
    // Each level adds a share of the base, without compounding: 10 × (1 + 3 × 0.5) = 25 health and
    // 5 × (1 + 3 × 0.25) = 8.75 damage.
    EXPECT_FLOAT_EQ(levelled.Health(), 25);
    EXPECT_FLOAT_EQ(levelled.GetArrowDamage(), 5 * 1.75f);
    EXPECT_FLOAT_EQ(levelled.Shoot().Damage(), 5 * 1.75f);

    // Instantiated directly because the stats have to be in place before Setup. The level is set
    // as well to show that it is ignored: applied to 7 health, it would give 17.5.
    Unit& fixed = world.Instantiate(*templates.unit);
    auto* stats = fixed.Owner().GetComponent<UnitStats>();
    stats->SetLevel(3);
    stats->SetOverriden(true);
    stats->SetHealth(7);
    stats->SetDamage(2);
    fixed.Setup();
    EXPECT_FLOAT_EQ(fixed.Health(), 7);
    EXPECT_FLOAT_EQ(fixed.GetArrowDamage(), 2);
    EXPECT_FLOAT_EQ(fixed.Shoot().Damage(), 2);
}

TEST_F(Units, TheKillingBlowRaisesOnDeadBeforeOnTakeDamageAndLaterBlowsNothing) {
    Unit& unit = Make(1);
    std::vector<std::string> events;
    unit.OnDead += [&] { events.push_back("dead"); };
    unit.OnTakeDamage += [&] { events.push_back("damage"); };

    unit.Damage(Blow(4));
    EXPECT_EQ(events, (std::vector<std::string>{"damage"}));
    // The first blow left 10 − 4 = 6, so this one lands on exactly 0, which already counts as
    // dead.
    unit.Damage(Blow(6));
    EXPECT_EQ(events, (std::vector<std::string>{"damage", "dead", "damage"}));
    EXPECT_FLOAT_EQ(unit.Health(), 0);
    // Out of the way of arrows while it falls.
    auto* capsule = unit.Owner().GetComponent<CapsuleCollider>();
    EXPECT_FALSE(capsule->Enabled());
    EXPECT_TRUE(unit.Owner().GetComponent<Rigidbody>()->IsKinematic());

    // A dead unit takes no more damage: health stays at 0 instead of going to −3, and neither
    // event is raised again.
    unit.Damage(Blow(3));
    EXPECT_EQ(events.size(), 3u);
    EXPECT_FLOAT_EQ(unit.Health(), 0);
}

TEST_F(Units, DeathFadesTheWholeBodyAndNoOtherUnit) {
    Unit& dying = Make(1);
    Unit& other = Make(1, 0, {5, 0, 0});
    // The Unit component goes once the ragdoll takes over; the body stays.
    std::vector<Ref<MeshRenderer>> body = dying.meshRenderers;
    dying.Damage(Blow(10));
    // The extra tenth of a second lets the fade finish, since the colours are compared exactly.
    Seconds(settings.colorDuration + 0.1);
    ASSERT_GT(body.size(), 5u);
    for (auto& renderer : body) {
        EXPECT_EQ(renderer->SharedMaterial()->GetColor("_MainColor"), Unit::DEAD_MAIN_COLOR);
        EXPECT_EQ(renderer->SharedMaterial()->GetColor("_ShadowColor"), Unit::DEAD_SHADOW_COLOR);
    }
    // Would darken too if the fade wrote to a material that the units share.
    EXPECT_EQ(other.meshRenderers.front()->SharedMaterial()->GetColor("_MainColor"),
              BowmanLook{}.mainColor);
}

TEST_F(Units, PushedTooFarFromItsSeatAUnitKillsItself) {
    struct Case {
        float push;
        bool dies;
    };
    // The two pushes bracket the limit of 2 units from the seat.
    for (Case c : {Case{1.99f, false}, Case{2.01f, true}}) {
        SCOPED_TRACE(c.push);
        Unit& unit = Make(0);
        int deaths = 0;
        unit.OnDead += [&] { ++deaths; };
        unit.GetTransform().SetPosition({c.push, 0, 0});
        world.Frame();
        // The unit deals itself damageKill, so the health left tells this death apart from one by
        // an outside blow.
        EXPECT_FLOAT_EQ(unit.Health(), c.dies ? 10.0f - unit.damageKill : 10.0f);
        EXPECT_EQ(deaths, c.dies ? 1 : 0);
    }
}

TEST_F(Units, AUnitThatFallsOffItsSeatDiesWithoutAPush) {
    Unit& unit = Make(0);
    // The reference turns empty when the component is destroyed, while the plain one would dangle.
    // The ragdoll is fetched now because the unit can no longer be asked for it afterwards.
    Ref<Unit> ref(&unit);
    auto* ragdoll = unit.Owner().GetComponent<RagdollContoller>();
    unit.EnableCollider(true);  // free to fall: nothing below
    // At earth gravity a fall of 2 units takes about 0.64 s. The wait must pass that but end
    // before the blend does, since the next line still reads the unit.
    Seconds(0.7);
    EXPECT_LT(unit.Health(), 10.0f - unit.damageKill + 1);
    Seconds(settings.ragdollBlendTime + 0.05);
    EXPECT_FALSE(ref);
    // Limp, and only settling as it falls: a blow with no force flings no bone
    // (an arrow's flings each by tens of units a second).
    ASSERT_FALSE(ragdoll->Rigidbodies().empty());
    for (auto& bone : ragdoll->Rigidbodies()) {
        EXPECT_FALSE(bone->IsKinematic());
        Vector3 v = bone->Velocity();
        // The vertical speed is left out, because the body is falling.
        EXPECT_LT(std::hypot(v.x, v.z), 3.0f) << bone->Owner().Name();
    }
}

TEST_F(Units, AfterTheBlendTimeTheRagdollTakesOverIsPushedAndTheUnitGoes) {
    Unit& unit = Make(1);
    Ref<Unit> ref(&unit);
    auto* ragdoll = unit.Owner().GetComponent<RagdollContoller>();
    auto* animator = unit.Owner().GetComponent<Animator>();
    ASSERT_EQ(ragdoll->GetAnimator(), animator);
    DamageInfo blow{20, nullptr, Vector3(30, 0, 0),
                    unit.GetTransform().Position() + Vector3(0, 1.2f, 0)};
    unit.Damage(blow);

    // Halfway through the blend the animator still moves the bones, so they must be kinematic.
    Seconds(settings.ragdollBlendTime * 0.5);
    EXPECT_TRUE(ref);
    for (auto& bone : ragdoll->Rigidbodies()) EXPECT_TRUE(bone->IsKinematic());
    EXPECT_TRUE(animator->Enabled());

    // Together with the first half this ends 0.05 s past the blend time.
    Seconds(settings.ragdollBlendTime * 0.5 + 0.05);
    EXPECT_FALSE(ref);
    // Left running, the animator would go on posing the bones that physics now moves.
    EXPECT_FALSE(animator->Enabled());
    // The ragdoll stays, flung along the blow.
    float pushed = 0;
    for (auto& bone : ragdoll->Rigidbodies()) {
        EXPECT_FALSE(bone->IsKinematic());
        pushed += bone->Velocity().x;
    }
    // The mean is taken because single bones may swing against the push while the body as a whole
    // flies along it.
    EXPECT_GT(pushed / float(ragdoll->Rigidbodies().size()), 10.0f);
}

TEST_F(Units, AfterASpecialArrowTheNextShotIsPlainAgain) {
    ArrowSettings bombSettings = ArrowSettingsFor(surfaces);
    bombSettings.hitDamage = 50;
    Arrow& bomb = BuildArrowTemplate(world, BombArrowLook(), bombSettings, "Bomb Arrow");
    Unit& unit = Make(0);
    unit.SetSpecialArrow(&bomb);
    EXPECT_FLOAT_EQ(unit.Aiming().BaseDamage(), 50);
    Arrow& first = unit.Shoot();
    EXPECT_FLOAT_EQ(first.Damage(), 50);
    EXPECT_EQ(first.Owner().Name(), "Bomb Arrow(Clone)");
    // Shoot uses the special arrow up by clearing it, which is what makes the next shot plain.
    EXPECT_EQ(unit.SpecialArrow(), nullptr);
    Arrow& second = unit.Shoot();
    EXPECT_FLOAT_EQ(second.Damage(), 5);
    EXPECT_EQ(second.Owner().Name(), "Arrow(Clone)");
}

TEST_F(Units, TheSpineBendsToTheAimByTeamAndTheEnemyHoldsTheBowInItsRightHand) {
    struct Case {
        int team;
        float spineZ;
        bool bowInRight;
    };
    for (Case c : {Case{0, -30, false}, Case{1, 30, true}}) {
        SCOPED_TRACE(c.team);
        Unit& unit = Make(c.team);
        Frames(1);
        EXPECT_NEAR(EulerZ(*unit.spineBone), 0, 1e-4f);  // still until the first aim
        int started = 0;
        unit.OnStartAim += [&] { ++started; };
        unit.SetAim(30, 0.5f);
        // A second call within the same aim changes its power but must not raise OnStartAim again.
        unit.SetAim(30, 0.8f);
        Frames(1);
        EXPECT_EQ(started, 1);
        // The same aim of 30 bends the spine by −30 for team 0 and by +30 for team 1, as the enemy
        // is mirrored.
        EXPECT_NEAR(EulerZ(*unit.spineBone), c.spineZ, 1e-3f);
        EXPECT_EQ(unit.bow->Parent() == unit.rightHand.Get(), c.bowInRight);
        // The current hand is the one that draws the string, so it is the opposite of the hand
        // with the bow.
        EXPECT_EQ(unit.CurrentHand(), c.team == 0 ? unit.rightHand.Get() : unit.leftHand.Get());
        // The held arrow sits in the string hand, pointing at the bow's rest.
        Arrow& held = unit.Aiming();
        Frames(1);
        EXPECT_EQ(held.GetTransform().Parent(), unit.CurrentHand());
        Vector3 toRest = unit.bow->GetChild(0).Position() - unit.CurrentHand()->Position();
        // A cosine of 0.9999 allows an error of about 0.8 degrees.
        EXPECT_GT(glm::dot(held.GetTransform().Forward(), glm::normalize(toRest)), 0.9999f);
        EXPECT_EQ(held.Team(), c.team);
    }
}

// A scene's builder sets its units up before their animation components are enabled.
TEST_F(Units, AnEnemySetUpBeforeItsAnimationsAreEnabledIsStillMirrored) {
    for (bool enabledFirst : {true, false}) {
        SceneObject& copy = world.Instantiate(templates.unit->Owner());
        auto* animations = copy.GetComponent<UnitAnimations>();
        ASSERT_NE(animations, nullptr);
        // With false, Setup runs while the component is off, so the mirror flag has to be in place
        // once it is enabled below.
        animations->SetEnabled(enabledFirst);
        Unit& unit = *copy.GetComponent<Unit>();
        unit.SetTeam(1);
        unit.Setup();
        animations->SetEnabled(true);
        EXPECT_TRUE(animations->animator->GetBool(engine::bowman::MIRROR)) << enabledFirst;
    }
}

TEST_F(Units, TheSpineBendLiftsTheBowOnBothSidesAndTheUnitFacesItsSeat) {
    for (int team : {0, 1}) {
        SCOPED_TRACE(team);
        Unit& unit = Make(team);
        Frames(1);
        float bowBefore = unit.bow->Position().y;
        // Seated at 90 degrees a player's unit looks along +x, an enemy's along -x.
        Vector3 facing = unit.GetTransform().Forward();
        EXPECT_NEAR(facing.x, team == 0 ? 1 : -1, 1e-4f);
        EXPECT_GT(glm::dot(unit.bow->Position() - unit.GetTransform().Position(), facing), 0.15f);
        // The power stays 0, so the lift comes from the bend; a wrong sign for either team would
        // lower that team's bow.
        unit.SetAim(40, 0);
        Frames(1);
        EXPECT_GT(unit.bow->Position().y, bowBefore + 0.1f);
    }
}

namespace {

// The unit template's bowman posed by its animation, seen along the unit's own
// facing from the middle of its chest (between the shoulders).
class PosedUnits : public Units {
protected:
    static Transform& BoneOf(const Unit& unit, const char* name) {
        if (Transform* bone = unit.GetTransform().FindInDescendants(name))
            return *bone;
        // The function returns a reference and cannot hand back null; googletest reports the
        // exception as a failure that names the bone.
        throw std::runtime_error(std::string("no bone ") + name);
    }
    static Vector3 Chest(const Unit& unit) {
        return (BoneOf(unit, "UpperArm.L").Position() + BoneOf(unit, "UpperArm.R").Position()) *
               0.5f;
    }
    // How far ahead of the chest along the unit's facing.
    static float Ahead(const Unit& unit, const Transform& t) {
        // A signed distance: for an enemy facing −x, a hand 0.5 further towards −x than the chest
        // gives +0.5, just as a player's hand towards +x does.
        return glm::dot(t.Position() - Chest(unit), unit.GetTransform().Forward());
    }
    // Found through the bow rather than by left or right, since the teams hold it in different
    // hands.
    static Transform& BowHand(const Unit& unit) { return *unit.bow->Parent(); }
    static Transform& StringHand(const Unit& unit) { return *unit.CurrentHand(); }
    void Draw(Unit& unit, float power) {
        // The angle of 0 keeps the spine straight, so hand movement comes from the power alone;
        // the wait lets the animation settle.
        unit.SetAim(0, power);
        Seconds(0.3);
    }
};

}  // namespace

TEST_F(PosedUnits, TheAimPointsTheBowAheadAndDrawsTheStringHandBackOnBothSides) {
    // The chest point lies between the shoulders, so half the body's depth reaches its front.
    const float chestFront = BowmanLook{}.bodyDepth * 0.5f;
    for (int team : {0, 1}) {
        SCOPED_TRACE(team);
        Unit& unit = Make(team);
        Draw(unit, 0);
        ASSERT_EQ(unit.Owner().GetComponent<Animator>()->CurrentStateName(), bowman::AIM_STATE);
        float bowLoose = Ahead(unit, BowHand(unit));
        float stringLoose = Ahead(unit, StringHand(unit));
        Draw(unit, 1);
        float bowDrawn = Ahead(unit, BowHand(unit));
        float stringDrawn = Ahead(unit, StringHand(unit));

        // The bow arm reaches well ahead whatever the power.
        EXPECT_GT(bowLoose, 0.5f);
        EXPECT_NEAR(bowDrawn, bowLoose, 0.02f);
        // Loose, the string hand is out towards the bow; drawn, it is back at the
        // chest, far behind the bow hand.
        EXPECT_GT(stringLoose, chestFront + 0.1f);
        EXPECT_LT(stringDrawn, chestFront);
        EXPECT_LT(stringDrawn, stringLoose - 0.15f);
        EXPECT_GT(bowDrawn - stringDrawn, bowLoose - stringLoose + 0.15f);
        // Both hands at about shoulder height, the bow upright.
        for (Transform* hand : {&BowHand(unit), &StringHand(unit)})
            EXPECT_NEAR(hand->Position().y, Chest(unit).y, 0.15f);
        // Allows a lean of about 18 degrees.
        EXPECT_GT(unit.bow->Up().y, 0.95f);
    }
}

TEST_F(PosedUnits, IdleHoldsTheHandsLowAndTheBowClearOfTheGroundAndAShotReturnsToIt) {
    const float bowHalf = BowmanLook{}.bowLength * 0.5f;
    for (int team : {0, 1}) {
        SCOPED_TRACE(team);
        Unit& unit = Make(team);
        Frames(1);
        auto idleHolds = [&] {
            for (Transform* hand : {&BowHand(unit), &StringHand(unit)})
                EXPECT_LT(hand->Position().y, Chest(unit).y - 0.3f);
            Vector3 grip = unit.bow->Position(), up = unit.bow->Up();
            // Takes the lower of the bow's two tips, whichever end points down: a grip at 0.9 with
            // an up.y of 0.5 and a half length of 0.6 has tips at 1.2 and 0.6.
            EXPECT_GT(std::min(grip.y + up.y * bowHalf, grip.y - up.y * bowHalf), 0.05f);
        };
        idleHolds();
        Vector3 bowAtEase = unit.bow->Position();

        Draw(unit, 1);
        Animator& animator = *unit.Owner().GetComponent<Animator>();
        float drawn = Ahead(unit, StringHand(unit));
        unit.Shoot();
        Seconds(0.1);
        EXPECT_EQ(animator.CurrentStateName(), bowman::SHOOT_STATE);
        EXPECT_LT(Ahead(unit, StringHand(unit)), drawn - 0.05f) << "the string hand flies back";
        // Counted on top of the 0.1 s already run, so both the shot and the fade to idle are over.
        Seconds(BowmanMotion{}.shootDuration + BowmanMotion{}.idleFade);
        EXPECT_EQ(animator.CurrentStateName(), bowman::IDLE_STATE);
        EXPECT_FALSE(animator.IsInTransition());
        idleHolds();
        // Only breathing apart from where it stood before the aim.
        EXPECT_LT(glm::distance(unit.bow->Position(), bowAtEase), 0.05f);
    }
}
