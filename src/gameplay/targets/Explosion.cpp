/*
 * Holds the steps of an explosion that the different bombs share. ExplodeBomb runs them all for a
 * component, while the smaller functions can be called alone by a bomb that needs only some of
 * them.
 */
#include "gameplay/targets/Explosion.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "gameplay/battle/Unit.h"
#include "gameplay/destruction/DestructionExplosion.h"
#include "gameplay/targets/ISlowMotion.h"

namespace Bowsiege {

using namespace engine;

void DamageUnits(const Vector3& centre, const UnitsBlast& blast, std::span<Collider*> buffer) {
    const int count = Physics::OverlapSphereNonAlloc(centre, blast.radius, buffer, blast.unitsMask);
    // Only the filled front of the buffer is read; entries past `count` may be left from an
    // earlier blast.
    for (Collider* collider : buffer.first(size_t(count))) {
        Unit* unit = collider->Owner().GetComponent<Unit>();
        if (!unit)
            continue;
        const Vector3 away = unit->GetTransform().Position() - centre;
        // A unit right at the blast has no direction to be pushed in.
        const float distance = glm::length(away);
        // The push has the same strength at any distance: a unit offset by (3, 0, 4) is 5 away, so
        // a force of 100 gives (60, 0, 80).
        const Vector3 push = distance > 0 ? away / distance * blast.force : Vector3(0);
        unit->Damage({blast.damage, nullptr, push, Vector3(0)});
    }
}

void SpawnEffect(const SceneObject* effect, const Vector3& position) {
    if (effect)
        effect->GetWorld().Instantiate(*effect, position, math::Identity());
}

void RequestSlowMotion() {
    if (auto* slowMotion = FindObjectOfType<ISlowMotion>())
        slowMotion->SlowMotion(EXPLOSION_SLOW_MOTION);
}

void ExplodeBomb(Component& bomb, const UnitsBlast& blast, const SceneObject* effect,
                 std::span<Collider*> buffer) {
    // Copied once, so the units' blast and the effect share one centre whatever the blast moves.
    const Vector3 centre = bomb.GetTransform().Position();
    DamageUnits(centre, blast, buffer);
    if (auto* masonry = bomb.Owner().GetComponent<DestructionExplosion>())
        masonry->Explode();
    SpawnEffect(effect, centre);
    RequestSlowMotion();
    // Last, because the steps above still use the bomb's object.
    bomb.GetWorld().Destroy(bomb.Owner());
}

}  // namespace Bowsiege
