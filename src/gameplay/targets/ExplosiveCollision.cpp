/*
 * Filters collisions by the layer of the other object and sets off the shared bomb sequence on the
 * first match. A mask of 0 matches no layer, so the bomb then stays inert.
 */
#include "gameplay/targets/ExplosiveCollision.h"

#include "engine/core/SceneObject.h"
#include "gameplay/Layers.h"
#include "gameplay/targets/Explosion.h"

namespace Bowsiege {

void ExplosiveCollision::OnCollisionEnter(const engine::Collision& collision) {
    const engine::SceneObject* other = collision.GameObject();
    if (exploded_ || !other || (collisionMask & LayerMask(other->Layer())) == 0)
        return;
    // Set before the blast, so a contact reported during or after it is ignored.
    exploded_ = true;
    const engine::ParticleSystem* effect = explosionPrefab.Get();
    ExplodeBomb(*this, {damage, force, radius, unitsMask}, effect ? &effect->Owner() : nullptr,
                unitColliders);
}

}  // namespace Bowsiege
