/*
 * Gives randomly chosen units a special arrow and records them in appliedUnits_, so that repeated
 * Apply calls reach different units until Remove clears the record.
 */
#include "gameplay/side/BombsAbility.h"

#include <algorithm>

#include "gameplay/battle/ListUtils.h"
#include "gameplay/side/SideController.h"

namespace Bowsiege {

using engine::Ref;

void BombsAbility::Apply(SideController& side) {
    std::vector<Ref<Unit>> candidates;
    for (const Ref<Unit>& unit : side.Units()) {
        if (!unit)
            continue;
        auto seen = [&](const std::vector<Ref<Unit>>& list) {
            return std::find(list.begin(), list.end(), unit) != list.end();
        };
        if (!seen(appliedUnits_) && !seen(candidates))
            candidates.push_back(unit);
    }
    ListUtils::Shuffle(candidates);
    // A negative unitsCount counts as 0, so the cast to size_t cannot wrap; with 2 candidates and
    // unitsCount 3, both are armed.
    size_t count = std::min(candidates.size(), size_t(std::max(unitsCount, 0)));
    for (size_t i = 0; i < count; ++i) {
        candidates[i]->SetSpecialArrow(bombArrow.Get());
        appliedUnits_.push_back(candidates[i]);
    }
}

void BombsAbility::Remove(SideController&) {
    appliedUnits_.clear();
}

}  // namespace Bowsiege
