#pragma once

#include "gameplay/DamageInfo.h"

namespace Bowsiege {

// Anything an arrow, an explosion or a falling body can hurt.
class IDamagable {
public:
    virtual ~IDamagable() = default;
    virtual float Health() const = 0;
    virtual void Damage(const DamageInfo& info) = 0;
};

}  // namespace Bowsiege
