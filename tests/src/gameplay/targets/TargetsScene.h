#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "gameplay/battle/RagdollContoller.h"
#include "gameplay/targets/ISlowMotion.h"
#include "support/HeadlessWorld.h"
#include "tests/src/gameplay/battle/BattleScene.h"

// What the targets' tests share: the battle's templates built in code, an effect
// template to spot where blasts went off, and a stand-in for the level's slow motion.
namespace targets_testing {

using namespace battle_testing;

// Counts the slow motion asked of the level.
class SlowMotionProbe final : public Cloneable<SlowMotionProbe>, public ISlowMotion {
public:
    void SlowMotion(float time) override { requests.push_back(time); }
    std::vector<float> requests;
};

// Something damageable that only counts its blows.
class Dummy final : public Cloneable<Dummy>, public IDamagable {
public:
    float Health() const override { return 10; }
    void Damage(const DamageInfo& info) override { blows.push_back(info); }
    std::vector<DamageInfo> blows;
};

class TargetsWorld : public testing_support::HeadlessWorld {
protected:
    PhysicsWorld& physics = world.System<PhysicsWorld>();
    Surfaces surfaces = MakeSurfaces(world);
    Templates templates;
    // A plain effect template; its copies in the scene mark the blasts.
    SceneObject& effect = MakeEffectTemplate("Effect");
    SlowMotionProbe& slowMotion = Make("Level").AddComponent<SlowMotionProbe>();

    void SetUp() override {
        Random::InitState(5);
        templates = MakeTemplates(world, ArrowSettingsFor(surfaces));
    }

    SceneObject& MakeEffectTemplate(const char* name) {
        SceneObject& t = world.CreateTemplate(name);
        t.AddComponent<ParticleSystem>();
        return t;
    }
    // An enemy bowman standing at `seat`, his body kinematic until he dies.
    Unit& Bowman(const Vector3& seat) {
        Unit& unit = Seat(world, *templates.unit, seat, 1);
        Physics::SyncTransforms();
        return unit;
    }
    // The copies of `effect` in the scene: one per blast that showed it.
    std::vector<ParticleSystem*> Effects() {
        std::vector<ParticleSystem*> found;
        for (ParticleSystem* p : world.FindObjectsOfType<ParticleSystem>())
            if (p->Owner().Name() == effect.Name() + "(Clone)")
                found.push_back(p);
        return found;
    }
    // The mean velocity of a ragdoll's bones.
    static Vector3 MeanVelocity(const RagdollContoller& ragdoll) {
        Vector3 sum(0);
        for (const Ref<Rigidbody>& bone : ragdoll.Rigidbodies()) sum += bone->Velocity();
        return sum / float(ragdoll.Rigidbodies().size());
    }
};

}  // namespace targets_testing
