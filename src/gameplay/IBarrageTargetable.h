#pragma once

namespace Bowsiege {

// Something a volley can send its arrows onto.
class IBarrageTargetable {
public:
    virtual ~IBarrageTargetable() = default;
    // Arrows aim between half of it and all of it above the target's origin.
    virtual float Height() const = 0;
    virtual float Health() const = 0;
    // 0..1: the share of arrows that fly true.
    virtual float HitChance() const = 0;
    // 0 the player's side, 1 the enemy's (see TurnSide).
    virtual int Team() const = 0;
};

}  // namespace Bowsiege
