#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "gameplay/Layers.h"
#include "gameplay/battle/Arrow.h"

namespace Bowsiege {

// Makes the arrow beside it a bomb: where the arrow strikes, it blasts the units
// around, the masonry (through a DestructionExplosion beside it), shows its effect,
// asks for slow motion and takes the arrow away.
class ArrowExplosion final : public engine::Cloneable<ArrowExplosion> {
public:
    // To each unit collider in range.
    float damage = 10;
    float force = 100;
    float radius = 5;
    // Copied at the blast; may be empty.
    engine::Ref<engine::SceneObject> explosionPrefab;
    int unitsMask = UNITS_MASK;
    // Units further than the first 100 colliders in range are spared.
    std::array<engine::Collider*, 100> unitColliders{};

    // At the arrow's present position.
    void Explode();

protected:
    void Awake() override;
    // The hit is heard while enabled: subscribed before the volley, so the blast
    // comes before the volley's own handling of the hit.
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<Arrow> arrow_;
    engine::EventToken onHit_ = 0;
};

}  // namespace Bowsiege
