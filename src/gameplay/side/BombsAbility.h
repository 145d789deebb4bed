#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "gameplay/battle/Arrow.h"
#include "gameplay/battle/Unit.h"
#include "gameplay/side/PlayerAbility.h"

namespace Bowsiege {

// Gives a few units of a side that have none yet a bomb arrow for their next
// shot. How many bombs the player owns is stored state, not part of this.
class BombsAbility final : public PlayerAbility {
public:
    explicit BombsAbility(std::string name = "Bombs Ability") : PlayerAbility(std::move(name)) {}

    // Most units armed by one Apply.
    int unitsCount = 3;
    // An arrow template carrying an explosion.
    engine::Ref<Arrow> bombArrow;

    // Arms up to unitsCount units not armed this turn, chosen at random.
    void Apply(SideController& side) override;
    // Every unit may be armed again.
    void Remove(SideController& side) override;

    // Armed during the current turn, in the order they were armed.
    const std::vector<engine::Ref<Unit>>& AppliedUnits() const { return appliedUnits_; }

private:
    std::vector<engine::Ref<Unit>> appliedUnits_;
};

}  // namespace Bowsiege
