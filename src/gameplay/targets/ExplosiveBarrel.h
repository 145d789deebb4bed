#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "gameplay/IDamagable.h"
#include "gameplay/Layers.h"

namespace Bowsiege {

// A barrel that blows up once its health runs out: it hurts and pushes the units
// around and shows its effect, but spares masonry and the clock.
class ExplosiveBarrel final : public engine::Cloneable<ExplosiveBarrel>, public IDamagable {
public:
    // To each unit collider in range.
    float damage = 10;
    float force = 100;
    float radius = 5;
    engine::Ref<engine::SceneObject> explosionPrefab;
    int unitsMask = UNITS_MASK;
    // Starting health.
    float health = 5;
    std::array<engine::Collider*, 100> unitColliders{};

    float Health() const override { return currentHealth_; }
    // Only the damage counts; the blow that empties the health sets the barrel off.
    void Damage(const DamageInfo& info) override;

protected:
    void Start() override;

private:
    void Explode();

    float currentHealth_ = 0;
};

}  // namespace Bowsiege
