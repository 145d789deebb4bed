#pragma once

#include "engine/core/Component.h"

namespace Bowsiege {

// A unit's strength: multipliers from its gear level, or fixed stats that the
// enemy side sets instead (Overriden).
class UnitStats final : public engine::Cloneable<UnitStats, engine::Component> {
public:
    // Added to the multipliers per level.
    float damagePerLevel = 0;
    float healthPerLevel = 0;

    void SetLevel(int level);
    float DamageMultiplier() const { return damageMultiplier_; }
    float HealthMultiplier() const { return healthMultiplier_; }

    // While set, Damage and Health are the unit's stats whatever its level.
    bool Overriden() const { return overriden_; }
    void SetOverriden(bool overriden) { overriden_ = overriden; }
    float Damage() const { return damage_; }
    void SetDamage(float damage) { damage_ = damage; }
    float Health() const { return health_; }
    void SetHealth(float health) { health_ = health; }

private:
    float damageMultiplier_ = 1;
    float healthMultiplier_ = 1;
    bool overriden_ = false;
    float damage_ = 0;
    float health_ = 0;
};

}  // namespace Bowsiege
